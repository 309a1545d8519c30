// Clipping, lines, fills, pixels, shading and alpha, read back from a memory surface.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "helpers.h"
#include "internal.h"
#include "kernels.h"

using ogtest::Rng;
using ogtest::Screen;
using Rows = std::vector<std::string>;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint16_t kWhite565 = 0xFFFF;

// The extent of what differs from the clear colour, or an empty rectangle.
og::IRect changed(const Screen& sc, uint16_t bg = 0) {
    // The first differing pixel turns the empty rectangle into a 1 x 1 one, and later pixels
    // stretch it. This is an extent, not proof of a solid area: two pixels at 0, 0 and 9, 9 give
    // {0, 0, 9, 9}. A pixel drawn in the background colour goes unnoticed.
    og::IRect r;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            if (sc.at(x, y) != bg)
                r = r.empty() ? og::IRect{x, y, x, y}
                              : og::IRect{std::min(r.x1, x), std::min(r.y1, y), std::max(r.x2, x), std::max(r.y2, y)};
    return r;
}

TEST(Clip, PushReplacesRowsNestAndPopsRestore) {
    Screen sc;
    ogSetClip(sc.s, 0, 0, 100, 100);
    ogPushClip(sc.s, 200, 210, 300, 310); // replaces, does not intersect with the first
    ogFillRect(sc.s, kWhite, 0, 0, 1023, 767);
    EXPECT_EQ(changed(sc), (og::IRect{200, 210, 300, 310}));

    ogPushClipRows(sc.s, 250, 400); // keeps columns 200..300, rows 250..310
    ogPushClipRows(sc.s, 0, 260);   // nested: rows 250..260
    ogFillRect(sc.s, 0x00FF00, 0, 0, 1023, 767);
    // Both sides are booleans: a row must be green exactly when it lies in 250..260. Rows 249 and
    // 261 still hold the white of the first fill, which is not green either.
    for (int y : {249, 250, 260, 261}) EXPECT_EQ(sc.at(250, y) == ogRgbTo565(0x00FF00), y >= 250 && y <= 260) << y;

    ogPopClipRows(sc.s); // rows 250..310 again
    // Starting at row 300 keeps the green rows 250..260 intact for the last check of this test.
    // Row 311 stays black because the clip under the popped rows ends at 310.
    ogFillRect(sc.s, 0x0000FF, 0, 300, 1023, 767);
    EXPECT_EQ(sc.at(200, 310), ogRgbTo565(0x0000FF));
    EXPECT_EQ(sc.at(200, 311), 0);
    ogPopClipRows(sc.s); // 200,210..300,310
    ogPopClip(sc.s);     // 0,0..100,100
    ogPopClip(sc.s);     // empty stack: nothing changes
    ogPopClipRows(sc.s);
    ogFillRect(sc.s, 0xFF0000, 0, 0, 1023, 767);
    EXPECT_EQ(sc.at(100, 100), ogRgbTo565(0xFF0000));
    EXPECT_EQ(sc.at(101, 100), 0);
    // Still green from the nested fill, so the red fill stopped at the restored clip 0,0..100,100
    // and the extra pops did not widen it.
    EXPECT_EQ(sc.at(250, 250), ogRgbTo565(0x00FF00));
}

TEST(Clip, IsIntersectedWithTheSurface) {
    Screen sc;
    ogSetClip(sc.s, -500, -500, 5000, 5000);
    // Both the clip and the fill reach past all four edges; the changed extent has to be exactly
    // the surface.
    ogFillRect(sc.s, kWhite, -10, -10, 2000, 2000);
    EXPECT_EQ(changed(sc), og::kScreen);
    Screen other;
    ogSetClip(other.s, 300, 300, 200, 200); // inverted: nothing may be drawn
    ogFillRect(other.s, kWhite, 0, 0, 1023, 767);
    ogLine(other.s, kWhite, 0xFFFFFFFF, 0, 0, 1023, 767);
    EXPECT_TRUE(changed(other).empty());
}

