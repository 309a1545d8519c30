// The sound device: a primary buffer that stands for the output, and secondary buffers of PCM data
// that one software mixer resamples to the output rate, scales by volume and pan, sums and clamps.
// Volumes are hundredths of a decibel (0 full, -10000 silent), pans hundredths of a decibel of
// attenuation of the far side (-10000 left only, 10000 right only), frequencies in Hz.
//
// Two back ends: the SDL one (openSdlDevice) plays through the sound card from SDL's audio thread;
// the pull device renders a given number of frames when the caller asks, so tests and benchmarks
// drive the play cursor exactly. Every operation may be called from any thread.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/event.h"

namespace audio {

enum class Result : int32_t {
    Ok = 0,
    NoVirtualization = 1, // made, but the 3D algorithm asked for is not available (a partial success)
    Failed = -1,
    InvalidParam = -2,
    BadFormat = -3,
    Unsupported = -4, // the control or feature was not asked for at creation or does not exist here
    InvalidCall = -5, // not in this state (locked twice, notifications on a playing buffer, ...)
    OutOfMemory = -6,
};
inline bool succeeded(Result r) { return static_cast<int32_t>(r) >= 0; }

constexpr uint16_t WAVE_FORMAT_PCM = 1;

struct WaveFormat {
    uint16_t formatTag = WAVE_FORMAT_PCM;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t cbSize = 0;
};
// A PCM format with block align and bytes per second filled in.
WaveFormat pcmFormat(uint16_t channels, uint16_t bits, uint32_t rate);

// Buffer description flags.
enum : uint32_t {
    BUF_PRIMARY = 0x1,
    BUF_STATIC = 0x2,
    BUF_LOC_HARDWARE = 0x4,
    BUF_LOC_SOFTWARE = 0x8,
    BUF_CTRL_3D = 0x10,
    BUF_CTRL_FREQUENCY = 0x20,
    BUF_CTRL_PAN = 0x40,
    BUF_CTRL_VOLUME = 0x80,
    BUF_CTRL_POSITION_NOTIFY = 0x100,
    BUF_GLOBAL_FOCUS = 0x8000,
    BUF_CURRENT_POSITION2 = 0x10000,
    BUF_LOC_DEFER = 0x40000,
};

enum class Algorithm3D { Default, NoVirtualization, HrtfFull, HrtfLight };

struct BufferDesc {
    uint32_t flags = 0;
    uint32_t bytes = 0;                  // 0 for the primary buffer
    const WaveFormat* format = nullptr;  // null for the primary buffer
    Algorithm3D algorithm = Algorithm3D::Default;
};

enum : uint32_t { PLAY_LOOPING = 0x1 };
enum : uint32_t { STATUS_PLAYING = 0x1, STATUS_BUFFER_LOST = 0x2, STATUS_LOOPING = 0x4 };
enum : uint32_t { LOCK_FROM_WRITE_CURSOR = 0x1, LOCK_ENTIRE_BUFFER = 0x2 };

constexpr int32_t VOLUME_MIN = -10000;
constexpr int32_t VOLUME_MAX = 0;
constexpr int32_t PAN_LEFT = -10000;
constexpr int32_t PAN_RIGHT = 10000;
constexpr uint32_t FREQUENCY_ORIGINAL = 0;
constexpr uint32_t MAX_BUFFER_BYTES = 0x0FFFFFFF;

// A notification offset of this value fires when the buffer stops (by a stop or at its end).
constexpr uint32_t NOTIFY_STOP = 0xFFFFFFFF;
struct NotifyPosition {
    uint32_t offset = 0;
    std::shared_ptr<Event> event;
};

enum class CooperativeLevel { Normal = 1, Priority = 2, Exclusive = 3, WritePrimary = 4 };

// Device capability flags.
enum : uint32_t {
    CAPS_PRIMARY_MONO = 0x1,
    CAPS_PRIMARY_STEREO = 0x2,
    CAPS_PRIMARY_8BIT = 0x4,
    CAPS_PRIMARY_16BIT = 0x8,
    CAPS_CONTINUOUS_RATE = 0x10,
    CAPS_EMULATED = 0x20,
    CAPS_SECONDARY_MONO = 0x100,
    CAPS_SECONDARY_STEREO = 0x200,
    CAPS_SECONDARY_8BIT = 0x400,
    CAPS_SECONDARY_16BIT = 0x800,
};

struct DeviceCaps {
    uint32_t flags = 0;
    uint32_t minSecondaryRate = 0; // 0 when the device does not say
    uint32_t maxSecondaryRate = 0;
    uint32_t primaryBuffers = 1;
    uint32_t maxHwMixingAllBuffers = 0; // all mixing here is software
    uint32_t freeHwMixingAllBuffers = 0;
    uint32_t maxHw3DAllBuffers = 0;
    uint32_t freeHw3DAllBuffers = 0;
};
// What this layer's software mixer does: any PCM 8/16-bit mono/stereo format from 100 to 100000 Hz.
DeviceCaps softwareMixerCaps();

enum class SpeakerKind { Headphone, Mono, Quad, Stereo, Surround, FivePointOne, SevenPointOne, Other };
struct SpeakerConfig {
    SpeakerKind kind = SpeakerKind::Stereo;
    uint32_t geometryDegrees = 20; // stereo only: 5 minimum, 10 narrow, 20 wide, 180 maximum
};

namespace detail {
class MixerCore;
struct Voice;
} // namespace detail

class Device;

class Buffer {
public:
    ~Buffer(); // stops the buffer if it plays
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    bool isPrimary() const;
    uint32_t flags() const;
    uint32_t bytes() const;

