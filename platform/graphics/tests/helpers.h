// Small fixtures of the graphics tests and the fuzz seeds: a memory surface, hand-made picture
// blocks, packs and fonts.
#pragma once
#include <zlib.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "og/formats.h"
#include "og/ograf.h"

namespace ogtest {

using Bytes = std::vector<uint8_t>;

// A memory-only surface, cleared to a known colour and with its first full upload done.
struct Screen {
    OgSurface* s;
    explicit Screen(uint16_t clear = 0) : s(ogCreateScreen(nullptr, 0, 0, 1024, 768, 0)) {
        int w, h;
        uint16_t* p = ogSurfacePixels(s, &w, &h);
        for (int i = 0; i < w * h; ++i) p[i] = clear;
        ogPresent(s);
    }
    ~Screen() { ogDestroyScreen(s); }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
    uint16_t* pixels() const { return ogSurfacePixels(s, nullptr, nullptr); }
    uint16_t at(int x, int y) const { return pixels()[y * 1024 + x]; }
    void set(int x, int y, uint16_t v) { pixels()[y * 1024 + x] = v; }
    // The w x h area at (x, y) as rows of characters: '.' where the pixel equals bg, else the
    // character that `name` gives the pixel.
    template <class Name> std::vector<std::string> area(int x, int y, int w, int h, uint16_t bg, Name name) const {
        std::vector<std::string> out;
        for (int j = 0; j < h; ++j) {
            std::string row;
            for (int i = 0; i < w; ++i) {
                uint16_t p = at(x + i, y + j);
                row += p == bg ? '.' : name(p);
            }
            out.push_back(row);
        }
        return out;
    }
    std::vector<std::string> area(int x, int y, int w, int h, uint16_t bg = 0) const {
        return area(x, y, w, h, bg, [](uint16_t) { return '#'; });
    }
};

inline Bytes header(int x, int y, int w, int h, uint32_t type, int32_t dataSize, uint32_t flags) {
    Bytes b(ogfmt::kHeaderBytes);
    ogfmt::writeHeader(b.data(), ogfmt::DiskHeader{x, y, w, h, 0, type, dataSize, flags});
    return b;
}

// A picture image: pixel data, then the header (data size = the data's length unless given).
inline Bytes picture(const Bytes& data, int w, int h, uint32_t type, uint32_t flags = 0, int x = 0, int y = 0,
                     int dataSize = -1) {
    Bytes out = data;
    Bytes hd = header(x, y, w, h, type, dataSize < 0 ? int(data.size()) : dataSize, flags);
    out.insert(out.end(), hd.begin(), hd.end());
    return out;
}

// The bytes in a new library block (as a pack would have given them).
inline OgPicture* block(const Bytes& b) {
    uint8_t* p = ogAlloc(b.size());
    if (p && !b.empty()) std::memcpy(p, b.data(), b.size());
    return p;
}

// CMP data from rows given top first, one byte per pixel, each row padded to the stride with pad.
inline Bytes cmpRows(const std::vector<Bytes>& topFirst, uint8_t pad = 0xEE) {
    Bytes out;
    for (size_t r = topFirst.size(); r-- > 0;) {
        Bytes row = topFirst[r];
        row.resize(size_t(ogfmt::cmpStride(int64_t(row.size()))), pad);
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

inline Bytes u16le(const std::vector<uint16_t>& v) {
    Bytes out(v.size() * 2);
    for (size_t i = 0; i < v.size(); ++i) ogfmt::wr16(out.data() + 2 * i, v[i]);
    return out;
}

inline Bytes deflate(const Bytes& in) {
    uLongf n = compressBound(in.size());
    Bytes out(n);
    compress2(out.data(), &n, in.data(), in.size(), 9);
    out.resize(n);
    return out;
}

// A pack laid out as the build tools write it.
struct PackEntry {
    std::string name;
    Bytes data;
    bool packed = false;
};
inline Bytes packBytes(const std::vector<PackEntry>& entries) {
    Bytes out(ogfmt::kPackHeaderBytes);
    struct Placed {
        uint32_t offset, stored, unpacked;
    };
    std::vector<Placed> placed;
    for (const PackEntry& e : entries) {
        while (out.size() % ogfmt::kPackAlign) out.push_back(0);
        Bytes stored = e.packed ? deflate(e.data) : e.data;
        placed.push_back({uint32_t(out.size()), uint32_t(stored.size()), uint32_t(e.data.size())});
        out.insert(out.end(), stored.begin(), stored.end());
    }
    const uint32_t indexOffset = uint32_t(out.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        std::string lowerName = entries[i].name;
        for (char& c : lowerName) c = char(std::tolower(static_cast<unsigned char>(c)));
        out.push_back(uint8_t(lowerName.size()));
        out.insert(out.end(), lowerName.begin(), lowerName.end());
        out.push_back(entries[i].packed ? ogfmt::kPackFlagPacked : 0);
        uint8_t f[12];
        ogfmt::wr32(f, placed[i].offset);
        ogfmt::wr32(f + 4, placed[i].stored);
        ogfmt::wr32(f + 8, placed[i].unpacked);
        out.insert(out.end(), f, f + 12);
    }
    std::memcpy(out.data(), ogfmt::kPackMagic, 4);
    ogfmt::wr32(out.data() + 4, ogfmt::kPackVersion);
    ogfmt::wr32(out.data() + 8, uint32_t(entries.size()));
    ogfmt::wr32(out.data() + 12, indexOffset);
    return out;
}

// A file in the test's temporary folder, removed with the object.
struct TempFile {
    std::string path;
    TempFile(const std::string& name, const Bytes& bytes) {
        path =
            (std::filesystem::temp_directory_path() / (std::string("ograf_") + std::to_string(::getpid()) + "_" + name))
                .string();
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f) {
            if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
    }
    ~TempFile() { std::remove(path.c_str()); }
};

// A font image: glyphs given by byte, each with its advance, bearing, top and coverage rows.
struct GlyphSpec {
    int advance = 0, bearing = 0, top = 0;
    std::vector<Bytes> rows; // top first
};
inline Bytes fontBytes(const std::vector<std::pair<uint8_t, GlyphSpec>>& glyphs, int lineHeight = 10, int ascent = 8) {
    Bytes table(256 * ogfmt::kGlyphBytes, 0), data;
    int widest = 0;
    for (const auto& [code, g] : glyphs) {
        uint8_t* t = table.data() + code * ogfmt::kGlyphBytes;
        const int w = g.rows.empty() ? 0 : int(g.rows[0].size()), h = int(g.rows.size());
        ogfmt::wr16(t, uint16_t(int16_t(g.advance)));
        ogfmt::wr16(t + 2, uint16_t(int16_t(g.bearing)));
        ogfmt::wr16(t + 4, uint16_t(int16_t(g.top)));
        ogfmt::wr16(t + 6, uint16_t(w));
        ogfmt::wr16(t + 8, uint16_t(h));
        ogfmt::wr32(t + 12, uint32_t(data.size()));
        for (const Bytes& r : g.rows) data.insert(data.end(), r.begin(), r.end());
        widest = std::max(widest, g.advance);
    }
    // Sized once and filled in place (growing it by insert trips a false bounds warning of GCC 12).
    Bytes out(ogfmt::kFontHeaderBytes + table.size() + data.size());
    std::memcpy(out.data(), ogfmt::kFontMagic, 4);
    ogfmt::wr32(out.data() + 4, ogfmt::kFontVersion);
    ogfmt::wr32(out.data() + 8, uint32_t(lineHeight));
    ogfmt::wr32(out.data() + 12, uint32_t(ascent));
    ogfmt::wr32(out.data() + 16, uint32_t(widest));
    ogfmt::wr32(out.data() + 20, 256);
    ogfmt::wr32(out.data() + 24, uint32_t(ogfmt::kFontHeaderBytes));
    ogfmt::wr32(out.data() + 28, uint32_t(ogfmt::kFontHeaderBytes + table.size()));
    std::copy(table.begin(), table.end(), out.begin() + ogfmt::kFontHeaderBytes);
    std::copy(data.begin(), data.end(), out.begin() + long(ogfmt::kFontHeaderBytes + table.size()));
    return out;
}

// Deterministic pseudo-random numbers for test data.
struct Rng {
    uint32_t s;
    explicit Rng(uint32_t seed) : s(seed) {}
    uint32_t next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
};

// A random RLE stream of about w columns: runs (some past the width, some of the key), skips
// within and across rows, literal groups, and rows that end early.
inline std::vector<uint8_t> randomRle(Rng& rng, int w, int h, uint8_t key) {
    std::vector<uint8_t> out;
    for (int y = 0; y < h;) {
        int x = 0;
        while (x < w + 8) {
            const uint32_t kind = rng.next() % 10;
            const int n = 1 + int(rng.next() % (kind < 2 ? 40u : kind == 9 ? 255u : 9u));
            if (kind == 0) {
                out.insert(out.end(), {0, 2, uint8_t(n), 0});
            } else if (kind == 1 && n >= 3) {
                out.insert(out.end(), {0, uint8_t(n)});
                for (int i = 0; i < n; ++i) out.push_back(rng.next() % 4 == 0 ? key : uint8_t(rng.next()));
                if (out.size() & 1) out.push_back(0);
            } else if (kind == 2) {
                out.insert(out.end(), {uint8_t(n), key});
            } else if (kind == 3 && rng.next() % 4 == 0) {
                break; // the row ends before its width
            } else {
                out.insert(out.end(), {uint8_t(n), uint8_t(rng.next())});
            }
            x += n;
        }
        if (rng.next() % 8 == 0) {
            const uint8_t dy = uint8_t(1 + rng.next() % 2);
            out.insert(out.end(), {0, 2, uint8_t(rng.next() % uint32_t(w)), dy});
            y += dy;
        } else {
            out.insert(out.end(), {0, 0});
            ++y;
        }
    }
    out.insert(out.end(), {0, 1});
    return out;
}

} // namespace ogtest