TEST(Clip, DrawsOutsideTheClipTouchNothing) {
    const ogtest::Bytes pic = ogtest::picture(ogtest::cmpRows({{1, 1}, {1, 1}}), 2, 2, OG_TYPE_CMP, 0, 5, 5);
    OgPicture* p = ogtest::block(pic);
    const ogtest::Bytes fontImage = ogtest::fontBytes({{'A', {4, 0, 0, {{255, 255}, {255, 255}}}}});
    OgFont* font = og::parseFont(fontImage.data(), fontImage.size());
    OgTextStyle style;
    ogInitTextStyle(font, &style);
    style.colour = 0xFFFF;
    // The draws are lambdas without captures, which convert to plain function pointers, so the
    // picture and the style have to come in as parameters even where a case ignores them.
    struct Case {
        const char* what;
        void (*draw)(OgSurface*, OgPicture*, OgTextStyle*);
    };
    const Case cases[] = {
        {"fill", [](OgSurface* s, OgPicture*, OgTextStyle*) { ogFillRect(s, kWhite, 0, 0, 99, 99); }},
        {"line", [](OgSurface* s, OgPicture*, OgTextStyle*) { ogLine(s, kWhite, 0xFFFFFFFF, 0, 0, 99, 60); }},
        {"dash", [](OgSurface* s, OgPicture*, OgTextStyle*) { ogLine(s, kWhite, 0xF0F0F0F0, 0, 99, 99, 0); }},
        {"pixel", [](OgSurface* s, OgPicture*, OgTextStyle*) { ogPutPixel(s, kWhite, 50, 50); }},
        {"shade", [](OgSurface* s, OgPicture*, OgTextStyle*) { ogShadeRect(s, 0, 0, 0, 99, 99); }},
        {"picture", [](OgSurface* s, OgPicture* p, OgTextStyle*) { ogDrawPicture(s, p); }},
        {"text", [](OgSurface* s, OgPicture*, OgTextStyle* t) { ogDrawText(s, t, "AAAA", 3, 3); }},
    };
    for (const Case& c : cases) {
        // The background is not black, so a draw that writes black or only alters what is there
        // can be seen too.
        Screen sc(0x1234);
        ogSetClip(sc.s, 100, 100, 200, 200);
        c.draw(sc.s, p, &style);
        EXPECT_TRUE(changed(sc, 0x1234).empty()) << c.what;
        // A draw that is clipped away must not mark anything dirty either, or the next present
        // would upload unchanged pixels.
        EXPECT_FALSE(og::hasDirty(sc.s)) << c.what;
        ogSetClip(sc.s, 0, 0, 1023, 767); // the same draw inside the clip does show
        c.draw(sc.s, p, &style);
        EXPECT_FALSE(changed(sc, 0x1234).empty()) << c.what;
    }
    // The style was set up from the font, so the font is freed only after the last draw that uses
    // the style.
    ogFree(p);
    ogFree(font);
}

// Pixel i of a line by the closed form the library documents.
std::vector<std::pair<int, int>> linePixels(int x1, int y1, int x2, int y2, uint32_t dash) {
    // u runs along the longer axis and v along the shorter one; with equal lengths x is the
    // longer. One pixel is produced for each step of u, both ends included. The tests use this as
    // the model that ogLine has to match.
    std::vector<std::pair<int, int>> out;
    const int64_t dx = x2 - x1, dy = y2 - y1;
    const bool xm = std::abs(dx) >= std::abs(dy);
    const int64_t du = std::abs(xm ? dx : dy), dv = std::abs(xm ? dy : dx);
    const int64_t su = (xm ? dx : dy) < 0 ? -1 : 1, sv = (xm ? dy : dx) < 0 ? -1 : 1;
    for (int64_t i = 0; i <= du; ++i) {
        // This rounds i * dv / du to the nearest integer, halves away from the start. For 0,0 to
        // 4,2 step 1 gives (4 + 4) / 8 = 1, so pixel 1,1. Going back from 4,2 the half again
        // rounds away from the start, so the two directions light different pixels. A single point
        // has du = 0 and skips the division.
        const int64_t q = du == 0 ? 0 : (2 * i * dv + du) / (2 * du);
        const int64_t u = (xm ? x1 : y1) + su * i, v = (xm ? y1 : x1) + sv * q;
        // The dash is read from its top bit down, starting at x1, y1, and repeats after 32 pixels:
        // 0xA0000000 lights pixels 0 and 2. The index advances over gaps as well.
        if ((dash >> (31 - (i & 31))) & 1) out.emplace_back(int(xm ? u : v), int(xm ? v : u));
    }
    return out;
}

