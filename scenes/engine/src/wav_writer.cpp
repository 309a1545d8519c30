// Writing RIFF WAVE files: the format, the sample count, the samples and, taken over from another
// WAV, its "DISP" and "plst" chunks.
#include <cstring>
#include <string>

#include "classlib/file.h"
#include "playlets/engine.h"
#include "playlets/wav_reader.h"

namespace playlets {

namespace {

void put16(std::string& out, uint32_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char((v >> 8) & 0xFF));
}
void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
uint32_t rd32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

void chunk(std::string& out, const char id[4], const void* bytes, size_t size) {
    out.append(id, 4);
    put32(out, uint32_t(size));
    out.append(static_cast<const char*>(bytes), size);
    if (size & 1) out.push_back('\0');
}

// The chunks of that id at the top level of a "RIFF" "WAVE" form, whole and bounded.
void copyChunks(std::string& out, const uint8_t* wav, size_t size, const char id[4]) {
    if (!wav || size < 12 || std::memcmp(wav, "RIFF", 4) != 0 || std::memcmp(wav + 8, "WAVE", 4) != 0) return;
    const uint64_t end = std::min<uint64_t>(size, uint64_t(rd32(wav + 4)) + 8);
    for (uint64_t at = 12; at + 8 <= end;) {
        const uint32_t n = rd32(wav + at + 4);
        if (at + 8 + n > end) return;
        if (std::memcmp(wav + at, id, 4) == 0) chunk(out, id, wav + at + 8, n);
        at += 8 + uint64_t(n) + (n & 1);
    }
}

} // namespace

bool WriteWav(const char* path, const WavFormat& f, const uint8_t* data, size_t size, const uint8_t* copyFrom,
              size_t copySize) {
    if (!path || (size && !data) || size > 0xFFFF0000u) return false;
    std::string fmt;
    put16(fmt, f.formatTag);
    put16(fmt, f.channels);
    put32(fmt, f.samplesPerSecond);
    put32(fmt, f.averageBytesPerSecond);
    put16(fmt, f.blockAlign);
    put16(fmt, f.bitsPerSample);
    // PCM has the 16 bytes; any other format counts and appends its extra bytes.
    if (f.formatTag != 1) {
        if (f.extra.size() > 0xFFFF) return false;
        put16(fmt, uint32_t(f.extra.size()));
        fmt.append(reinterpret_cast<const char*>(f.extra.data()), f.extra.size());
    }
    std::string body = "WAVE";
    chunk(body, "fmt ", fmt.data(), fmt.size());
    std::string fact;
    put32(fact, f.blockAlign ? uint32_t(size / f.blockAlign) : 0xFFFFFFFFu); // unknown without a block size
    chunk(body, "fact", fact.data(), fact.size());
    chunk(body, "data", data, size);
    copyChunks(body, copyFrom, copySize, "DISP");
    copyChunks(body, copyFrom, copySize, "plst");
    std::string file = "RIFF";
    put32(file, uint32_t(body.size()));
    file += body;
    CFile out;
    if (!out.Open(ResolveDataPath(path).c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) return false;
    return out.Write(file.data(), file.size());
}

} // namespace playlets
