// 256-colour palettes for the 8-bit pictures: a median-cut quantiser over one or more canvases
// (pictures that share a palette file are quantised together), mapping onto a palette and the
// palette file (256 entries of red, green, blue, 0).
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "tg/canvas.h"

namespace tg {

struct Palette {
    std::array<Rgba, 256> colours{}; // alpha unused
};

struct IndexedImage {
    int width = 0, height = 0;
    std::vector<uint8_t> indices; // rows top first, width bytes each
    int transparentIndex = -1;    // -1: every pixel is opaque
};

struct QuantizeOptions {
    int colours = 256;         // entries the palette may use, the transparent one included
    int transparentIndex = -1; // entry of pixels whose alpha is below 128; -1 treats every pixel as opaque
    // The scenes find their transparent entry as the first pure white one: the transparent entry is
    // then white and no other entry is.
    bool transparentWhite = false;
    bool dither = false; // Floyd-Steinberg error diffusion while mapping
};

Palette makePalette(const std::vector<const Canvas*>& pictures, const QuantizeOptions& options);
IndexedImage mapToPalette(const Canvas& picture, const Palette& palette, const QuantizeOptions& options);
// makePalette and mapToPalette for a picture with a palette of its own.
IndexedImage quantize(const Canvas& picture, const QuantizeOptions& options, Palette* palette);

std::vector<uint8_t> paletteFile(const Palette& palette);

} // namespace tg