    Result getFormat(WaveFormat& out) const;
    Result setFormat(const WaveFormat& format); // primary only
    Result play(uint32_t playFlags);           // the primary buffer must be played looped
    Result stop();
    Result getStatus(uint32_t& status) const;
    // Byte offsets of the play cursor and of the first byte that is safe to write.
    Result getCurrentPosition(uint32_t* play, uint32_t* write) const;
    Result setCurrentPosition(uint32_t offset);
    Result setVolume(int32_t hundredthsDb);
    Result getVolume(int32_t& out) const;
    Result setPan(int32_t pan);
    Result getPan(int32_t& out) const;
    Result setFrequency(uint32_t hz); // FREQUENCY_ORIGINAL gives the format's rate back
    Result getFrequency(uint32_t& out) const;

    // Hands out the region [offset, offset + bytes) as one or two spans (the second when it wraps
    // past the end). The spans hold the buffer's current bytes; what is written there reaches the
    // buffer at unlock, at once, so the mixer never reads a half-written region. One lock at a time.
    Result lock(uint32_t offset, uint32_t bytes, void** p1, uint32_t* n1, void** p2, uint32_t* n2,
                uint32_t lockFlags);
    Result unlock(void* p1, uint32_t n1, void* p2, uint32_t n2);

    // Only while stopped. Offsets lie inside the buffer or are NOTIFY_STOP.
    Result setNotificationPositions(const std::vector<NotifyPosition>& positions);

    // There is no 3D positioning and no vendor property set here.
    Result query3DListener() const;
    Result queryPropertySet() const;

private:
    friend class Device;
    Buffer(std::shared_ptr<detail::MixerCore> core, std::unique_ptr<detail::Voice> voice);
    std::shared_ptr<detail::MixerCore> core_;
    std::unique_ptr<detail::Voice> voice_;
};

class Device {
public:
    virtual ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    Result setCooperativeLevel(void* window, CooperativeLevel level);
    CooperativeLevel cooperativeLevel() const;
    Result createBuffer(const BufferDesc& desc, std::unique_ptr<Buffer>& out);
    // A second buffer over the same data, with its own cursor, state and controls.
    Result duplicateBuffer(const Buffer& original, std::unique_ptr<Buffer>& out);
    Result getCaps(DeviceCaps& out) const;
    Result getSpeakerConfig(SpeakerConfig& out) const;
    // The rate the mixer renders at.
    uint32_t outputRate() const;
    // Buffers that are playing now (the primary buffer is not counted).
    uint32_t playingBuffers() const;

protected:
    Device(uint32_t outputRate, const DeviceCaps& caps, const SpeakerConfig& speakers);
    std::shared_ptr<detail::MixerCore> core_;

private:
    DeviceCaps caps_;
    SpeakerConfig speakers_;
};

// A device that mixes only when asked: render() writes frames of interleaved 16-bit stereo.
struct PullConfig {
    uint32_t rate = 44100;
    DeviceCaps caps = softwareMixerCaps();
    SpeakerConfig speakers;
};
class PullDevice : public Device {
public:
    explicit PullDevice(const PullConfig& config = PullConfig());
    void render(int16_t* out, uint32_t frames);
};

// The sound card through SDL. Null when SDL has no output device or cannot open one: the caller then
// runs silent.
std::unique_ptr<Device> openSdlDevice();

// The output devices SDL knows, the default one first (its id empty). Empty without SDL audio.
struct OutputDriver {
    std::string description;
    std::string id;
};
std::vector<OutputDriver> enumerateOutputDrivers();

} // namespace audio
