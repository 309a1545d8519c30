// Reading a RIFF WAVE image: its format and its data chunk, with compressed data turned into PCM.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/device.h"

namespace sonik {

struct ParsedWave {
    // The format chunk's leading fields; those the chunk is too short to hold read as 0.
    audio::WaveFormat format;
    // The whole format chunk body, for decoders that need its extra bytes.
    const uint8_t* fmt = nullptr;
    size_t fmtSize = 0;
    // PCM: inside the image, or in `converted` when the image held another format.
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    bool converted = false;
    std::vector<uint8_t> convertedData;
};

// Every read is bounded by size: a data chunk that runs past the image is cut at its end, chunk
// sizes near 2^32 do not wrap, and the walk stops at the RIFF chunk's end or the image's.
// False for a non-WAVE image, a missing or empty data chunk, or data that cannot become PCM.
bool ParseWave(const uint8_t* image, size_t size, ParsedWave& out);

} // namespace sonik
