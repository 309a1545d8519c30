#include "tg/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>

#include "tg/cp1252.h"

namespace tg {

struct FontFace::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FT_Int32 loadFlags = FT_LOAD_DEFAULT;
    FT_Render_Mode renderMode = FT_RENDER_MODE_NORMAL;
    int ascent = 0, descent = 0;
    mutable std::map<uint32_t, GlyphImage> cache; // glyphs drawn into canvases

    ~Impl() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

FontFace::FontFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::open(const std::string& path, int pixelSize, std::string* error,
                                         Hinting hinting) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::unique_ptr<FontFace>();
    };
    if (pixelSize < 1 || pixelSize > 512) return fail("pixel size must be 1 to 512");
    auto impl = std::make_unique<Impl>();
    if (FT_Init_FreeType(&impl->library) != 0) return fail("FreeType did not start");
    if (FT_New_Face(impl->library, path.c_str(), 0, &impl->face) != 0) return fail("cannot read font " + path);
    if (!FT_IS_SCALABLE(impl->face)) return fail(path + " is not a scalable font");
    if (FT_Set_Pixel_Sizes(impl->face, 0, FT_UInt(pixelSize)) != 0) return fail("size refused by " + path);
    switch (hinting) {
    case Hinting::Normal:
        impl->loadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL;
        break;
    case Hinting::Light:
        impl->loadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT;
        impl->renderMode = FT_RENDER_MODE_LIGHT;
        break;
    case Hinting::None:
        impl->loadFlags = FT_LOAD_NO_HINTING;
        break;
    }
    const FT_Size_Metrics& m = impl->face->size->metrics;
    impl->ascent = int((m.ascender + 63) >> 6);
    impl->descent = int((-m.descender + 63) >> 6);
    return std::unique_ptr<FontFace>(new FontFace(std::move(impl)));
}

int FontFace::ascent() const { return impl_->ascent; }
int FontFace::descent() const { return impl_->descent; }
int FontFace::lineHeight() const { return impl_->ascent + impl_->descent; }

bool FontFace::hasGlyph(uint32_t codePoint) const { return FT_Get_Char_Index(impl_->face, codePoint) != 0; }

bool FontFace::render(uint32_t codePoint, GlyphImage& out) const {
    out = GlyphImage{};
    const FT_UInt index = FT_Get_Char_Index(impl_->face, codePoint);
    if (index == 0) return false;
    if (FT_Load_Glyph(impl_->face, index, impl_->loadFlags) != 0) return false;
    FT_GlyphSlot slot = impl_->face->glyph;
    if (FT_Render_Glyph(slot, impl_->renderMode) != 0) return false;
    const FT_Bitmap& bm = slot->bitmap;
    out.advance = int((slot->advance.x + 32) >> 6);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.rows > 0) return false;
    out.width = int(bm.width);
    out.height = int(bm.rows);
    out.coverage.resize(size_t(bm.width) * bm.rows);
    // A negative pitch means the buffer starts with the bottom row.
    const unsigned char* first = bm.pitch >= 0 ? bm.buffer : bm.buffer - bm.pitch * int(bm.rows - 1);
    for (unsigned r = 0; r < bm.rows; ++r) {
        const unsigned char* src = first + ptrdiff_t(r) * bm.pitch;
        const unsigned grays = bm.num_grays > 1 ? unsigned(bm.num_grays - 1) : 255u;
        for (unsigned c = 0; c < bm.width; ++c)
            out.coverage[size_t(r) * bm.width + c] = uint8_t(grays == 255 ? src[c] : src[c] * 255u / grays);
    }
    return true;
}

int FontFace::textWidth(std::string_view utf8) const {
    int width = 0;
    size_t pos = 0;
    uint32_t cp = 0;
    while (pos < utf8.size()) {
        if (!nextCodePoint(utf8, pos, cp)) {
            ++pos;
            continue;
        }
        auto it = impl_->cache.find(cp);
        if (it == impl_->cache.end()) {
            GlyphImage g;
            render(cp, g);
            it = impl_->cache.emplace(cp, std::move(g)).first;
        }
        width += it->second.advance;
    }
    return width;
}

int FontFace::drawText(Canvas& canvas, int x, int y, std::string_view utf8, Rgba colour) const {
    const int startX = x;
    size_t pos = 0;
    uint32_t cp = 0;
    while (pos < utf8.size()) {
        if (!nextCodePoint(utf8, pos, cp)) {
            ++pos;
            continue;
        }
        auto it = impl_->cache.find(cp);
        if (it == impl_->cache.end()) {
            GlyphImage g;
            render(cp, g);
            it = impl_->cache.emplace(cp, std::move(g)).first;
        }
        const GlyphImage& g = it->second;
        const int gx = x + g.left, gy = y + impl_->ascent - g.top;
        for (int r = 0; r < g.height; ++r)
            for (int c = 0; c < g.width; ++c) {
                const uint8_t k = g.coverage[size_t(r) * size_t(g.width) + size_t(c)];
                if (k) canvas.blendPixel(gx + c, gy + r, colour, float(k) / 255.0f);
            }
        x += g.advance;
    }
    return x - startX;
}

int FontFace::drawTextCentred(Canvas& canvas, int centreX, int y, std::string_view utf8, Rgba colour) const {
    return drawText(canvas, centreX - textWidth(utf8) / 2, y, utf8, colour);
}

} // namespace tg
