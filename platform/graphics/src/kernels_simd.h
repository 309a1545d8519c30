// Bodies of the vector kernels over 16-bit lanes, written once for a vector type V and
// instantiated by kernels_sse2.cpp (128-bit) and kernels_avx2.cpp (256-bit). Everything here has
// internal linkage: the AVX2 instantiation must never be shared with code that runs without AVX2.
#pragma once
#include <immintrin.h>

#include <cstdint>

#include "kernels_simd_decl.h"

namespace {

struct V128 {
    using T = __m128i;
    static constexpr int kLanes = 8;
    static T load(const uint16_t* p) { return _mm_loadu_si128(reinterpret_cast<const T*>(p)); }
    static void store(uint16_t* p, T v) { _mm_storeu_si128(reinterpret_cast<T*>(p), v); }
    static void storeAligned(uint16_t* p, T v) { _mm_store_si128(reinterpret_cast<T*>(p), v); }
    static T set1(uint32_t v) { return _mm_set1_epi16(static_cast<short>(v)); }
    static T add(T a, T b) { return _mm_add_epi16(a, b); }
    static T mullo(T a, T b) { return _mm_mullo_epi16(a, b); }
    static T mulhi(T a, T b) { return _mm_mulhi_epu16(a, b); }
    template <int n> static T srli(T a) { return _mm_srli_epi16(a, n); }
    template <int n> static T slli(T a) { return _mm_slli_epi16(a, n); }
    static T band(T a, T b) { return _mm_and_si128(a, b); }
    static T bor(T a, T b) { return _mm_or_si128(a, b); }
    static T andnot(T a, T b) { return _mm_andnot_si128(a, b); } // ~a & b
    static T cmpeq(T a, T b) { return _mm_cmpeq_epi16(a, b); }
    static T sub(T a, T b) { return _mm_sub_epi16(a, b); }
    static T cmpgt(T a, T b) { return _mm_cmpgt_epi16(a, b); }
    static T iota() { return _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7); }
    // kLanes coverage bytes as 16-bit lanes
    static T widenBytes(const uint8_t* p) {
        return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
    }
    static constexpr bool kRoundingMultiply = false; // pmulhrsw came after SSE2
    static T mulhrs(T a, T) { return a; }
    static T adds(T a, T) { return a; }
};

#ifdef __AVX2__
struct V256 {
    using T = __m256i;
    static constexpr int kLanes = 16;
    static T load(const uint16_t* p) { return _mm256_loadu_si256(reinterpret_cast<const T*>(p)); }
    static void store(uint16_t* p, T v) { _mm256_storeu_si256(reinterpret_cast<T*>(p), v); }
    static void storeAligned(uint16_t* p, T v) { _mm256_store_si256(reinterpret_cast<T*>(p), v); }
    static T set1(uint32_t v) { return _mm256_set1_epi16(static_cast<short>(v)); }
    static T add(T a, T b) { return _mm256_add_epi16(a, b); }
    static T mullo(T a, T b) { return _mm256_mullo_epi16(a, b); }
    static T mulhi(T a, T b) { return _mm256_mulhi_epu16(a, b); }
    template <int n> static T srli(T a) { return _mm256_srli_epi16(a, n); }
    template <int n> static T slli(T a) { return _mm256_slli_epi16(a, n); }
    static T band(T a, T b) { return _mm256_and_si256(a, b); }
    static T bor(T a, T b) { return _mm256_or_si256(a, b); }
    static T andnot(T a, T b) { return _mm256_andnot_si256(a, b); }
    static T cmpeq(T a, T b) { return _mm256_cmpeq_epi16(a, b); }
    static T sub(T a, T b) { return _mm256_sub_epi16(a, b); }
    static T cmpgt(T a, T b) { return _mm256_cmpgt_epi16(a, b); }
    static T iota() { return _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15); }
    static T widenBytes(const uint8_t* p) {
        return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    }
    static constexpr bool kRoundingMultiply = true;
    // Two rows of 8 pixels (or coverage bytes) in one vector, for glyphs narrower than a vector.
    static T load2x8(const uint16_t* r0, const uint16_t* r1) {
        return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r0))),
                                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1)), 1);
    }
    static void store2x8(uint16_t* r0, uint16_t* r1, T v) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(r0), _mm256_castsi256_si128(v));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(r1), _mm256_extracti128_si256(v, 1));
    }
    static T widen2x8(const uint8_t* c0, const uint8_t* c1) {
        return _mm256_cvtepu8_epi16(_mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(c0)),
                                                       _mm_loadl_epi64(reinterpret_cast<const __m128i*>(c1))));
    }
    static T mulhrs(T a, T b) { return _mm256_mulhrs_epi16(a, b); }
    static T adds(T a, T b) { return _mm256_adds_epi16(a, b); }
};
#endif

