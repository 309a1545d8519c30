// Pack entries in their stored form, the memory figure, and palette entries set one by one: the
// parts of the library that only the scenes library calls.
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "internal.h"

namespace og {
namespace {

constexpr uint64_t kMaxUnpackedBytes = uint64_t(256) << 20;
// zlib does not make data smaller than about 1/1032 of its size (as the pack reader reckons).
constexpr uint64_t kMaxRatio = 1100;

// The result points into pack->entries, so it holds only while that vector is unchanged. Negative
// ids are refused before the cast to size_t.
const OgPack::Entry* entryAt(const OgPack* pack, int id) {
    if (!pack || id < 0 || static_cast<size_t>(id) >= pack->entries.size()) return nullptr;
    return &pack->entries[static_cast<size_t>(id)];
}

} // namespace
} // namespace og

size_t ogAvailableBytes(const void* p) { return og::bytesAvailableAt(p); }

size_t ogMemoryInUse() { return og::liveBlockBytes(); }

bool ogEntryInfo(OgPack* pack, int id, uint32_t info[3]) {
    const OgPack::Entry* e = og::entryAt(pack, id);
    if (!e || !info) return false;
    info[0] = e->unpacked;
    info[1] = e->stored;
    info[2] = (e->flags & ogfmt::kPackFlagPacked) ? 1 : 0;
    return true;
}

uint8_t* ogLoadPacked(OgPack* pack, int id) {
    const OgPack::Entry* e = og::entryAt(pack, id);
    if (!e) return nullptr;
    // The bytes are copied as stored, so an entry flagged as packed still has to go through
    // ogUnpack.
    uint8_t* block = ogAlloc(e->stored);
    if (block && e->stored) std::memcpy(block, pack->data + e->offset, e->stored);
    return block;
}

uint8_t* ogUnpack(const uint8_t* packed, size_t* size) {
    if (size) *size = 0;
    const size_t n = og::blockSize(packed);
    if (!packed || n == 0) return nullptr;
    // Output is capped by the input's size as well as by the fixed maximum: 1000 packed bytes may
    // give at most 1,100,064. The buffer starts at 4 * 1000 + 256 = 4256 bytes and doubles as
    // needed.
    const uint64_t limit = std::min<uint64_t>(og::kMaxUnpackedBytes, uint64_t(n) * og::kMaxRatio + 64);
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return nullptr;
    std::vector<uint8_t> out(std::min<uint64_t>(limit, uint64_t(n) * 4 + 256));
    z.next_in = const_cast<Bytef*>(packed);
    z.avail_in = static_cast<uInt>(std::min<size_t>(n, UINT32_MAX));
    int rc = Z_OK;
    while (rc == Z_OK) {
        // At the limit the loop stops with rc still Z_OK, which counts as failure below. next_out
        // is set anew on each pass because resize may move the buffer.
        if (z.total_out == out.size()) {
            if (out.size() >= limit) break;
            out.resize(std::min<uint64_t>(limit, uint64_t(out.size()) * 2));
        }
        z.next_out = out.data() + z.total_out;
        z.avail_out = static_cast<uInt>(std::min<size_t>(out.size() - z.total_out, UINT32_MAX));
        rc = inflate(&z, Z_NO_FLUSH);
    }
    const size_t got = z.total_out;
    inflateEnd(&z);
    // Data that ends early makes inflate return Z_BUF_ERROR, so only a complete stream gets past
    // here.
    if (rc != Z_STREAM_END) return nullptr;
    uint8_t* block = ogAlloc(got);
    if (!block) return nullptr;
    if (got) std::memcpy(block, out.data(), got);
    if (size) *size = got;
    return block;
}

OgPicture* ogLoadEntryEx(OgPack* pack, int id, int x, int y) {
    OgPicture* p = ogLoadEntry(pack, id);
    if (p) ogSetPos(p, x, y);
    return p;
}

void ogSetPaletteEntries(int first, int count, const uint8_t* entries) {
    if (!entries) return;
    // Negated in 64 bits because the lowest int has no positive counterpart; a negative count
    // means its magnitude.
    const int64_t n = count < 0 ? -int64_t(count) : int64_t(count);
    if (first < 0 || first > 255 || n == 0) return;
    // The selection is changed through a whole new table, as ogSelectPalette takes it.
    uint8_t* block = ogAlloc(256 * sizeof(uint16_t));
    if (!block) return;
    std::memcpy(block, og::selectedPalette(), 256 * sizeof(uint16_t));
    // The range is cut at index 255: first 250 with count 10 writes 250 to 255 from the first six
    // entries.
    const int64_t last = std::min<int64_t>(255, int64_t(first) + n - 1);
    for (int64_t i = first; i <= last; ++i) {
        // Four bytes per entry; the fourth is not read.
        const uint8_t* e = entries + 4 * (i - first);
        ogfmt::wr16(block + 2 * i, ogRgbTo565(uint32_t(e[2]) << 16 | uint32_t(e[1]) << 8 | e[0]));
    }
    ogSelectPalette(reinterpret_cast<const OgPalette*>(block));
    ogFree(block);
}

void ogSetDCPalette(void*, int first, int count, const uint8_t* entries) { ogSetPaletteEntries(first, count, entries); }
