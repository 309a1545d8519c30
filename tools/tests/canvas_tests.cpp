/*
 * Draws on small canvases and reads the pixels back to check blending, clipping, edge coverage and
 * bevel shading, then samples the value noise. A canvas made without a colour starts with zero
 * alpha, so whatever has alpha afterwards was drawn by the operation under test. Expected values
 * come from geometry or blend arithmetic, not from stored pictures. Rounding and edge sampling are
 * allowed for by tolerances where an exact value would be too strict.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tg/canvas.h"
#include "tg/noise.h"

namespace {

// Counts pixels with non-zero alpha, so a faintly covered edge pixel counts like a solid one. It
// is meaningful only for a canvas that began transparent.
int inkPixels(const tg::Canvas& c) {
    int n = 0;
    for (const tg::Rgba& p : c.pixels()) n += p.a > 0;
    return n;
}

} // namespace

TEST(Canvas, BlendsSourceOver) {
    tg::Canvas c(2, 1, tg::rgb(0x0000FF));
    c.blendPixel(0, 0, tg::rgb(0xFF0000, 128));
    // With alpha 128 the red gives 255 * 128 / 255 = 128 and the blue keeps 255 * 127 / 255 = 127,
    // while the opaque background stays at alpha 255.
    EXPECT_EQ(c.pixel(0, 0), (tg::Rgba{128, 0, 127, 255}));
    tg::Canvas clear(1, 1);
    clear.blendPixel(0, 0, tg::rgb(0x00FF00, 64));
    EXPECT_EQ(clear.pixel(0, 0), (tg::Rgba{0, 255, 0, 64})) << "over nothing the colour keeps its own value";
    // The last argument scales the coverage: at 0 even an opaque colour must leave the pixel as it
    // was.
    c.blendPixel(1, 0, tg::rgb(0xFF0000), 0.0f);
    EXPECT_EQ(c.pixel(1, 0), tg::rgb(0x0000FF));
}

TEST(Canvas, EveryOperationIsClippedToTheCanvas) {
    // Shapes reaching past each edge, and far outside: only pixels inside change, nothing is
    // written outside the pixel array (the sanitizers would catch that).
    tg::Canvas src(5, 5, tg::kWhite);
    // Each entry lies partly inside a 30 by 20 canvas, so it has to draw something and also has
    // something to cut off. The two lambdas forms differ only in that the blits need src, which
    // must outlive the list.
    const std::vector<std::function<void(tg::Canvas&)>> ops = {
        [](auto& c) { c.fillRect(-5, -5, 100, 100, tg::kWhite); },
        [](auto& c) { c.gradientRect(-3, 2, 50, 50, tg::kBlack, tg::kWhite); },
        [](auto& c) { c.radialGradient(-3, -3, 40, 40, 5, 5, 10, tg::kWhite, tg::kBlack); },
        [](auto& c) { c.line(-50, -50, 80, 60, tg::kWhite, 3); },
        [](auto& c) { c.fillEllipse(0, 0, 30, 12, tg::kWhite); },
        [](auto& c) { c.strokeEllipse(15, 15, 20, 20, tg::kWhite, 2); },
        [](auto& c) { c.fillRoundRect(-10, 5, 60, 60, 8, tg::kWhite); },
        [](auto& c) { c.strokeRoundRect(-10, 5, 60, 60, 8, tg::kWhite, 2); },
        [](auto& c) { c.fillPolygon({{-20, -20}, {60, 0}, {10, 70}}, tg::kWhite); },
        [](auto& c) { c.bevelRect(-4, -4, 40, 40, 6, tg::rgb(0x808080)); },
        [&](auto& c) { c.blit(src, -3, 18); },
        [&](auto& c) { c.blit(src, -2, -2, 9, 9, 26, -1); },
        [&](auto& c) { c.copyRect(src, 3, 3, 10, 10, 29, 18); },
    };
    // A fresh canvas for each operation keeps the ink of one from hiding that another drew
    // nothing.
    for (size_t i = 0; i < ops.size(); ++i) {
        tg::Canvas c(30, 20);
        ops[i](c);
        EXPECT_EQ(c.pixels().size(), 600u);
        EXPECT_GT(inkPixels(c), 0) << "operation " << i << " drew nothing inside";
    }
    // From here on nothing may be drawn: the shapes lie wholly outside or have a negative width,
    // and they can share a canvas because the expected ink is zero.
    tg::Canvas c(30, 20);
    c.fillRect(30, 0, 5, 5, tg::kWhite);
    c.fillEllipse(-100, -100, 10, 10, tg::kWhite);
    c.blit(src, 30, 20);
    c.fillRect(0, 0, -4, 5, tg::kWhite);
    // Here x + width is 2^31, one more than a 32-bit int can hold, so clipping must not rely on a
    // plain int sum.
    c.fillRect(1 << 30, 1 << 30, 1 << 30, 1 << 30, tg::kWhite);
    // The right edge falls exactly on 0. It is exclusive, so column 0 stays clear.
    c.fillRect(-(1 << 30), 0, 1 << 30, 5, tg::kWhite);
    EXPECT_EQ(inkPixels(c), 0);
}

TEST(Canvas, AntiAliasedShapesCoverTheirArea) {
    tg::Canvas c(64, 64);
    c.fillCircle(32, 32, 20.3f, tg::kWhite);
    double area = 0;
    for (const tg::Rgba& p : c.pixels()) area += p.a / 255.0;
    // The exact area is about 1294.6 pixels; summing alpha as a fraction counts rim pixels by
    // their covered part, and 4 pixels of error are allowed.
    EXPECT_NEAR(area, M_PI * 20.3 * 20.3, 4.0);
    EXPECT_EQ(c.pixel(32, 32).a, 255);
    EXPECT_EQ(c.pixel(32, 10).a, 0);
    EXPECT_EQ(c.pixel(12, 32), c.pixel(51, 32)) << "symmetric left and right";
    // The top of the circle is at 32 - 20.3 = 11.7, so row 11 is covered only in its lowest third
    // or so and row 10 not at all.
    const uint8_t edge = c.pixel(32, 11).a;
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 255) << "the rim is partly covered";

    tg::Canvas poly(10, 10);
    poly.fillPolygon({{0, 0}, {10, 0}, {10, 10}}, tg::kWhite); // the upper right half
    EXPECT_EQ(poly.pixel(8, 1).a, 255);
    EXPECT_EQ(poly.pixel(1, 8).a, 0);
    // The diagonal cuts this pixel in half, which would be about 128; the wide tolerance leaves
    // room for the way edges are sampled.
    EXPECT_NEAR(poly.pixel(5, 5).a, 128, 40);
}

TEST(Canvas, BevelLightsTopLeftAndShadesBottomRight) {
    tg::Canvas c(20, 12);
    const tg::Rgba face = tg::rgb(0x707070);
    c.bevelRect(0, 0, 20, 12, 3, face);
    // The bevel is 3 pixels wide, so the middle is out of its reach and must keep the exact face
    // colour.
    EXPECT_EQ(c.pixel(10, 6), face);
    EXPECT_GT(c.pixel(10, 0).r, face.r);
    EXPECT_GT(c.pixel(0, 6).r, face.r);
    EXPECT_LT(c.pixel(10, 11).r, face.r);
    EXPECT_LT(c.pixel(19, 6).r, face.r);
    tg::Canvas sunken(20, 12);
    // The last argument false turns the bevel round, so the top edge is now darker than the face.
    sunken.bevelRect(0, 0, 20, 12, 3, face, false);
    EXPECT_LT(sunken.pixel(10, 0).r, face.r);
}

TEST(Noise, IsDeterministicBoundedAndTilesWithItsPeriod) {
    // a and b share seed and period and must agree exactly; other differs only in its seed.
    const tg::ValueNoise a(7, 8), b(7, 8), other(8, 8);
    bool differs = false;
    for (int i = 0; i < 200; ++i) {
        const float x = float(i) * 0.37f, y = float(i) * 0.71f;
        const float v = a.fractal(x, y, 4);
        EXPECT_EQ(v, b.fractal(x, y, 4));
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
        // The shifts are one period in x and two in y. The small tolerance is needed because
        // adding 8 or 16 to a float can round its fraction.
        EXPECT_NEAR(a.fractal(x + 8, y + 16, 4), v, 1e-5f) << "period of 8 cells";
        // Single samples of two seeds may coincide, so one difference among the 200 is enough.
        differs |= other.fractal(x, y, 4) != v;
    }
    EXPECT_TRUE(differs) << "another seed gives another texture";
}