// Scalar forms for the ends of a row; the same formulas as the reference kernels.
inline uint16_t tailBlend(uint16_t s, uint16_t d, uint32_t a) {
    auto ch = [a](uint32_t sc, uint32_t dc) { return (sc * a + dc * (255 - a) + 127) / 255; };
    return static_cast<uint16_t>(ch(s >> 11, d >> 11) << 11 | ch((s >> 5) & 63, (d >> 5) & 63) << 5 |
                                 ch(s & 31, d & 31));
}
inline uint16_t tailShade(uint16_t p, int mode) {
    uint16_t half = (p >> 1) & 0x7BEF, quarter = (p >> 2) & 0x39E7;
    if (mode == 1) return quarter;
    if (mode == 2) return static_cast<uint16_t>(half + quarter + ((p & (p >> 1)) & 0x0821));
    return half;
}

template <class V> void fillBody(uint16_t* d, int n, uint16_t colour) {
    int i = 0;
    // Reach the vector alignment first: aligned stores are what makes a fill cheaper than a copy.
    while (i < n && (reinterpret_cast<uintptr_t>(d + i) & (sizeof(typename V::T) - 1)) != 0) d[i++] = colour;
    const typename V::T v = V::set1(colour);
    constexpr int L = V::kLanes;
    for (; i + 4 * L <= n; i += 4 * L) {
        V::storeAligned(d + i, v);
        V::storeAligned(d + i + L, v);
        V::storeAligned(d + i + 2 * L, v);
        V::storeAligned(d + i + 3 * L, v);
    }
    for (; i + L <= n; i += L) V::storeAligned(d + i, v);
    for (; i < n; ++i) d[i] = colour;
}

// A short run of one colour, as a few stores that may overlap but never pass the run's end: runs
// of RLE pictures are mostly a few vectors long, so a loop per pixel or per vector would cost a
// mispredicted branch each.
template <class V> inline void fillRun(uint16_t* d, int n, uint16_t c) {
    constexpr int L = V::kLanes;
    if (n >= L) {
        const typename V::T v = V::set1(c);
        int j = 0;
        for (; j + 4 * L < n; j += 4 * L) {
            V::store(d + j, v);
            V::store(d + j + L, v);
            V::store(d + j + 2 * L, v);
            V::store(d + j + 3 * L, v);
        }
        // The last one to four vectors, overlapping where the run is shorter; none may start past
        // the last whole vector, or it would write beyond the run.
        const int last = n - L;
        V::store(d + (j < last ? j : last), v);
        V::store(d + (j + L < last ? j + L : last), v);
        V::store(d + (j + 2 * L < last ? j + 2 * L : last), v);
        V::store(d + last, v);
        return;
    }
    const uint64_t q = c * 0x0001000100010001ull;
    if (L > 8 && n >= 8) {
        const __m128i v = _mm_set1_epi64x(static_cast<long long>(q));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 8), v);
    } else if (n >= 4) {
        __builtin_memcpy(d, &q, 8);
        __builtin_memcpy(d + n - 4, &q, 8);
    } else if (n >= 2) {
        __builtin_memcpy(d, &q, 4);
        __builtin_memcpy(d + n - 2, &q, 4);
    } else if (n == 1) {
        d[0] = c;
    }
}

