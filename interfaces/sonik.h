// The sound library (libsonik.so) as the game program and the scenes library see it: its exports and
// the abstract classes of the objects they hand out. Every class starts its operation table with
// GetSelf; the managers are reference-counted, sounds are not. Failures are a null or 0 result.
//
// Shut-down: the game releases the manager that skCreateSoundManager gave it (once, plus once for
// every skGetSoundManager) before it exits. That final release stops every sound and joins every
// stream's feeder thread; nothing is joined when the library unloads. The CD manager is released
// the same way, once per skCreateAudioCDManager or skGetAudioCDManager.
#pragma once
#include <cstddef>
#include <cstdint>

#if defined(SONIK_BUILD)
#define SONIK_API __attribute__((visibility("default")))
#else
#define SONIK_API
#endif

// Flags of skCreateSoundManager.
enum : uint32_t {
    SK_PRIMARY_MONO = 0x01,   // else stereo
    SK_PRIMARY_8BIT = 0x02,   // else 16-bit
    SK_RATE_11025 = 0x04,
    SK_RATE_22050 = 0x08,     // also the rate when no rate flag is given
    SK_RATE_44100 = 0x10,     // only when 0x04 and 0x08 are clear
    SK_3D = 0x80,             // the primary buffer has 3D control and a 3D listener
    SK_EAX2 = 0x100,
    SK_EXCLUSIVE = 0x200,     // else the priority level
    SK_HRTF_LIGHT = 0x1000,
    SK_HRTF_FULL = 0x2000,    // only when 0x1000 is clear
};

// Flags of ISoundManager::CreateSound.
enum : uint32_t {
    SK_SOUND_VOLUME = 0x01,
    SK_SOUND_FREQUENCY = 0x02,
    SK_SOUND_PAN = 0x04,
    SK_SOUND_FILE = 0x08,   // the source is a file name; otherwise a RIFF WAVE image in memory
    SK_SOUND_STREAM = 0x10, // played through a one-second buffer that a feeder thread refills
};

// Filled by skGetSoundCaps: six 32-bit words.
struct SoundCaps {
    uint32_t flags;            // 32 HRTF full, 16 HRTF light, 8 EAX 2.0, 4 16-bit, 2 8-bit, 1 stereo
    uint32_t speakers;         // 1 5.1, 2 headphones, 3 mono, 4 quad, 5 surround, 6-10 stereo by width
    uint32_t maxHwMixingBuffers;
    uint32_t freeHwMixingBuffers;
    uint32_t maxHw3DBuffers;
    uint32_t freeHw3DBuffers;
};

class ISound {
public:
    virtual int GetSelf(ISound** out) = 0;
    virtual int Release() = 0;            // deletes the sound; returns 0
    virtual int Play(int loop) = 0;       // 1 when the sound started
    virtual int Stop() = 0;               // stops and rewinds
    virtual int Pause() = 0;              // stops where it is (a stream starts again from its start)
    virtual int SetVolume(float v) = 0;   // 0 to 1
    virtual int SetPan(float p) = 0;      // -1 left to 1 right
    virtual int SetFrequency(float f) = 0; // a factor of the recorded rate
    virtual int IsPlaying() = 0;

protected:
    virtual ~ISound() = default;
};

class ISoundManager {
public:
    virtual int GetSelf(ISoundManager** out) = 0;
    virtual int Release() = 0; // returns the new count; at 0 every sound it made is released
    // source is a WAV image of size bytes, or with SK_SOUND_FILE a file name (size unused). The sound
    // keeps its own copy of what it needs. Null only when memory runs out; a source that cannot be
    // played gives a sound on which every operation does nothing.
    virtual ISound* CreateSound(const void* source, size_t size, uint32_t flags) = 0;
    virtual void Reserved1(uintptr_t a, uintptr_t b) = 0;
    virtual void Reserved2(uintptr_t a) = 0;

protected:
    virtual ~ISoundManager() = default;
};

class IAudioCDManager {
public:
    virtual int GetSelf(IAudioCDManager** out) = 0;
    virtual int Release() = 0;                              // returns the new count
    virtual uint32_t Play(int track, uint32_t flags) = 0;   // 0-based; flags 1 current track, 2 repeat
    virtual uint32_t Stop(int pause) = 0;
    virtual uint32_t SetDoor(int open) = 0;
    virtual int GetMode() = 0;                              // 2 stopped, 3 playing, 4 paused, else 1
    virtual int Refresh() = 0;                              // re-reads the tracks; their count
    virtual uint32_t TrackLengthMs(int index) = 0;
    virtual int IsAudioCD() = 0;
    virtual uint32_t Poll(uint32_t nowMs) = 0;              // restarts a repeating track

protected:
    virtual ~IAudioCDManager() = default;
};

// The process's own volumes (never a system-wide setting): the wave volume scales everything the
// library plays; the CD volume is kept. Lives until the library unloads, which puts back the values
// found when it was first asked for.
class ISysAudioMixer {
public:
    virtual int GetSelf(ISysAudioMixer** out) = 0;
    virtual int GetCDVolume(float* out) = 0;
    virtual int SetCDVolume(float v) = 0; // 0 to 1
    virtual int GetWaveVolume(float* out) = 0;
    virtual int SetWaveVolume(float v) = 0;

protected:
    virtual ~ISysAudioMixer() = default;
};

// The sound devices, the default one first (its id null). Owned by the library; valid until the
// next skEnumerateAudioDrivers.
class IAudioDriverList {
public:
    virtual int GetSelf(IAudioDriverList** out) = 0;
    virtual uint32_t Count() = 0;
    virtual const char* Description(uint32_t index) = 0; // "" for none
    virtual const char* DeviceId(uint32_t index) = 0;

protected:
    virtual ~IAudioDriverList() = default;
};

extern "C" {
// window: the game's main window (any handle; the sound device does not draw).
SONIK_API ISoundManager* skCreateSoundManager(void* window, uint32_t reserved, uint32_t flags);
SONIK_API ISoundManager* skGetSoundManager();
SONIK_API int skGetSoundCaps(SoundCaps* caps, uint32_t reserved);
SONIK_API IAudioCDManager* skCreateAudioCDManager();
SONIK_API IAudioCDManager* skGetAudioCDManager();
SONIK_API ISysAudioMixer* skGetSysAudioMixer();
SONIK_API IAudioDriverList* skEnumerateAudioDrivers();
}
