// Conversion of compressed WAV data (ADPCM, A-law, mu-law, float, ...) to 16-bit PCM.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/device.h"

namespace audio {

struct DecodedPcm {
    WaveFormat format; // 16-bit PCM at the source's rate and channel count
    std::vector<uint8_t> data;
};

// fmt is the whole body of the format chunk (with its extra bytes), data the data chunk's body.
// False for a format that cannot be decoded or data that does not decode.
bool decodeToPcm16(const uint8_t* fmt, size_t fmtSize, const uint8_t* data, size_t dataSize,
                   DecodedPcm& out);

} // namespace audio