// The stream as rleRef walks it; the job's fields are copied to locals so that the stores into the
// surface do not force them to be read again. Pictures cut by the clip on the left or right (kCut)
// have each run and literal cut to the drawn columns; the whole-row walk is kept apart, as the
// extra bounds would slow it down.
template <class V, bool kCut> void rleWalk(const og::RleJob& job) {
    const uint8_t* const p = job.codes;
    const size_t n = job.size;
    const int64_t w = job.width, firstRow = job.firstRow, endRow = job.endRow;
    const int64_t firstCol = kCut ? job.firstCol : 0, endCol = job.endCol;
    const uint16_t* const pal = job.palette;
    const bool keyed = job.keyed;
    const uint8_t key = job.key;
    size_t i = 0;
    int64_t row = 0, col = 0;
    uint16_t* dst = nullptr; // the first drawn column of the current row, while it is drawn
    auto enter = [&] {
        dst = row >= firstRow ? job.surface + (job.bottomY - row) * job.pitch + (job.x + firstCol) : nullptr;
    };
    enter();
    while (i + 2 <= n) {
        const uint32_t a = p[i], b = p[i + 1];
        i += 2;
        if (a != 0) {
            if constexpr (kCut) {
                const int64_t from = col > firstCol ? col : firstCol, to = col + a < endCol ? col + a : endCol;
                if (dst && from < to && !(keyed && b == key)) fillRun<V>(dst + (from - firstCol), int(to - from), pal[b]);
            } else {
                if (dst && col < w && !(keyed && b == key)) fillRun<V>(dst + col, int(a < w - col ? a : w - col), pal[b]);
            }
            col += a;
        } else if (b == 0) {
            if (++row >= endRow) return;
            col = 0;
            enter();
        } else if (b == 1) {
            return;
        } else if (b == 2) {
            if (i + 2 > n) return;
            const uint32_t dx = p[i], dy = p[i + 1];
            i += 2;
            if (dy != 0) {
                row += dy;
                if (row >= endRow) return;
                col = dx;
                enter();
            } else {
                col += dx;
            }
        } else {
            const size_t have = b < n - i ? b : n - i;
            const int64_t from = col > firstCol ? col : firstCol;
            const int64_t end = kCut ? endCol : w;
            const int64_t to = col + int64_t(have) < end ? col + int64_t(have) : end;
            if (dst) {
                for (int64_t c = from; c < to; ++c) {
                    const uint8_t v = p[i + size_t(c - col)];
                    if (!(keyed && v == key)) dst[c - firstCol] = pal[v];
                }
            }
            if (have < b) return;
            col += b;
            i += b;
            i += i & 1;
        }
    }
}

template <class V> void rleBody(const og::RleJob& job) {
    if (job.firstCol == 0 && job.endCol == job.width)
        rleWalk<V, false>(job);
    else
        rleWalk<V, true>(job);
}

