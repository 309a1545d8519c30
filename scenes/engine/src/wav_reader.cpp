// The RIFF WAVE reader: chunks found by walking their headers inside the chunk around them.
#include "playlets/wav_reader.h"

#include <cstring>
#include <new>

#include "classlib/byte_string.h"
#include "classlib/file.h"
#include "playlets/engine.h"
#include "sys/files.h"

namespace playlets {

namespace {

// Turns a WAVE image, given in memory or loaded from a named file, into a format and a copy of its
// sample bytes. ReadWav gets hold of the bytes and parse checks them step by step: the form, then
// "fmt ", then "data". Both chunks are searched for from the same offset, so their order in the
// file does not matter. A failure comes back as a result code plus a short tag, which ReadWav logs
// before it empties the output.
uint16_t rd16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t rd32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Claim and cut are kept apart so that parse can tell a truncated chunk: a header claiming 1000
// bytes with 600 left gives size 1000 but end - data 600.
struct Chunk {
    uint64_t data = 0; // where its bytes start
    uint64_t size = 0; // as its header claims
    uint64_t end = 0;  // the claimed end, cut to the bytes of the chunk around it
};

// The first chunk with that id between from and end (chunk headers are walked; chunks are padded
// to even sizes).
bool findChunk(const uint8_t* bytes, uint64_t from, uint64_t end, const char id[4], Chunk& out) {
    uint64_t at = from;
    // The offsets are 64 bits wide, so a huge 32-bit size steps past the end and stops the walk
    // instead of wrapping round.
    while (at + 8 <= end) {
        const uint32_t size = rd32(bytes + at + 4);
        if (std::memcmp(bytes + at, id, 4) == 0) {
            out.data = at + 8;
            out.size = size;
            out.end = std::min<uint64_t>(out.data + size, end);
            return true;
        }
        // The pad byte is not part of the size: a chunk of 5 bytes takes 8 + 5 + 1 = 14.
        at += 8 + uint64_t(size) + (size & 1);
    }
    return false;
}

void logFailure(const char* tag, const char* name, const void* data) {
    AppendLog("queues", CString::Format("%s %s %x\n", tag, name ? name : "", unsigned(uintptr_t(data))).c_str());
}

uint32_t parse(const uint8_t* bytes, uint64_t size, WavData& out, const char*& failLine) {
    // The form: "RIFF", its size, "WAVE".
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
        failLine = "wOP";
        return kWavNotWave;
    }
    const uint64_t riffEnd = std::min<uint64_t>(8 + uint64_t(rd32(bytes + 4)), size);
    Chunk fmt;
    if (!findChunk(bytes, 12, riffEnd, "fmt ", fmt) || fmt.size < 16) {
        failLine = "wOP";
        return kWavNotWave;
    }
    // The header claimed at least 16 bytes, but the bytes run out before them; this gets a code of
    // its own.
    if (fmt.end - fmt.data < 16) {
        failLine = "wOP";
        return kWavShortFormat;
    }
    const uint8_t* f = bytes + fmt.data;
    WavFormat& w = out.format;
    w.formatTag = rd16(f);
    w.channels = rd16(f + 2);
    w.samplesPerSecond = rd32(f + 4);
    w.averageBytesPerSecond = rd32(f + 8);
    w.blockAlign = rd16(f + 12);
    w.bitsPerSample = rd16(f + 14);
    w.extra.clear();
    if (w.formatTag != 1) {
        if (fmt.end - fmt.data < 18) {
            failLine = "wOP";
            return kWavShortFormat;
        }
        const uint16_t extra = rd16(f + 16);
        if (fmt.end - (fmt.data + 18) < extra) {
            failLine = "wOP";
            return kWavNotWave;
        }
        w.extra.assign(f + 18, f + 18 + extra);
    }
    Chunk data;
    if (!findChunk(bytes, 12, riffEnd, "data", data)) {
        failLine = "wST";
        return kWavNoData;
    }
    if (data.end - data.data < data.size) {
        failLine = "wREAD";
        return kWavCorrupt;
    }
    try {
        out.data.assign(bytes + data.data, bytes + data.end);
    } catch (const std::bad_alloc&) {
        failLine = "wMEM";
        return kWavNoMemory;
    }
    return kWavOk;
}

} // namespace

uint32_t ReadWav(const char* name, const uint8_t* bytes, size_t size, WavData& out) {
    out = WavData{};
    std::vector<uint8_t> file;
    if (!bytes) {
        CFile f;
        if (!name || !f.Open(ResolveDataPath(name).c_str(), CFile::modeRead | CFile::typeBinary)) {
            logFailure("wOP", name, nullptr);
            return kWavCannotOpen;
        }
        const uint64_t length = f.GetLength();
        if (length > (uint64_t(1) << 31)) {
            logFailure("wMEM", name, nullptr);
            return kWavNoMemory;
        }
        file.resize(size_t(length));
        // Cut to what was really read, so parse never sees bytes that did not come from the file.
        // An empty file is refused by its size before its pointer is used.
        file.resize(f.Read(file.data(), file.size()));
        bytes = file.data();
        size = file.size();
    }
    const char* failLine = nullptr;
    const uint32_t result = parse(bytes, size, out, failLine);
    if (result != kWavOk) {
        if (result == kWavCorrupt) AppendLog("queues", "w mmio corrupt\n");
        logFailure(failLine, name, bytes);
        // parse may have filled in the format before it failed; the caller gets an empty result
        // instead.
        out = WavData{};
    }
    return result;
}

// Twelve frames to the second, rounded down: 44100 bytes at 22050 a second give 24.
uint32_t WavLengthInFrames(uint64_t bytes, uint32_t averageBytesPerSecond) {
    if (averageBytesPerSecond == 0) return 0;
    const uint64_t frames = bytes * 12 / averageBytesPerSecond;
    return frames > UINT32_MAX ? UINT32_MAX : uint32_t(frames);
}

} // namespace playlets
