// A TrueType face at one pixel size through FreeType: hinted glyphs with 8-bit anti-aliased
// coverage, for the bitmap fonts of the game and for text painted into generated pictures.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tg/canvas.h"

namespace tg {

struct GlyphImage {
    int advance = 0;  // pixels to the next glyph's origin
    int left = 0;     // bitmap's left edge from the origin
    int top = 0;      // bitmap's top row above the baseline (positive upwards)
    int width = 0, height = 0;
    std::vector<uint8_t> coverage; // width x height, rows top first, 0..255
};

class FontFace {
public:
    enum class Hinting { Normal, Light, None };

    // Null (with the reason in error) when the file cannot be read or the size is refused.
    static std::unique_ptr<FontFace> open(const std::string& path, int pixelSize, std::string* error = nullptr,
                                          Hinting hinting = Hinting::Normal);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    int ascent() const;     // pixels above the baseline
    int descent() const;    // pixels below it
    int lineHeight() const; // ascent + descent
    bool hasGlyph(uint32_t codePoint) const;
    // False when the face has no glyph for the code point or FreeType fails on it.
    bool render(uint32_t codePoint, GlyphImage& out) const;

    // UTF-8 text: its advance width, and drawing with the line's top at y (the baseline at y + ascent).
    // Returns the advance drawn. Line feeds are not interpreted.
    int textWidth(std::string_view utf8) const;
    int drawText(Canvas& canvas, int x, int y, std::string_view utf8, Rgba colour) const;
    int drawTextCentred(Canvas& canvas, int centreX, int y, std::string_view utf8, Rgba colour) const;

private:
    struct Impl;
    explicit FontFace(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace tg
