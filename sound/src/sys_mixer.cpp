/*
 * Reads and sets volumes by walking the mixer devices in AccessVolume, which every getter and
 * setter goes through. Callers see a level from 0 to 1, scaled to each control's own range. The
 * object reads both levels when built and writes them back when destroyed, so changes made in
 * between last only as long as it does.
 */
#include "sys_mixer.h"

#include <algorithm>
#include <cmath>

namespace sonik {

int SysAudioMixer::AccessVolume(audio::MixerComponent line, bool set, float& value) {
    int ok = 0;
    float read = 0.0f;
    const uint32_t devices = audio::mixerDeviceCount();
    for (uint32_t d = 0; d < devices; ++d) {
        ok = 0;
        audio::MixerControl c;
        if (!audio::findVolumeControl(d, line, c)) continue;
        const double span = double(c.maximum) - double(c.minimum);
        if (set) {
            // NaN is caught first because clamp would let it through and lrint has no defined
            // result for it. With a range of 0 to 65535, 0.5 gives 32767.5, which rounds to the
            // even 32768.
            const double v = std::isnan(value) ? 0.0 : std::clamp(double(value), 0.0, 1.0);
            if (!audio::setControlValue(c, uint32_t(std::lrint(v * span + double(c.minimum))))) continue;
        } else {
            uint32_t raw = 0;
            if (!audio::getControlValue(c, raw)) continue;
            // A control whose minimum equals its maximum reads as 0 instead of dividing by zero.
            read = span > 0 ? float((double(raw) - double(c.minimum)) / span) : 0.0f;
        }
        ok = 1;
    }
    if (!set) value = read;
    return ok;
}

SysAudioMixer::SysAudioMixer() {
    AccessVolume(audio::MixerComponent::CompactDisc, false, cd_);
    AccessVolume(audio::MixerComponent::WaveOut, false, wave_);
}

SysAudioMixer::~SysAudioMixer() {
    AccessVolume(audio::MixerComponent::CompactDisc, true, cd_);
    AccessVolume(audio::MixerComponent::WaveOut, true, wave_);
}

int SysAudioMixer::GetSelf(ISysAudioMixer** out) {
    if (out) *out = this;
    return 1;
}

int SysAudioMixer::GetCDVolume(float* out) {
    float v = 0.0f;
    const int ok = AccessVolume(audio::MixerComponent::CompactDisc, false, v);
    if (out) *out = v;
    // A null out gives 0 even when the read succeeded.
    return out ? ok : 0;
}

int SysAudioMixer::SetCDVolume(float v) { return AccessVolume(audio::MixerComponent::CompactDisc, true, v); }

int SysAudioMixer::GetWaveVolume(float* out) {
    float v = 0.0f;
    const int ok = AccessVolume(audio::MixerComponent::WaveOut, false, v);
    if (out) *out = v;
    return out ? ok : 0;
}

int SysAudioMixer::SetWaveVolume(float v) { return AccessVolume(audio::MixerComponent::WaveOut, true, v); }

} // namespace sonik
