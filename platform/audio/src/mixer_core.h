// The software mixer behind every device: the buffers' state, guarded by one mutex that the
// rendering thread, the main thread and stream feeders share, and the rendering of one block.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "audio/device.h"
#include "resampler.h"

namespace audio::detail {

constexpr int MAX_HISTORY = 64; // the widest filter (128 taps) reads 63 frames back

struct Voice {
    bool primary = false;
    uint32_t flags = 0;
    WaveFormat format;
    std::shared_ptr<std::vector<uint8_t>> data; // shared with duplicates
    uint32_t bytes = 0;
    uint32_t frames = 0;

    bool playing = false;
    bool looping = false;
    uint64_t pos = 0; // play cursor in frames, 32.32 fixed point
    int32_t volume = 0;
    int32_t pan = 0;
    uint32_t frequency = 0; // 0: the format's rate
    float volumeGain = 1.0f;
    float panLeft = 1.0f;
    float panRight = 1.0f;
    uint64_t step = ONE;
    const FilterTable* filter = nullptr;
    std::vector<NotifyPosition> notify;

    // A lock hands out this copy; unlock writes it back under the mutex.
    bool locked = false;
    std::vector<uint8_t> staging;
    uint32_t lockOffset = 0;
    uint32_t lockFirst = 0;
    uint32_t lockSecond = 0;

    // The input frames just before the cursor as the mixer last read them, so the filter's tail
    // does not pick up bytes that a feeder has written since.
    bool histValid = false;
    uint32_t histFrame = 0;
    int16_t hist[2][MAX_HISTORY] = {};

    size_t activeIndex = SIZE_MAX;
};

class MixerCore {
public:
    MixerCore(uint32_t outputRate, const DeviceCaps& caps);

    // Renders frames of interleaved 16-bit stereo; takes the mutex.
    void render(int16_t* out, uint32_t frames);

    // The rest is called with m held.
    void activate(Voice& v);
    void deactivate(Voice& v);
    void stopVoice(Voice& v); // deactivates and fires the stop notifications
    void updateStep(Voice& v);
    uint32_t writeLeadFrames(const Voice& v) const;

    mutable std::mutex m;
    uint32_t rate;          // set before the device starts mixing
    const uint32_t minRate; // the secondary rate range, fixed for the device's life
    const uint32_t maxRate;
    CooperativeLevel level = CooperativeLevel::Normal;
    WaveFormat primaryFormat;
    bool primaryPlaying = false;
    uint32_t lastBlockFrames = 1024;
    std::vector<Voice*> active;

private:
    bool mixVoice(Voice& v, uint32_t frames, float master); // false when the voice ended
    void gather(Voice& v, int64_t first, size_t count, size_t channels);
    void readFrames(const Voice& v, int64_t first, size_t count, int16_t* l, int16_t* r) const;
    void fireCrossings(Voice& v, uint64_t oldFrame, uint64_t span);

    FilterBank filters_;
    std::vector<float> acc_;
    std::vector<int16_t> scratch_[2];
};

} // namespace audio::detail
