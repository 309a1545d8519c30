// The scene's own sound set: WAV samples numbered by id, read with the scene from its "sls" file
// and its sound pack. The engine plays them through its sound device, which nothing installs in
// the game: the null device makes no buffers, so the engine's samples hold their WAV bytes and
// are never heard (every sound the player hears in a scene comes from the game layer's own set).
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "classlib/byte_string.h"
#include "og/ograf.h"
#include "playlets/data_file.h"
#include "playlets/hero_table.h"
#include "playlets/wav_reader.h"

class CArchive;

namespace playlets {

// Volumes in hundredths of a decibel.
inline constexpr int32_t kLoudestVolume = 0;
inline constexpr int32_t kQuietestVolume = -3500;
// The volume a new buffer gets.
extern int32_t EngineSampleVolume;

// A sound buffer of the device: a format, bytes, volume and pan, a play position.
class SoundBuffer {
public:
    virtual ~SoundBuffer() = default;
    // The whole buffer to write into, null when it cannot be locked.
    virtual uint8_t* Lock(uint32_t& bytes) = 0;
    virtual void Unlock() = 0;
    virtual const WavFormat& Format() const = 0;
    virtual void SetVolume(int32_t volume) = 0;
    virtual int32_t Volume() const = 0;
    virtual void SetPan(int32_t pan) = 0;
    virtual int32_t Pan() const = 0;
    virtual void SetPosition(uint32_t byte) = 0;
    virtual void Play(bool loop) = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
    virtual bool IsLost() const = 0;
    // A second buffer over the same bytes, for overlapping plays; null when none can be made.
    virtual std::unique_ptr<SoundBuffer> Duplicate() = 0;
};

class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    virtual bool Available() const = 0;
    virtual std::unique_ptr<SoundBuffer> CreateBuffer(const WavFormat& format, uint32_t bytes) = 0;
};

// No device: nothing is available and no buffer is made.
class NullSoundDevice : public SoundDevice {
public:
    bool Available() const override { return false; }
    std::unique_ptr<SoundBuffer> CreateBuffer(const WavFormat&, uint32_t) override { return nullptr; }
};

// The engine's device (the null one unless another is set; null sets it back).
SoundDevice* EngineSoundDevice();
void SetEngineSoundDevice(SoundDevice* device);

// A buffer holding the WAV's samples; null without an available device (checked first), for
// WAV bytes that do not parse (the line "wav %s %x" goes to "queues") or when the device fails.
std::unique_ptr<SoundBuffer> CreateWavBuffer(const uint8_t* bytes, size_t size, const char* name);

class SoundSample : public DataFile {
public:
    static constexpr size_t kCopies = 7;

    SoundSample() = default;
    // The archive form: the entry name, id, description and, from project version 6 on, the
    // kind; the bytes come from the sound pack when it holds the name.
    SoundSample(CArchive& ar, OgPack* soundPack);
    ~SoundSample() override;

    // Makes the buffer from the WAV bytes (a lost one is made again).
    void Load() override;
    // 1 with a buffer.
    int32_t LoadSound();
    // Plays the buffer from the start, or the first of the copies that is free while it plays.
    virtual void Play(bool loop);
    // Lets the buffer and its copies go; the next Play makes them again.
    virtual void Stop();
    // The sound's length in frames of 12 a second; 0 without a buffer that can be locked.
    uint32_t LengthInFrames();
    // Volume and pan from where the bound object stands against the viewport.
    void Place();
    void SetVolumePan(int32_t volume, int32_t pan);
    int32_t Volume() const { return volume_; }
    int32_t Pan() const { return pan_; }
    // The scene object (instance 0) the sample is bound to: the kind field; 0 for none.
    uint16_t BoundObject() const { return uint16_t(kind); }

    void Write(CArchive& ar) const;

    int32_t id = 0;
    CString description;
    int16_t kind = 0;
    std::unique_ptr<SoundBuffer> buffer;
    std::array<std::unique_ptr<SoundBuffer>, kCopies> copies;

private:
    int32_t volume_ = kLoudestVolume;
    int32_t pan_ = 0;
};

class SoundBank {
public:
    SoundBank() = default;
    // The "sls" archive: a 32-bit count, then the samples; the sound pack is opened from the
    // path (none when empty). Failed() tells a short or corrupt list.
    SoundBank(CArchive& ar, const CString& soundPackPath);
    ~SoundBank();
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    bool Failed() const { return failed_; }
    // The sample with that id (a binary search over the ids in ascending order; a list that does
    // not ascend is searched through its sorted ids).
    SoundSample* FindSound(int32_t id) const;
    void StopAll();
    // Lets the samples' buffers go (the scene stays loaded).
    void ReleaseSamples() { StopAll(); }
    size_t Count() const { return samples.size(); }
    SoundSample* At(size_t i) const { return i < samples.size() ? samples[i].get() : nullptr; }
    // After samples were added by hand.
    void Index();

    std::vector<std::unique_ptr<SoundSample>> samples; // in file order
    OgPack* pack = nullptr;

private:
    std::vector<std::pair<int32_t, size_t>> byId_;
    bool failed_ = false;
};

// The banks that speech and the default event handler search. The engine itself adds none; a
// bank is taken off when it is deleted (the list outlives every bank, also at exit).
extern std::vector<SoundBank*>& ActiveSoundBanks;
SoundSample* FindSceneSound(int32_t id);
// Every sample but one back to the loudest volume and the centre.
void ResetSceneSounds(const SoundSample* except);
// The hero table's control of the samples bound to a group's head, over ActiveSoundBanks.
class SceneSoundControl : public HeroSoundControl {
public:
    void StopSamplesOf(uint16_t head) override;
    void LowerSamplesOf(uint16_t head, int32_t hundredthsOfDecibel) override;
};
extern SceneSoundControl SceneSounds;

// The scene's reader of "sls" files.
std::unique_ptr<SoundBank> ReadSoundBank(CArchive& ar, const CString& soundPackPath);

} // namespace playlets
