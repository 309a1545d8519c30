// Bitmap fonts (.eft) for the game: the 256 Windows-1252 code points rasterised from a TrueType
// face, hinted, with 8-bit coverage. Control codes and the five unassigned bytes are empty.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tg/font_face.h"

namespace tg {

struct FontBuildOptions {
    int spacing = 0; // extra pixels after every printable glyph
    int leading = 0; // extra rows at the bottom of the line
    FontFace::Hinting hinting = FontFace::Hinting::Normal;
};

struct FontBuildReport {
    int lineHeight = 0, ascent = 0, maxAdvance = 0;
    std::vector<uint32_t> missing; // printable code points that the face lacks (left empty)
};

// The byte is a control code or unassigned in 1252 and gets an empty glyph.
bool isEmpty1252(uint8_t byte);

// The line is the tightest box that holds every glyph (the highest top to the lowest bottom, so
// accented capitals and descenders fit), plus the leading; the face's own ascender and descender
// carry rounding slack of up to two pixels at these sizes, which would put text off centre in
// buttons.
bool buildFont(const std::string& ttf, int pixelSize, const FontBuildOptions& options, std::vector<uint8_t>& out,
               FontBuildReport* report = nullptr, std::string* error = nullptr);

} // namespace tg
