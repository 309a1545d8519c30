// Row kernels of the drawing routines: each has a plain reference and may have a faster variant
// that must give the same pixels. The drawing code goes through the active table.
#pragma once
#include <cstdint>
#include <vector>

#include "kernels_simd_decl.h"

namespace og {

// One 5-6-5 channel blend: (s*a + d*(255-a) + 127) / 255, a from 0 to 255.
inline uint32_t blendChannel(uint32_t s, uint32_t d, uint32_t a) { return (s * a + d * (255 - a) + 127) / 255; }

// Source over destination at level a (0..255), per 5-6-5 channel.
inline uint16_t blend565(uint16_t src, uint16_t dst, uint32_t a) {
    uint32_t r = blendChannel(src >> 11, dst >> 11, a);
    uint32_t g = blendChannel((src >> 5) & 63, (dst >> 5) & 63, a);
    uint32_t b = blendChannel(src & 31, dst & 31, a);
    return static_cast<uint16_t>(r << 11 | g << 5 | b);
}

// Darkening: mode 1 keeps a quarter, 2 three quarters, anything else a half (each channel rounded down).
inline uint16_t shade565(uint16_t p, int mode) {
    uint32_t c[3] = {uint32_t(p >> 11), uint32_t((p >> 5) & 63), uint32_t(p & 31)};
    for (uint32_t& v : c) v = mode == 1 ? v / 4 : mode == 2 ? v * 3 / 4 : v / 2;
    return static_cast<uint16_t>(c[0] << 11 | c[1] << 5 | c[2]);
}

// Coverage scaled by the alpha level, as text drawn under ogSetAlpha uses it.
inline uint32_t scaleCoverage(uint32_t coverage, uint32_t level) { return (coverage * level + 127) / 255; }

struct Kernels {
    const char* name;
    void (*fill)(uint16_t* d, int n, uint16_t colour);
    // level 0..255 (callers skip 0 and use fill for 255, but every level gives the formula's result)
    void (*blendFill)(uint16_t* d, int n, uint16_t colour, uint32_t level);
    void (*shade)(uint16_t* d, int n, int mode);
    // 5-6-5 source pixels, those equal to key left out
    void (*copyKeyed)(uint16_t* d, const uint16_t* s, int n, uint16_t key);
    // Glyph coverage over a w x h rectangle (0 skipped, 255 written, the rest blended), each byte
    // scaled by level first. With slack the caller has room for 15 more bytes after every coverage
    // row and 15 more pixels after every destination row, which may be read and rewritten unchanged.
    void (*coverage)(uint16_t* d, int pitch, const uint8_t* cov, int covPitch, int w, int h, uint16_t colour,
                     uint32_t level, bool slack);
    void (*rle)(const RleJob& job);
};

const Kernels& referenceKernels();
// The fastest table this processor runs (AVX2, SSE2 or a plain one).
const Kernels& fastKernels();
// Every fast table this processor can run, for tests that hold each against the reference.
std::vector<const Kernels*> runnableKernels();
// The table drawing uses now: the fastest unless a test chose another.
const Kernels& kernels();
// A test's choice of table; null goes back to the fastest.
void overrideKernels(const Kernels* k);

} // namespace og
