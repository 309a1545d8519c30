// Compressed WAV data to 16-bit PCM through SDL's WAV decoders: the format chunk and the data are put
// back into a minimal RIFF image in memory, which SDL reads like a file.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "audio/wave_decode.h"

namespace audio {

namespace {

// Writes the low byte first on any host, as RIFF sizes require: 16 becomes 10 00 00 00 in hex.
void put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
}
void putTag(std::vector<uint8_t>& v, const char* tag) { v.insert(v.end(), tag, tag + 4); }

} // namespace

bool decodeToPcm16(const uint8_t* fmt, size_t fmtSize, const uint8_t* data, size_t dataSize, DecodedPcm& out) {
    out = DecodedPcm();
    if (!fmt || fmtSize < 16 || !data || dataSize == 0) return false;
    // Value of the RIFF size field: the WAVE tag, two 8-byte chunk headers and both payloads
    // padded to even. An 18-byte format with 1001 data bytes gives 4+8+18+8+1001+1 = 1040. The sum
    // is 64-bit so that it cannot wrap before the check.
    const uint64_t body = 4 + 8 + uint64_t(fmtSize) + (fmtSize & 1) + 8 + uint64_t(dataSize) + (dataSize & 1);
    if (body > std::numeric_limits<uint32_t>::max() - 8) return false;

    std::vector<uint8_t> image;
    try {
        image.reserve(size_t(body) + 8);
    } catch (const std::bad_alloc&) {
        return false;
    }
    putTag(image, "RIFF");
    put32(image, uint32_t(body));
    putTag(image, "WAVE");
    putTag(image, "fmt ");
    put32(image, uint32_t(fmtSize));
    image.insert(image.end(), fmt, fmt + fmtSize);
    // RIFF chunks start at even offsets; the size field written above keeps the unpadded length.
    if (fmtSize & 1) image.push_back(0);
    putTag(image, "data");
    put32(image, uint32_t(dataSize));
    image.insert(image.end(), data, data + dataSize);
    if (dataSize & 1) image.push_back(0);

    // SDL reads straight from image without copying it, so image must stay alive and unchanged
    // until the load is done.
    SDL_RWops* rw = SDL_RWFromConstMem(image.data(), int(std::min<size_t>(image.size(), size_t(INT32_MAX))));
    if (!rw) return false;
    SDL_AudioSpec decoded{};
    Uint8* pcm = nullptr;
    Uint32 len = 0;
    // The 1 makes SDL close rw whether or not the load succeeds, so this return leaves nothing
    // open.
    if (!SDL_LoadWAV_RW(rw, 1, &decoded, &pcm, &len)) return false;

    bool ok = decoded.channels > 0 && decoded.freq > 0;
    std::vector<uint8_t> bytes;
    if (ok) {
        // SDL hands ADPCM, A-law and mu-law out as 16-bit, float as float and wide PCM as 32-bit.
        const size_t sampleBytes = SDL_AUDIO_BITSIZE(decoded.format) / 8;
        const size_t samples = sampleBytes ? len / sampleBytes : 0;
        // Drops an incomplete last frame: 7 stereo samples become 6. The divisor is non-zero
        // because ok was tested first.
        const size_t frameSamples = samples - samples % decoded.channels;
        if (frameSamples == 0) ok = false;
        try {
            bytes.resize(frameSamples * 2);
        } catch (const std::bad_alloc&) {
            ok = false;
        }
        int16_t* dst = reinterpret_cast<int16_t*>(bytes.data());
        // A failure so far selects 0, which matches no case and falls to default.
        switch (ok && dst ? decoded.format : 0) {
        case AUDIO_S16LSB:
            std::memcpy(dst, pcm, frameSamples * 2);
            break;
        case AUDIO_U8:
            // Unsigned 8-bit is centred on 128: 0 becomes -32768 and 255 becomes 32512.
            for (size_t i = 0; i < frameSamples; ++i) dst[i] = int16_t((int(pcm[i]) - 128) * 256);
            break;
        case AUDIO_S32LSB:
            for (size_t i = 0; i < frameSamples; ++i) {
                int32_t s;
                std::memcpy(&s, pcm + 4 * i, 4);
                dst[i] = int16_t(s >> 16);
            }
            break;
        case AUDIO_F32LSB:
            for (size_t i = 0; i < frameSamples; ++i) {
                float f;
                std::memcpy(&f, pcm + 4 * i, 4);
                // clamp passes NaN through, and lrint has no defined result for it.
                if (std::isnan(f)) f = 0.0f;
                dst[i] = int16_t(std::lrint(std::clamp(f * 32768.0f, -32768.0f, 32767.0f)));
            }
            break;
        default:
            ok = false;
        }
    }
    // Failures after the load set ok instead of returning, so that this release is reached.
    SDL_FreeWAV(pcm);
    if (!ok || bytes.empty()) return false;
    out.format = pcmFormat(uint16_t(decoded.channels), 16, uint32_t(decoded.freq));
    out.data = std::move(bytes);
    return true;
}

} // namespace audio