TEST(Line, SmallBitmaps) {
    struct Case {
        int x1, y1, x2, y2;
        uint32_t dash;
        Rows expected; // 10 x 4 area at the origin
    };
    // The first two cases are one line drawn in both directions, with different pixels where the
    // rounding meets a half. The last one is steep: du = 3 and dv = 1 give columns 0, 0, 1, 1 for
    // rows 0 to 3. With dash 0x7FFFFFFF a single point falls on the one cleared bit and nothing is
    // drawn.
    const Case cases[] = {
        {0, 0, 4, 2, 0xFFFFFFFF, {"#.........", ".##.......", "...##.....", ".........."}},
        {4, 2, 0, 0, 0xFFFFFFFF, {"##........", "..##......", "....#.....", ".........."}},
        {0, 0, 9, 0, 0xCCCCCCCC, {"##..##..##", "..........", "..........", ".........."}},
        {9, 1, 0, 1, 0x80000000, {"..........", ".........#", "..........", ".........."}},
        {2, 0, 2, 3, 0xA0000000, {"..#.......", "..........", "..#.......", ".........."}},
        {0, 3, 3, 0, 0xFFFFFFFF, {"...#......", "..#.......", ".#........", "#........."}},
        {1, 1, 1, 1, 0xFFFFFFFF, {"..........", ".#........", "..........", ".........."}},
        {1, 1, 1, 1, 0x7FFFFFFF, {"..........", "..........", "..........", ".........."}},
        {0, 0, 1, 3, 0xFFFFFFFF, {"#.........", "#.........", ".#........", ".#........"}},
    };
    for (const Case& c : cases) {
        Screen sc;
        ogLine(sc.s, kWhite, c.dash, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(sc.area(0, 0, 10, 4), c.expected) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

TEST(Line, DashWrapsEvery32Pixels) {
    Screen sc;
    // Only the first and last bit are set, so pixels 0, 31, 32, 63 and 64 are lit; 70 pixels take
    // the pattern through two wraps.
    ogLine(sc.s, kWhite, 0x80000001, 0, 0, 69, 0);
    std::string row = sc.area(0, 0, 70, 1)[0];
    for (int x = 0; x < 70; ++x) EXPECT_EQ(row[x] == '#', x % 32 == 0 || x % 32 == 31) << x;
}

// Clipping must not move a line's start: a line entering the clip midway needs the same rounding
// and the same dash bit as if it had been drawn from its first pixel. Computing the clipped end
// anew and starting there would shift both.
TEST(Line, ClippedLinesAreTheUnclippedPixelsInsideTheClip) {
    Rng rng(99);
    // The ends range over -50..99, so lines start inside this clip, cross it or miss it. Every
    // third line is solid, the others have a random dash.
    const og::IRect clip{10, 12, 60, 41};
    for (int n = 0; n < 400; ++n) {
        const int x1 = int(rng.next() % 150) - 50, y1 = int(rng.next() % 150) - 50;
        const int x2 = int(rng.next() % 150) - 50, y2 = int(rng.next() % 150) - 50;
        const uint32_t dash = n % 3 == 0 ? 0xFFFFFFFF : rng.next();
        std::set<std::pair<int, int>> expected;
        for (auto [x, y] : linePixels(x1, y1, x2, y2, dash))
            if (x >= clip.x1 && x <= clip.x2 && y >= clip.y1 && y <= clip.y2) expected.insert({x, y});
        Screen sc;
        ogSetClip(sc.s, clip.x1, clip.y1, clip.x2, clip.y2);
        ogLine(sc.s, kWhite, dash, x1, y1, x2, y2);
        std::set<std::pair<int, int>> got;
        // The scan goes past the clip and past the largest coordinate, 99, so stray pixels outside
        // the clip are collected too and fail the comparison.
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x)
                if (sc.at(x, y)) got.insert({x, y});
        ASSERT_EQ(got, expected) << x1 << "," << y1 << " " << x2 << "," << y2 << " dash " << std::hex << dash;
    }
}

TEST(Line, HugeCoordinatesOnlyCostTheVisiblePart) {
    Screen sc;
    // Through the middle of the screen at a slope of 3/4, from far outside to far outside.
    const int x1 = -1999999488, y1 = -1499999616, x2 = 2000000512, y2 = 1500000384;
    // The line is 4,000,000,001 pixels long, so walking it from its first pixel would take far too
    // long; the start within the screen has to be computed.
    ogLine(sc.s, kWhite, 0xFFFFFFFF, x1, y1, x2, y2);
    // The screen's pixels of the line by the closed form, stepping only over the screen's columns.
    const int64_t du = int64_t(x2) - x1, dv = int64_t(y2) - y1;
    int count = 0;
    for (int x = 0; x < 1024; ++x) {
        // With i near 2e9 and dv = 3e9, 2 * i * dv is about 1.2e19, past the 64-bit signed limit
        // of about 9.2e18, hence the 128-bit type. Column 0 gives row 0, column 512 row 384 and
        // column 1023 row 767.
        const __int128 i = int64_t(x) - x1;
        const int64_t y = y1 + int64_t((2 * i * dv + du) / (2 * du));
        if (y >= 0 && y < 768) {
            EXPECT_EQ(sc.at(x, int(y)), kWhite565) << x;
            ++count;
        }
    }
    og::IRect r = changed(sc);
    int drawn = 0;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) drawn += sc.at(x, y) != 0;
    // The loop above proved only that the expected pixels are there; equal counts prove that there
    // are no others.
    EXPECT_EQ(drawn, count);
    EXPECT_FALSE(r.empty());
}

TEST(Primitives, FillPixelAndShade) {
    Screen sc;
    // Both corners are part of the fill: 3 columns by 2 rows.
    ogFillRect(sc.s, 0xFF8040, 10, 10, 12, 11);
    EXPECT_EQ(changed(sc), (og::IRect{10, 10, 12, 11}));
    EXPECT_EQ(sc.at(10, 10), ogRgbTo565(0xFF8040));
    ogFillRect(sc.s, kWhite, 30, 30, 20, 20); // corners in the wrong order: an empty rectangle
    EXPECT_EQ(changed(sc), (og::IRect{10, 10, 12, 11}));
    ogPutPixel(sc.s, 0x00FF00, 1023, 767);
    ogPutPixel(sc.s, 0x00FF00, 1024, 0);
    ogPutPixel(sc.s, 0x00FF00, -1, 5);
    EXPECT_EQ(sc.at(1023, 767), ogRgbTo565(0x00FF00));

    Rng rng(3);
    for (int mode : {0, 1, 2, 7}) {
        Screen sh;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) sh.set(x, y, uint16_t(rng.next()));
        // The copy holds 40 full rows of 1024 pixels, not just the 40 x 40 area, so that it is
        // indexed with the same row length as the surface.
        std::vector<uint16_t> before(sh.pixels(), sh.pixels() + 40 * 1024);
        ogShadeRect(sh.s, mode, 5, 6, 30, 20);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                const uint16_t b = before[size_t(y) * 1024 + x];
                const bool inside = x >= 5 && x <= 30 && y >= 6 && y <= 20;
                // Pixels outside the rectangle must be unchanged, those inside must match the
                // kernel function for that mode. Random input exercises many channel values.
                ASSERT_EQ(sh.at(x, y), inside ? og::shade565(b, mode) : b) << mode << " " << x << "," << y;
            }
    }
}

