// WAV files of the sound tool: the 16-bit PCM writer of the game's sounds, and a reader for what
// the speech synthesiser writes (integer or float PCM, any rate), with a resampler to our rate.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "synth.h"

namespace snd {

// Float samples in -1..1 to 16-bit, rounded to nearest and clamped.
std::vector<int16_t> toPcm16(const Buffer& interleaved);
// A canonical RIFF/WAVE image: "fmt " (PCM, 16 bits) and "data".
std::vector<uint8_t> encodeWav16(const std::vector<int16_t>& interleaved, int channels, int rate);
Buffer interleave(const Buffer& left, const Buffer& right);

struct Pcm {
    int channels = 0;
    int rate = 0;
    Buffer samples; // interleaved, -1..1
};
// PCM at 8, 16, 24 or 32 bits, or 32-bit float (plain or extensible fmt). A data chunk that claims
// more than the image holds is cut to what is there. False, with a reason, for anything else.
bool decodeWav(const uint8_t* data, size_t size, Pcm& out, std::string* error = nullptr);
// The first channel only.
Buffer firstChannel(const Pcm& pcm);
// Band-limited (windowed-sinc) rate conversion of a mono buffer.
Buffer resample(const Buffer& in, int fromRate, int toRate);

} // namespace snd
