// A picture of a sound for looking at it: the waveform of each channel over a spectrogram of the
// first, written as a PNG. Only the tool's --plot option uses it; the data build does not.
#pragma once
#include <string>

#include "synth.h"

namespace snd {

bool plotSound(const std::string& path, const Buffer& interleaved, int channels, std::string* error = nullptr);

} // namespace snd
