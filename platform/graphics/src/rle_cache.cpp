// Prepared RLE pictures: made on the second sighting of the same codes (a picture drawn once, as
// one unpacked for a single draw, costs nothing more than its walk), kept in a budget, dropped with
// their block, and checked against the codes at every draw, so that codes changed in place are
// never shown from an old form.
#include "rle_cache.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <mutex>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif


namespace og {
namespace {

struct Span {
    uint32_t offset; // of its first pixel in the pixels
    int32_t col, len;
};

struct Entry {
    std::vector<uint8_t> codes; // what the form was made from
    int width = 0, height = 0;
    uint32_t flags = 0;
    bool built = false;
    uint64_t generation = 0;
    std::vector<uint32_t> rowStart; // row r's spans (top first) are [rowStart[r], rowStart[r + 1])
    std::vector<Span> spans;
    std::vector<uint16_t> pixels;
    std::list<const uint8_t*>::iterator place; // in the order of use, most recent first

    size_t bytes() const {
        return sizeof(Entry) + codes.capacity() + rowStart.capacity() * sizeof(uint32_t) +
               spans.capacity() * sizeof(Span) + pixels.capacity() * sizeof(uint16_t);
    }
    bool sameAs(const PictureView& v) const {
        return width == v.width && height == v.height && flags == v.flags && codes.size() == v.bytes &&
               (v.bytes == 0 || std::memcmp(codes.data(), v.data, v.bytes) == 0); // no codes: no data pointer
    }
};

struct Cache {
    std::mutex lock;
    std::unordered_map<const uint8_t*, Entry> entries;
    std::list<const uint8_t*> order;
    size_t bytes = 0;
    uint64_t draws = 0, builds = 0;
    bool enabled = true;
};

Cache& cache() {
    static Cache* c = new Cache; // never destroyed: pictures may be drawn from static destructors
    return *c;
}

// The pixels the codes set, as the row kernels set them, grouped into runs of set pixels.
void build(Entry& e, const PictureView& v, const uint16_t* palette) {
    Sampler pixels;
    e.rowStart.assign(size_t(e.height) + 1, 0);
    e.spans.clear();
    e.pixels.clear();
    if (sample(v, palette, pixels)) {
        const size_t w = size_t(e.width);
        for (size_t r = 0; r < size_t(e.height); ++r) {
            e.rowStart[r] = uint32_t(e.spans.size());
            const uint8_t* set = pixels.opaque.data() + r * w;
            const uint16_t* colour = pixels.colour.data() + r * w;
            for (size_t col = 0; col < w;) {
                if (!set[col]) {
                    ++col;
                    continue;
                }
                size_t end = col;
                while (end < w && set[end]) ++end;
                e.spans.push_back(Span{uint32_t(e.pixels.size()), int32_t(col), int32_t(end - col)});
                e.pixels.insert(e.pixels.end(), colour + col, colour + end);
                col = end;
            }
        }
    }
    e.rowStart[size_t(e.height)] = uint32_t(e.spans.size());
    e.spans.shrink_to_fit();
    e.pixels.shrink_to_fit();
    e.built = true;
}

// n pixels, as a few copies that may overlap each other but never pass the span's ends.
inline void copySpan(uint16_t* d, const uint16_t* s, int n) {
#if defined(__SSE2__)
    if (n >= 8) {
        int i = 0;
        for (; i + 8 < n; i += 8)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 8),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n - 8)));
        return;
    }
#endif
    if (n >= 4) {
        uint64_t a, b;
        std::memcpy(&a, s, 8);
        std::memcpy(&b, s + n - 4, 8);
        std::memcpy(d, &a, 8);
        std::memcpy(d + n - 4, &b, 8);
    } else if (n >= 2) {
        uint32_t a, b;
        std::memcpy(&a, s, 4);
        std::memcpy(&b, s + n - 2, 4);
        std::memcpy(d, &a, 4);
        std::memcpy(d + n - 2, &b, 4);
    } else if (n == 1) {
        d[0] = s[0];
    }
}

