// Presentation uploads only what was drawn, and nothing when nothing was.
#include <gtest/gtest.h>

#include "dirty_region.h"
#include "helpers.h"
#include "internal.h"
#include "sys/winconst.h"
#include "sys/window.h"

using og::IRect;

namespace {

// Corners are inclusive, hence the + 1 on both sides: {0, 0, 3, 3} counts 16 pixels. The width is
// widened to 64 bits before the multiplication. Overlapping rectangles would be counted twice.
int64_t area(const std::vector<IRect>& rs) {
    int64_t a = 0;
    for (const IRect& r : rs) a += int64_t(r.x2 - r.x1 + 1) * (r.y2 - r.y1 + 1);
    return a;
}

bool covers(const std::vector<IRect>& rs, int x, int y) {
    for (const IRect& r : rs)
        if (x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2) return true;
    return false;
}

// The scripted backend is selected and reset before the class is registered and the window
// created, so each test talks to a fresh script. The window is destroyed when the test's scope
// ends, so a screen made on it has to be destroyed earlier in the test body.
struct Window {
    sys::Window* w = nullptr;
    Window() {
        sys::selectBackend(sys::BackendKind::Scripted);
        sys::script::reset();
        sys::registerClass(sys::WindowClass{"ograf_test", sys::defWindowProc, 0});
        sys::WindowParams params;
        params.className = "ograf_test";
        w = sys::createWindow(params);
        sys::showWindow(w, sys::SW_SHOWNORMAL); // a hidden window shows nothing
    }
    ~Window() { sys::destroyWindow(w); }
};

TEST(Present, UploadsOnlyWhatWasDrawn) {
    Window win;
    ASSERT_NE(win.w, nullptr);
    OgSurface* s = ogCreateScreen(win.w, 0, 0, 1024, 768, 0);
    ASSERT_NE(s, nullptr);
    // Uploads are counted from here, so whatever the window and surface creation did before does
    // not matter.
    const int start = sys::script::presentCount();
    EXPECT_EQ(ogPresent(s), 1); // the new surface once, whole
    EXPECT_EQ(sys::script::presentCount(), start + 1);
    EXPECT_EQ(og::presentRecord(s).lastRects, (std::vector<IRect>{og::kScreen}));

    // The return value is 1 even when there is nothing to upload, so only the counter tells an
    // idle present from a working one.
    EXPECT_EQ(ogPresent(s), 1);
    EXPECT_EQ(sys::script::presentCount(), start + 1) << "nothing drawn, nothing uploaded";

    ogFillRect(s, 0xFFFFFF, 5, 6, 14, 20);
    ogPresent(s);
    EXPECT_EQ(sys::script::presentCount(), start + 2);
    EXPECT_EQ(og::presentRecord(s).lastRects, (std::vector<IRect>{{5, 6, 14, 20}}));
    int w = 0, h = 0;
    std::vector<uint16_t> frame = sys::script::lastFrame(w, h);
    ASSERT_EQ(w, 1024);
    // The frame is stored top row first, 1024 pixels to a row, so index 6 * 1024 + 5 is the fill's
    // top-left corner.
    EXPECT_EQ(frame[size_t(6) * 1024 + 5], 0xFFFF);

    ogFillRect(s, 0xFFFFFF, 2000, 2000, 3000, 3000); // off the surface: nothing to upload
    ogPresent(s);
    EXPECT_EQ(sys::script::presentCount(), start + 2);

    // A repaint uploads by itself, with no ogPresent after it, and takes the whole surface
    // although nothing is dirty.
    ogRepaint(s, 0, 0, 0, 0);
    EXPECT_EQ(sys::script::presentCount(), start + 3);
    EXPECT_EQ(og::presentRecord(s).lastRects, (std::vector<IRect>{og::kScreen}));
    ogDestroyScreen(s);
}

TEST(Present, ExclusiveModeIsAskedBeforeTheScreen) {
    Window win;
    // The mode is set on the window while no surface exists yet; the surface created afterwards
    // reports it.
    ogVideoMode(0x2004, win.w);
    OgSurface* s = ogCreateScreen(win.w, 0, 0, 1024, 768, 0);
    EXPECT_TRUE(ogIsExclusive(s));
    ogDestroyScreen(s);
    ogVideoMode(0x10, win.w);
    EXPECT_FALSE(sys::isExclusive(win.w));
    ogVideoMode(0x200C, win.w);
    s = ogCreateScreen(win.w, 0, 0, 1024, 768, 0);
    EXPECT_FALSE(ogIsExclusive(s));
    ogDestroyScreen(s);
    EXPECT_EQ(ogVideoMode(0, nullptr) & OG_CAP_SCREEN, OG_CAP_SCREEN);
}

// The result is compared as a vector, so the order of the rectangles counts as well. In the last
// case the two marks share their columns, but rows 5 and 40 do not meet, so they are not joined;
// rows 31 and 32 in the case before do.
TEST(DirtyRegion, MergesTilesIntoFewRectangles) {
    struct Case {
        const char* what;
        std::vector<IRect> marks;
        std::vector<IRect> expected;
    };
    const Case cases[] = {
        {"one small fill is exact", {{5, 6, 14, 20}}, {{5, 6, 14, 20}}},
        {"two apart stay apart", {{0, 0, 3, 3}, {900, 700, 901, 701}}, {{0, 0, 3, 3}, {900, 700, 901, 701}}},
        {"a tall strip is one rectangle", {{40, 10, 50, 700}}, {{40, 10, 50, 700}}},
        {"the whole surface", {{0, 0, 1023, 767}}, {{0, 0, 1023, 767}}},
        {"stacked bands of equal columns merge", {{0, 0, 63, 31}, {0, 32, 63, 63}}, {{0, 0, 63, 63}}},
        {"bands that do not touch stay apart", {{0, 0, 10, 5}, {0, 40, 10, 45}}, {{0, 0, 10, 5}, {0, 40, 10, 45}}},
    };
    for (const Case& c : cases) {
        og::DirtyRegion d;
        for (const IRect& r : c.marks) d.mark(r);
        EXPECT_EQ(d.rects(), c.expected) << c.what;
    }
    og::DirtyRegion d;
    EXPECT_TRUE(d.empty());
    EXPECT_TRUE(d.rects().empty());
    d.markAll();
    d.clear();
    EXPECT_TRUE(d.rects().empty());
}

TEST(DirtyRegion, ScatteredMarksCollapseToTheirBounds) {
    og::DirtyRegion d;
    // This marks 12 x 16 = 192 single pixels with an unmarked 32-pixel cell between neighbours, so
    // no two can be joined and the list would be long. The last mark is at 961, 705.
    for (int b = 0; b < 24; b += 2)
        for (int c = 0; c < 32; c += 2) d.mark(IRect{c * 32 + 1, b * 32 + 1, c * 32 + 1, b * 32 + 1});
    std::vector<IRect> rs = d.rects();
    ASSERT_EQ(rs.size(), 1u);
    EXPECT_EQ(rs[0], (IRect{1, 1, 30 * 32 + 1, 22 * 32 + 1}));
}

TEST(Present, DiagonalLinesDirtyOnlyTheTilesTheyCross) {
    ogtest::Screen sc;
    ogLine(sc.s, 0xFFFFFF, 0xFFFFFFFF, 0, 0, 1023, 767);
    ogPresent(sc.s);
    const std::vector<IRect>& rs = og::presentRecord(sc.s).lastRects;
    // The limit is 98304 pixels, an eighth of the surface; the line's bounding rectangle would be
    // all 786432.
    EXPECT_LT(area(rs), int64_t(1024) * 768 / 8);
    // The row is the line's own rounding with du = 1023 and dv = 767: x = 7 gives 11761 / 2046 =
    // 5.
    for (int x = 0; x < 1024; x += 7) EXPECT_TRUE(covers(rs, x, (2 * x * 767 + 1023) / 2046)) << x;
}

} // namespace
