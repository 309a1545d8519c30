// Audio CD playback: one track at a time on a CD drive, repeated when asked by polling.
#pragma once
#include <cstdint>
#include <memory>

#include "audio/cd.h"
#include "interfaces/sonik.h"
#include "library.h"

namespace sonik {

constexpr int CD_MAX_TRACKS = 99;

// Minutes in the low byte, seconds in the next, frames in the third; a frame counts 10 ms.
uint32_t MsfToMs(uint32_t msf);

class AudioCDManager;
// The one CD manager of the process, or null.
AudioCDManager*& CdInstance();

class AudioCDManager final : public IAudioCDManager {
public:
    // Opens the drive, sets track positions and reads the track table. Null when the drive fails.
    static AudioCDManager* Create(std::unique_ptr<audio::CdDevice> device, Clock clock);

    int GetSelf(IAudioCDManager** out) override;
    int Release() override;
    uint32_t Play(int track, uint32_t flags) override;
    uint32_t Stop(int pause) override;
    uint32_t SetDoor(int open) override;
    int GetMode() override;
    int Refresh() override;
    uint32_t TrackLengthMs(int index) override;
    int IsAudioCD() override;
    uint32_t Poll(uint32_t nowMs) override;

    int AddRef() { return ++count_; }
    int count() const { return count_; }
    bool repeat() const { return repeat_; }
    bool playing() const { return playing_; }
    uint32_t expectedEnd() const { return expectedEnd_; }

private:
    AudioCDManager(std::unique_ptr<audio::CdDevice> device, Clock clock);
    ~AudioCDManager() override;

    std::unique_ptr<audio::CdDevice> device_;
    Clock clock_;
    uint32_t startTrack_ = 0; // 1-based track of the last start position, 0 when unset
    uint32_t lastTo_ = 0;     // the end of the last play: a track, or 0 for the end of the disc
    int trackCount_ = 0;
    bool repeat_ = false;
    bool playing_ = false;
    bool paused_ = false;
    uint32_t expectedEnd_ = 0;
    uint32_t lengths_[CD_MAX_TRACKS] = {};
    int count_ = 1;
};

} // namespace sonik
