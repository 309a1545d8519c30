/*
 * Checks the RIFF header, reads the leading format fields, then walks the chunks to the data. PCM
 * is handed out as pointers into the caller's image, which must outlive them; other formats are
 * decoded into a buffer that the result owns. A false return can leave the result partly filled.
 */
#include "wave.h"

#include <algorithm>
#include <cstring>

#include "audio/wave_decode.h"

namespace sonik {

namespace {

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
bool tag(const uint8_t* p, const char* t) { return std::memcmp(p, t, 4) == 0; }

constexpr size_t FMT_BODY = 20; // "RIFF", size, "WAVE", "fmt ", size

} // namespace

bool ParseWave(const uint8_t* image, size_t size, ParsedWave& out) {
    out = ParsedWave();
    if (!image || size < FMT_BODY) return false;
    if (!tag(image, "RIFF") || !tag(image + 8, "WAVE") || !tag(image + 12, "fmt ")) return false;
    const uint32_t fmtSize = le32(image + 16);
    // blockAlign ends at byte 14 of the body, so 14 is the smallest size accepted. The subtraction
    // cannot wrap, as size was checked against FMT_BODY above.
    if (fmtSize <= 13 || fmtSize > size - FMT_BODY) return false;

    const uint8_t* f = image + FMT_BODY;
    audio::WaveFormat& wf = out.format;
    wf.formatTag = le16(f);
    wf.channels = le16(f + 2);
    wf.samplesPerSec = le32(f + 4);
    wf.avgBytesPerSec = le32(f + 8);
    wf.blockAlign = le16(f + 12);
    wf.bitsPerSample = fmtSize >= 16 ? le16(f + 14) : 0;
    wf.cbSize = fmtSize >= 18 ? le16(f + 16) : 0;
    out.fmt = f;
    out.fmtSize = fmtSize;

    // 64-bit positions: no chunk size can wrap them around.
    const uint64_t riffEnd = 8 + uint64_t(le32(image + 4));
    const uint64_t limit = std::min<uint64_t>(riffEnd, size);
    // Chunks start on even offsets: a format body of 17 bytes puts the next one at 20 + 17 + 1 =
    // 38.
    uint64_t pos = FMT_BODY + uint64_t(fmtSize) + (fmtSize & 1);
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    while (pos + 8 <= limit) {
        const uint8_t* chunk = image + pos;
        const uint32_t chunkSize = le32(chunk + 4);
        if (tag(chunk, "data")) {
            if (chunkSize == 0) return false;
            data = chunk + 8;
            // Bytes after the RIFF form are not the sound's (a file padded or followed by others).
            dataSize = size_t(std::min<uint64_t>(chunkSize, limit - (pos + 8)));
            break;
        }
        pos += 8 + uint64_t(chunkSize) + (chunkSize & 1);
    }
    // A data header that ends right at the limit leaves dataSize 0 and is refused here.
    if (!data || dataSize == 0) return false;

    if (wf.formatTag == audio::WAVE_FORMAT_PCM) {
        out.data = data;
        out.dataSize = dataSize;
        return true;
    }
    audio::DecodedPcm pcm;
    if (!audio::decodeToPcm16(f, fmtSize, data, dataSize, pcm)) return false;
    out.converted = true;
    out.convertedData = std::move(pcm.data);
    out.format = pcm.format;
    // Taken after the move, so it points into the vector that out now owns; fmt still points into
    // the image.
    out.data = out.convertedData.data();
    out.dataSize = out.convertedData.size();
    return true;
}

} // namespace sonik
