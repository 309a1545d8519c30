// The process's wave and CD volumes, read and set through every mixer device that has them.
#pragma once
#include "audio/mixer_line.h"
#include "interfaces/sonik.h"

namespace sonik {

class SysAudioMixer final : public ISysAudioMixer {
public:
    SysAudioMixer();  // reads the volumes it will put back
    ~SysAudioMixer() override; // puts them back

    int GetSelf(ISysAudioMixer** out) override;
    int GetCDVolume(float* out) override;
    int SetCDVolume(float v) override;
    int GetWaveVolume(float* out) override;
    int SetWaveVolume(float v) override;

    // 1 when the last mixer device tried answered every step.
    static int AccessVolume(audio::MixerComponent line, bool set, float& value);

private:
    float cd_ = 0.0f;
    float wave_ = 0.0f;
};

} // namespace sonik
