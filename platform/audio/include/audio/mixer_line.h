// The process's volume controls. There is one mixer device with two lines: the wave-out line,
// whose volume is the master gain of everything this process plays, and the CD line, whose volume
// is only kept. Nothing here touches a system-wide setting.
#pragma once
#include <cstdint>

namespace audio {

enum class MixerComponent { WaveOut, CompactDisc };

struct MixerControl {
    uint32_t device = 0;
    MixerComponent component = MixerComponent::WaveOut;
    uint32_t minimum = 0;
    uint32_t maximum = 0;
};

uint32_t mixerDeviceCount();
// The volume control of the line of that component on that device; false when there is none.
bool findVolumeControl(uint32_t device, MixerComponent component, MixerControl& out);
bool getControlValue(const MixerControl& control, uint32_t& value);
// Values beyond the control's range are clamped to it.
bool setControlValue(const MixerControl& control, uint32_t value);

// The wave-out line's volume as a linear gain from 0 to 1, read by the mixer for every block.
float masterGain();

} // namespace audio