void draw(const Entry& e, OgSurface* s, const PictureView& v, const IRect& vis) {
    const int64_t firstCol = int64_t(vis.x1) - v.x, endCol = int64_t(vis.x2) - v.x + 1;
    const bool whole = firstCol == 0 && endCol == v.width;
    for (int y = vis.y1; y <= vis.y2; ++y) {
        const int64_t row = int64_t(y) - v.y;
        uint16_t* line = s->row(y) + v.x; // column 0 of the picture, which may lie left of the surface
        const Span* span = e.spans.data() + e.rowStart[size_t(row)];
        const Span* const end = e.spans.data() + e.rowStart[size_t(row) + 1];
        for (; span != end; ++span) {
            int64_t from = span->col, to = int64_t(span->col) + span->len;
            if (!whole) {
                from = std::max(from, firstCol);
                to = std::min(to, endCol);
                if (from >= to) continue;
            }
            copySpan(line + from, e.pixels.data() + span->offset + (from - span->col), int(to - from));
        }
    }
}

void erase(Cache& c, std::unordered_map<const uint8_t*, Entry>::iterator it) {
    c.bytes -= it->second.bytes();
    c.order.erase(it->second.place);
    c.entries.erase(it);
}

void evictOver(Cache& c, size_t budget, const uint8_t* keep) {
    while (c.bytes > budget && !c.order.empty() && c.order.back() != keep) erase(c, c.entries.find(c.order.back()));
}

} // namespace

bool drawPreparedRle(OgSurface* s, const PictureView& v, const IRect& vis, const uint16_t* palette,
                     uint64_t paletteGeneration) {
    if (int64_t(v.width) * v.height > kPreparedRleMaxArea) return false;
    Cache& c = cache();
    std::lock_guard<std::mutex> g(c.lock);
    if (!c.enabled) return false;
    auto [it, fresh] = c.entries.try_emplace(v.data);
    Entry& e = it->second;
    if (fresh) {
        c.order.push_front(v.data);
        e.place = c.order.begin();
    } else {
        c.order.splice(c.order.begin(), c.order, e.place);
        c.bytes -= e.bytes();
    }
    bool drawn = false;
    if (fresh || !e.sameAs(v)) {
        // First sighting of these codes here: remembered, and drawn by the caller.
        e.codes.assign(v.data, v.data + v.bytes);
        e.width = v.width;
        e.height = v.height;
        e.flags = v.flags;
        e.built = false;
        e.rowStart = {};
        e.spans = {};
        e.pixels = {};
    } else {
        if (!e.built || e.generation != paletteGeneration) {
            build(e, v, palette);
            e.generation = paletteGeneration;
            ++c.builds;
        }
        draw(e, s, v, vis);
        ++c.draws;
        drawn = true;
    }
    c.bytes += e.bytes();
    evictOver(c, kPreparedRleBudget, v.data);
    return drawn;
}

void forgetPreparedRle(const void* block) {
    Cache& c = cache();
    std::lock_guard<std::mutex> g(c.lock);
    auto it = c.entries.find(static_cast<const uint8_t*>(block));
    if (it != c.entries.end()) erase(c, it);
}

void forgetPreparedRleWithin(const void* start, size_t size) {
    Cache& c = cache();
    std::lock_guard<std::mutex> g(c.lock);
    const uintptr_t from = reinterpret_cast<uintptr_t>(start);
    for (auto it = c.entries.begin(); it != c.entries.end();) {
        auto next = std::next(it);
        if (reinterpret_cast<uintptr_t>(it->first) - from < size) erase(c, it);
        it = next;
    }
}

PreparedRleStats preparedRleStats() {
    Cache& c = cache();
    std::lock_guard<std::mutex> g(c.lock);
    return PreparedRleStats{c.entries.size(), c.bytes, c.draws, c.builds};
}

void setPreparedRleEnabled(bool on) {
    Cache& c = cache();
    std::lock_guard<std::mutex> g(c.lock);
    c.enabled = on;
    if (!on) {
        c.entries.clear();
        c.order.clear();
        c.bytes = 0;
    }
}

} // namespace og
