// Static and streaming sounds: a buffer of the sound device behind the ISound operations.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "audio/device.h"
#include "interfaces/sonik.h"

namespace sonik {

class SoundManager;

// The conversions of the sound operations, each clamped to its range first.
int32_t VolumeToHundredthsDb(float v); // 1 gives 0, 0 gives -10000
float HundredthsDbToVolume(int32_t hundredths);
int32_t PanToHundredthsDb(float p);    // -1 gives -10000, 1 gives 10000
uint32_t FrequencyFor(uint32_t recordedRate, float factor, uint32_t minRate, uint32_t maxRate);

class Sound : public ISound {
public:
    int GetSelf(ISound** out) override;
    int Release() override;
    int Play(int loop) override;
    int Stop() override;
    int Pause() override;
    int SetVolume(float v) override;
    int SetPan(float p) override;
    int SetFrequency(float f) override;
    int IsPlaying() override;

    bool hasBuffer() const { return buffer_ != nullptr; }
    uint32_t recordedRate() const { return rate_; }
    audio::Buffer* buffer() const { return buffer_.get(); }
    Sound* next() const { return next_; }

protected:
    Sound(SoundManager& manager, bool stream);
    ~Sound() override;

    SoundManager& manager_;
    std::unique_ptr<audio::Buffer> buffer_;
    uint32_t rate_ = 0;

private:
    friend class SoundManager;
    Sound* next_ = nullptr; // the manager's list of this kind, newest first
    bool stream_;
};

class StaticSound final : public Sound {
public:
    StaticSound(SoundManager& manager, const void* source, size_t size, uint32_t flags);
};

class StreamSound final : public Sound {
public:
    StreamSound(SoundManager& manager, const void* source, size_t size, uint32_t flags);
    ~StreamSound() override;

    int Play(int loop) override;

    uint32_t halfSize() const { return halfSize_; }
    uint8_t silenceByte() const { return silence_; }
    // Events the feeder has finished handling (tests wait on it).
    uint32_t handledEvents() const { return handled_.load(); }
    // Set by the feeder as it leaves, after it has stopped the sound.
    bool feederDone() const { return feederDone_.load(); }

private:
    void StopFeeder();
    void FillHalf(int selector); // 1 the first half, 0 the second
    void FillSilence(int half);  // 0 the first half, 1 the second
    void FeederThread();

    std::vector<uint8_t> pcm_; // our own copy: the creator may free its image at once
    audio::WaveFormat format_;
    uint32_t halfSize_ = 0;
    uint8_t silence_ = 0;
    std::shared_ptr<audio::Event> half0_, half1_, stopped_;
    std::thread feeder_;
    // Written by Play while no feeder runs, then only by the feeder until it is joined.
    bool loop_ = false;
    bool endReached_ = false;
    int endHalf_ = -1;
    size_t readOffset_ = 0;
    std::atomic<uint32_t> handled_{0};
    std::atomic<bool> feederDone_{false};
};

} // namespace sonik