TEST(Primitives, AlphaBlendsFillsLinesAndPixelsByTheFormula) {
    // The levels include both ends and their neighbours, where a rounding slip in the blend would
    // show.
    for (int level : {0, 1, 77, 128, 254, 255}) {
        Screen sc(0x39E7);
        ogSetAlpha(sc.s, 1, level);
        ogFillRect(sc.s, 0xFF0000, 0, 0, 20, 20);
        ogLine(sc.s, 0x00FF00, 0xFFFFFFFF, 30, 0, 40, 7);
        ogPutPixel(sc.s, 0x0000FF, 50, 50);
        const uint16_t bg = 0x39E7;
        EXPECT_EQ(sc.at(5, 5), og::blend565(ogRgbTo565(0xFF0000), bg, uint32_t(level))) << level;
        // The line is checked at its first pixel, which does not depend on the rounding along the
        // line.
        EXPECT_EQ(sc.at(30, 0), og::blend565(ogRgbTo565(0x00FF00), bg, uint32_t(level))) << level;
        EXPECT_EQ(sc.at(50, 50), og::blend565(ogRgbTo565(0x0000FF), bg, uint32_t(level))) << level;
        EXPECT_EQ(og::hasDirty(sc.s), level != 0) << "a level of 0 draws nothing";
        // With alpha switched off, the level must be ignored: the pixel comes out opaque although
        // the level is 0.
        ogSetAlpha(sc.s, 0, 0);
        ogPutPixel(sc.s, 0x0000FF, 51, 50);
        EXPECT_EQ(sc.at(51, 50), ogRgbTo565(0x0000FF));
    }
}

