#include "audio/mixer_line.h"

#include <algorithm>
#include <atomic>

namespace audio {

namespace {

constexpr uint32_t CONTROL_MAX = 65535;

// Plain atomics: the mixer reads the gain from its own thread, and they need no destruction, so
// a block rendered while the process exits still finds them.
std::atomic<uint32_t> waveValue{CONTROL_MAX};
std::atomic<uint32_t> cdValue{CONTROL_MAX};

std::atomic<uint32_t>& valueOf(MixerComponent c) { return c == MixerComponent::WaveOut ? waveValue : cdValue; }

} // namespace

uint32_t mixerDeviceCount() { return 1; }

bool findVolumeControl(uint32_t device, MixerComponent component, MixerControl& out) {
    if (device != 0) return false;
    out.device = device;
    out.component = component;
    out.minimum = 0;
    out.maximum = CONTROL_MAX;
    return true;
}

bool getControlValue(const MixerControl& control, uint32_t& value) {
    if (control.device != 0) return false;
    value = valueOf(control.component).load();
    return true;
}

bool setControlValue(const MixerControl& control, uint32_t value) {
    if (control.device != 0) return false;
    valueOf(control.component).store(std::min(value, CONTROL_MAX));
    return true;
}

float masterGain() { return float(waveValue.load(std::memory_order_relaxed)) / float(CONTROL_MAX); }

} // namespace audio