// Blending at a fixed level a. The formula's result per channel is d + round((c - d) * a / 255)
// (no ties: 255 is odd). With a rounding multiply this is one pmulhrsw by K = round(a * 32768 / 255):
// K is off by at most 1/2, which moves (c - d) * K / 32768 by at most 63 / 65536, less than the
// 1/510 by which (c - d) * a / 255 always misses a half. The channels' changes are then added to
// the pixel in place; no channel leaves its range, so nothing carries into its neighbour.
// Without that multiply (SSE2): x = c*a + 127 + d*(255-a) stays below 2^15, and floor(x / 255)
// equals (x * 0x8081) >> 23 for every 16-bit x, so one high multiply divides.
template <class V> void blendFillBody(uint16_t* d, int n, uint16_t colour, uint32_t a) {
    using T = typename V::T;
    constexpr int L = V::kLanes;
    const T m63 = V::set1(63), m31 = V::set1(31);
    int i = 0;
    if (a == 0) return;
    if constexpr (V::kRoundingMultiply) {
        if (a >= 255) {
            fillBody<V>(d, n, colour);
            return;
        }
        const T k = V::set1((a * 32768 + 127) / 255);
        const T cr = V::set1(colour >> 11), cg = V::set1((colour >> 5) & 63), cb = V::set1(colour & 31);
        auto one = [&](T p) {
            const T tr = V::mulhrs(V::sub(cr, V::template srli<11>(p)), k);
            const T tg = V::mulhrs(V::sub(cg, V::band(V::template srli<5>(p), m63)), k);
            const T tb = V::mulhrs(V::sub(cb, V::band(p, m31)), k);
            return V::add(V::add(p, tb), V::add(V::template slli<11>(tr), V::template slli<5>(tg)));
        };
        for (; i + 2 * L <= n; i += 2 * L) {
            const T p0 = V::load(d + i), p1 = V::load(d + i + L);
            V::store(d + i, one(p0));
            V::store(d + i + L, one(p1));
        }
        for (; i + L <= n; i += L) V::store(d + i, one(V::load(d + i)));
    } else {
        const T ia = V::set1(255 - a);
        const T sr = V::set1((colour >> 11) * a + 127);
        const T sg = V::set1(((colour >> 5) & 63) * a + 127);
        const T sb = V::set1((colour & 31) * a + 127);
        const T magic = V::set1(0x8081);
        const T maskR = V::set1(0xF800), maskG = V::set1(0x07E0);
        auto one = [&](T p) {
            T r = V::mulhi(V::add(V::mullo(V::template srli<11>(p), ia), sr), magic);
            T g = V::mulhi(V::add(V::mullo(V::band(V::template srli<5>(p), m63), ia), sg), magic);
            T b = V::mulhi(V::add(V::mullo(V::band(p, m31), ia), sb), magic);
            // Each product holds the quotient in bits 7 and up; move it to its channel's place.
            r = V::band(V::template slli<4>(r), maskR);
            g = V::band(V::template srli<2>(g), maskG);
            b = V::template srli<7>(b);
            return V::bor(V::bor(r, g), b);
        };
        for (; i + L <= n; i += L) V::store(d + i, one(V::load(d + i)));
    }
    for (; i < n; ++i) d[i] = tailBlend(colour, d[i], a);
}