TEST(Primitives, NullSurfaceIsHarmless) {
    ogFillRect(nullptr, 0, 0, 0, 10, 10);
    ogLine(nullptr, 0, 0xFFFFFFFF, 0, 0, 10, 10);
    ogPutPixel(nullptr, 0, 0, 0);
    ogShadeRect(nullptr, 0, 0, 0, 1, 1);
    ogSetClip(nullptr, 0, 0, 1, 1);
    ogPushClip(nullptr, 0, 0, 1, 1);
    ogPopClip(nullptr);
    ogPushClipRows(nullptr, 0, 1);
    ogPopClipRows(nullptr);
    ogSetAlpha(nullptr, 1, 5);
    ogDrawBracket(nullptr, 1);
    EXPECT_EQ(ogPresent(nullptr), 0);
    EXPECT_EQ(ogRepaint(nullptr, 0, 0, 0, 0), 0);
    EXPECT_FALSE(ogIsExclusive(nullptr));
    // The sizes start at 5, so the zero checked below can only have been written by the call.
    int w = 5, h = 5;
    EXPECT_EQ(ogSurfacePixels(nullptr, &w, &h), nullptr);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(ogCreateScreen(nullptr, 0, 0, 800, 600, 0), nullptr); // only the 1024x768 surface exists
    ogDestroyScreen(nullptr);
}

TEST(Primitives, BracketsHaveNoVisibleEffect) {
    Screen sc(0x1111);
    // Opened twice and closed three times, with a fill in between, to show that nesting and a
    // surplus close leave the drawing alone.
    ogDrawBracket(sc.s, 1);
    ogDrawBracket(sc.s, 1);
    ogFillRect(sc.s, kWhite, 0, 0, 3, 3);
    ogDrawBracket(sc.s, 0);
    ogDrawBracket(sc.s, 0);
    ogDrawBracket(sc.s, 0); // unbalanced close: ignored
    EXPECT_EQ(changed(sc, 0x1111), (og::IRect{0, 0, 3, 3}));
}

} // namespace
