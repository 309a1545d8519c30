// The same drawing through the reference kernels and through the fast ones gives the same pixels,
// with clips, alpha levels and pictures half off the surface.
#include <gtest/gtest.h>

#include <algorithm>

#include "helpers.h"
#include "internal.h"
#include "kernels.h"

using ogtest::Bytes;
using ogtest::Rng;

namespace {

// An RLE stream of w x h with runs of 1..maxRun pixels, skips and an occasional literal group.
Bytes rleStream(Rng& rng, int w, int h, int maxRun) {
    // A run is a count and an index. A zero byte leads the other groups: 0 ends the row, 1 ends
    // the stream, 2 skips by the two bytes that follow, and 3 or more is the number of literal
    // indexes.
    Bytes out;
    for (int y = 0; y < h; ++y) {
        int x = 0;
        while (x < w) {
            // Each group has at least one pixel, so the loop moves on and a run's count is not
            // mistaken for the zero lead. It is also cut to what is left, so a row adds up to
            // exactly w. maxRun may be at most 255 to fit in a byte.
            const int n = std::min(w - x, 1 + int(rng.next() % uint32_t(maxRun)));
            const uint32_t kind = rng.next() % 5;
            if (kind == 0) {
                out.insert(out.end(), {0, 2, uint8_t(n), 0});
            } else if (kind == 1 && n >= 3) {
                // Literals need n >= 3 because smaller numbers after the zero have other meanings;
                // a shorter one becomes a run instead.
                out.insert(out.end(), {0, uint8_t(n)});
                for (int i = 0; i < n; ++i) out.push_back(uint8_t(rng.next()));
                // Literal groups are padded to an even length. The parity of the whole stream can
                // be tested because the other groups are even as well.
                if (out.size() & 1) out.push_back(0);
            } else {
                out.insert(out.end(), {uint8_t(n), uint8_t(rng.next())});
            }
            x += n;
        }
        out.insert(out.end(), {0, 0});
    }
    out.insert(out.end(), {0, 1});
    return out;
}

std::vector<OgPicture*> makePictures(Rng& rng) {
    std::vector<OgPicture*> pics;
    // Short, medium and long runs, so that a kernel's handling of both small pieces and long spans
    // is reached.
    for (int maxRun : {3, 40, 255}) {
        const int w = 50 + int(rng.next() % 300), h = 20 + int(rng.next() % 100);
        pics.push_back(ogtest::block(
            ogtest::picture(rleStream(rng, w, h, maxRun), w, h, OG_TYPE_RLE, maxRun == 40 ? OG_FLAG_KEYED | 7 : 0)));
    }
    {
        const int w = 37, h = 23;
        Bytes data(size_t(ogfmt::cmpStride(w) * h));
        for (auto& b : data) b = uint8_t(rng.next() % 16);
        pics.push_back(ogtest::block(ogtest::picture(data, w, h, OG_TYPE_CMP, OG_FLAG_KEYED | 3)));
    }
    for (uint32_t flags : {0u, uint32_t(OG_FLAG_KEY565)}) {
        const int w = 301, h = 45;
        std::vector<uint16_t> px(size_t(w * h));
        // About a quarter of the pixels hold the key colour, in the picture with the key flag and
        // in the one without, where they have to be drawn like others.
        for (auto& p : px) p = rng.next() % 4 == 0 ? OG_KEY565 : uint16_t(rng.next());
        pics.push_back(ogtest::block(ogtest::picture(ogtest::u16le(px), w, h, OG_TYPE_565, flags)));
    }
    return pics;
}

// The seed determines the pictures, palette, font and steps, so two calls with one seed differ
// only in the kernels. They are overridden before anything is built and reset before returning.
// For this to hold, the use of random numbers must not depend on what has been drawn.
std::vector<uint16_t> drawScene(const og::Kernels& k, uint32_t seed, std::vector<og::IRect>& dirty) {
    og::overrideKernels(&k);
    Rng rng(seed);
    std::vector<OgPicture*> pics = makePictures(rng);
    OgPalette* pal = reinterpret_cast<OgPalette*>(ogAlloc(512));
    for (int i = 0; i < 256; ++i) pal[i] = uint16_t(rng.next());
    ogSelectPalette(pal);
    std::vector<std::pair<uint8_t, ogtest::GlyphSpec>> glyphs;
    for (int c = 'a'; c <= 'z'; ++c) {
        ogtest::GlyphSpec g{7, int(rng.next() % 3) - 1, int(rng.next() % 4), {}};
        for (int y = 0; y < 11; ++y) {
            Bytes row(6);
            // A third of the values are 0, two ninths are forced to 255, and the rest are
            // arbitrary, so glyphs mix empty, full and partial coverage.
            for (auto& b : row) b = rng.next() % 3 == 0 ? 0 : rng.next() % 3 == 0 ? 255 : uint8_t(rng.next());
            g.rows.push_back(row);
        }
        glyphs.push_back({uint8_t(c), g});
    }
    const Bytes fontImage = ogtest::fontBytes(glyphs, 14, 11);
    OgFont* font = og::parseFont(fontImage.data(), fontImage.size());
    OgTextStyle style;
    ogInitTextStyle(font, &style);

    ogtest::Screen sc;
    // The result lies in -200 .. range + 199, so for 1024 it is -200..1223 and many shapes cross
    // an edge or miss the surface.
    auto coord = [&](int range) { return int(rng.next() % uint32_t(range + 400)) - 200; };
    // A rectangle of random corners in order, reaching past the surface's edges.
    auto rect = [&](int& x1, int& y1, int& x2, int& y2) {
        x1 = coord(1024), x2 = coord(1024), y1 = coord(768), y2 = coord(768);
        // Sorted, because corners in the wrong order make an empty rectangle: fills would draw
        // nothing and a pushed clip would block what follows.
        if (x1 > x2) std::swap(x1, x2);
        if (y1 > y2) std::swap(y1, y2);
    };
    int x1, y1, x2, y2;
    for (int step = 0; step < 300; ++step) {
        if (step % 25 == 0) ogSetAlpha(sc.s, int(rng.next() % 2), int(rng.next() % 256));
        // Random clips soon leave little to draw in, so the full surface is restored at steps 0,
        // 60, 120, 180 and 240.
        if (step % 60 == 0) ogSetClip(sc.s, 0, 0, 1023, 767);
        switch (rng.next() % 12) {
        case 0:
        case 1:
        case 2:
            rect(x1, y1, x2, y2);
            ogFillRect(sc.s, rng.next(), x1, y1, x2, y2);
            break;
        case 3:
            rect(x1, y1, x2, y2);
            ogShadeRect(sc.s, int(rng.next() % 4), x1, y1, x2, y2);
            break;
        case 4:
        case 5:
        case 6: {
            OgPicture* p = pics[rng.next() % pics.size()];
            // C++ leaves open which of the two coordinates is drawn first, but both runs go
            // through the same compiled call, so they still agree.
            ogSetPos(p, coord(1024), coord(768));
            ogDrawPicture(sc.s, p);
            break;
        }
        case 7:
            style.colour = rng.next() & 0xFFFF;
            ogDrawText(sc.s, &style, "the quick brown fox jumps over", coord(1024), coord(768));
            break;
        case 8:
            ogLine(sc.s, rng.next(), rng.next() % 2 ? 0xFFFFFFFF : rng.next(), coord(1024), coord(768), coord(1024),
                   coord(768));
            ogPutPixel(sc.s, rng.next(), coord(1024), coord(768));
            break;
        case 9:
            rect(x1, y1, x2, y2);
            ogPushClip(sc.s, x1, y1, x2, y2);
            break;
        case 10:
            rect(x1, y1, x2, y2);
            ogPushClipRows(sc.s, y1, y2);
            break;
        default:
            // A pop may meet an empty stack here, which changes nothing.
            ogPopClip(sc.s);
            break;
        }
    }
    // The present has to come before the record is read, as it turns the dirty region into the
    // rectangles kept there.
    ogPresent(sc.s);
    dirty = og::presentRecord(sc.s).lastRects;
    // The pixels are copied out because the surface goes away with sc on return.
    std::vector<uint16_t> out(sc.pixels(), sc.pixels() + 1024 * 768);
    for (OgPicture* p : pics) ogFree(p);
    ogFree(pal);
    ogFree(font);
    // Without this reset the override would stay in force for the tests that run later.
    og::overrideKernels(nullptr);
    return out;
}

TEST(Scene, FastDrawingEqualsTheReference) {
    for (const og::Kernels* k : og::runnableKernels()) {
        for (uint32_t seed : {1u, 2u, 3u, 4u}) {
            std::vector<og::IRect> dirtyRef, dirtyFast;
            const std::vector<uint16_t> ref = drawScene(og::referenceKernels(), seed, dirtyRef);
            const std::vector<uint16_t> fast = drawScene(*k, seed, dirtyFast);
            // This ends as the index of the first difference, or as the size if there is none.
            // Index 2053 would be reported as 5,2.
            size_t diff = 0;
            while (diff < ref.size() && ref[diff] == fast[diff]) ++diff;
            ASSERT_EQ(diff, ref.size()) << "seed " << seed << " first difference at " << diff % 1024 << ","
                                        << diff / 1024 << " (" << k->name << ")";
            EXPECT_EQ(dirtyRef, dirtyFast);
            // The scene must really draw, or the comparison proves nothing.
            EXPECT_GT(std::count_if(ref.begin(), ref.end(), [](uint16_t p) { return p != 0; }), 1024 * 768 / 4);
        }
    }
}

} // namespace