// Glyph coverage over a rectangle; lanes past the width get coverage 0, which the formula turns
// into the pixel itself. With slack, rows may be read 15 bytes and written (unchanged) 15 pixels
// past the width, so every row is whole vectors; without it the ends go pixel by pixel.
template <class V>
void coverageBody(uint16_t* d, int pitch, const uint8_t* cov, int covPitch, int w, int h, uint16_t colour,
                  uint32_t level, bool slack) {
    using T = typename V::T;
    constexpr int L = V::kLanes;
    const T m63 = V::set1(63), m31 = V::set1(31), magic = V::set1(0x8081), c127 = V::set1(127);
    const T cr = V::set1(colour >> 11), cg = V::set1((colour >> 5) & 63), cb = V::set1(colour & 31);
    const T lv = V::set1(level), lanes = V::iota();
    // floor(x / 255) for 0 <= x < 2^16
    auto div255 = [&](T x) { return V::template srli<7>(V::mulhi(x, magic)); };
    auto one = [&](T p, T a) {
        if (level != 255) a = div255(V::add(V::mullo(a, lv), c127));
        if constexpr (V::kRoundingMultiply) {
            // K = round(a * 32768 / 255) = 128a + round(128a / 255), saturated at 32767 for a = 255
            // (still exact there, as |c - d| < 64).
            const T a128 = V::template slli<7>(a);
            const T k = V::adds(a128, div255(V::add(a128, c127)));
            const T tr = V::mulhrs(V::sub(cr, V::template srli<11>(p)), k);
            const T tg = V::mulhrs(V::sub(cg, V::band(V::template srli<5>(p), m63)), k);
            const T tb = V::mulhrs(V::sub(cb, V::band(p, m31)), k);
            return V::add(V::add(p, tb), V::add(V::template slli<11>(tr), V::template slli<5>(tg)));
        } else {
            // d + floor(((c - d) * a + 127) / 255), kept positive by 64 * 255 before dividing
            const T bias = V::set1(127 + 64 * 255);
            auto delta = [&](T c, T dc) { return div255(V::add(V::mullo(V::sub(c, dc), a), bias)); };
            const T qr = delta(cr, V::template srli<11>(p));
            const T qg = delta(cg, V::band(V::template srli<5>(p), m63));
            const T qb = delta(cb, V::band(p, m31));
            // minus the 64 of every channel: 64 * (2^11 + 2^5 + 1) = 2112 modulo 2^16
            const T sum = V::add(V::add(V::template slli<11>(qr), V::template slli<5>(qg)), V::sub(qb, V::set1(2112)));
            return V::add(p, sum);
        }
    };
    int y = 0;
    if constexpr (L == 16) {
        // Most glyphs are at most 8 pixels wide: two rows share a vector.
        if (slack && w <= 8) {
            const T rowMask = V::cmpgt(V::set1(uint32_t(w)), V::band(lanes, V::set1(7)));
            for (; y + 1 < h; y += 2) {
                uint16_t* r0 = d + static_cast<ptrdiff_t>(y) * pitch;
                uint16_t* r1 = r0 + pitch;
                const uint8_t* c0 = cov + static_cast<ptrdiff_t>(y) * covPitch;
                const T a = V::band(V::widen2x8(c0, c0 + covPitch), rowMask);
                V::store2x8(r0, r1, one(V::load2x8(r0, r1), a));
            }
        }
    }
    for (; y < h; ++y) {
        uint16_t* row = d + static_cast<ptrdiff_t>(y) * pitch;
        const uint8_t* c = cov + static_cast<ptrdiff_t>(y) * covPitch;
        int x = 0;
        const int whole = slack ? w : w - w % L;
        for (; x < whole; x += L) {
            T a = V::widenBytes(c + x);
            if (w - x < L) a = V::band(a, V::cmpgt(V::set1(uint32_t(w - x)), lanes));
            V::store(row + x, one(V::load(row + x), a));
        }
        for (; x < w; ++x) {
            uint32_t a = c[x];
            if (level != 255) a = (a * level + 127) / 255;
            if (a != 0) row[x] = tailBlend(colour, row[x], a);
        }
    }
}

template <class V> void shadeBody(uint16_t* d, int n, int mode) {
    using T = typename V::T;
    const T mHalf = V::set1(0x7BEF), mQuarter = V::set1(0x39E7), mLow = V::set1(0x0821);
    constexpr int L = V::kLanes;
    int i = 0;
    for (; i + L <= n; i += L) {
        T p = V::load(d + i);
        T half = V::band(V::template srli<1>(p), mHalf);
        T quarter = V::band(V::template srli<2>(p), mQuarter);
        T out = half;
        if (mode == 1) {
            out = quarter;
        } else if (mode == 2) {
            // three quarters rounded down: c/2 + c/4, plus one where the low two bits are both set
            T fix = V::band(V::band(p, V::template srli<1>(p)), mLow);
            out = V::add(V::add(half, quarter), fix);
        }
        V::store(d + i, out);
    }
    for (; i < n; ++i) d[i] = tailShade(d[i], mode);
}

template <class V> void copyKeyedBody(uint16_t* d, const uint16_t* s, int n, uint16_t key) {
    using T = typename V::T;
    const T k = V::set1(key);
    constexpr int L = V::kLanes;
    int i = 0;
    for (; i + L <= n; i += L) {
        T sv = V::load(s + i);
        T keep = V::cmpeq(sv, k);
        V::store(d + i, V::bor(V::band(keep, V::load(d + i)), V::andnot(keep, sv)));
    }
    for (; i < n; ++i)
        if (s[i] != key) d[i] = s[i];
}

} // namespace
