// The display surface: creation and presentation, the clip stack and the primitives.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

#include "internal.h"
#include "kernels.h"
#include "sys/window.h"

namespace og {

// Edges are inclusive. Rectangles that do not meet yield IRect{} in place of inverted corners, so
// there is one form of empty result.
IRect intersect(const IRect& a, const IRect& b) {
    IRect r{std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
    return r.empty() ? IRect{} : r;
}

namespace {

// Kept from ogVideoMode until ogCreateScreen, where a window may exist to apply it to.
bool g_wantExclusive = false;

struct Surfaces {
    std::mutex lock;
    std::set<const OgSurface*> live;
};
// The set is heap-allocated and never deleted, so an ogDestroyScreen during static destruction
// still finds its lock.
Surfaces& surfaces() {
    static Surfaces* s = new Surfaces;
    return *s;
}

// Marks as it goes, one rectangle per tile crossed, so a long diagonal line does not dirty its
// whole bounding box.
class PixelMarker {
public:
    explicit PixelMarker(DirtyRegion& d) : dirty_(d) {}
    // The last tile's rectangle is still pending when the line ends and is marked here.
    ~PixelMarker() { dirty_.mark(cur_); }
    void add(int x, int y) {
        if (!cur_.empty() && x / DirtyRegion::kTile == tx_ && y / DirtyRegion::kTile == ty_) {
            cur_.x1 = std::min(cur_.x1, x);
            cur_.x2 = std::max(cur_.x2, x);
            cur_.y1 = std::min(cur_.y1, y);
            cur_.y2 = std::max(cur_.y2, y);
            return;
        }
        dirty_.mark(cur_);
        cur_ = IRect{x, y, x, y};
        tx_ = x / DirtyRegion::kTile;
        ty_ = y / DirtyRegion::kTile;
    }

private:
    DirtyRegion& dirty_;
    IRect cur_;
    int tx_ = 0, ty_ = 0;
};

// No clip test: the caller must pass a pixel inside the clip.
inline void plot(OgSurface* s, int x, int y, uint16_t c, uint32_t level) {
    uint16_t* p = s->row(y) + x;
    *p = level == 255 ? c : blend565(c, *p, level);
}

void fillRect(OgSurface* s, uint16_t c, const IRect& r) {
    const IRect v = intersect(r, s->clip);
    const uint32_t level = s->level();
    if (v.empty() || level == 0) return;
    const Kernels& k = kernels();
    const int n = v.x2 - v.x1 + 1;
    if (level == 255 && n <= 16) {
        // Narrow columns (frame edges, lines): plain stores beat a vector kernel's set-up per row.
        for (int y = v.y1; y <= v.y2; ++y) std::fill_n(s->row(y) + v.x1, n, c);
    } else {
        for (int y = v.y1; y <= v.y2; ++y) {
            if (level == 255)
                k.fill(s->row(y) + v.x1, n, c);
            else
                k.blendFill(s->row(y) + v.x1, n, c, level);
        }
    }
    s->dirty.mark(v);
}

// The inclusive rectangle as given: corners in the wrong order make it empty.
IRect corners(int x1, int y1, int x2, int y2) { return IRect{x1, y1, x2, y2}; }

// C++ division truncates towards zero, which is one too high for a negative inexact quotient: -7 /
// 2 gives -3 and is corrected to -4. ceilDiv(7, 2) then becomes -(-4) = 4.
int64_t floorDiv(__int128 a, __int128 b) { // b > 0
    __int128 q = a / b;
    if ((a % b) != 0 && a < 0) --q;
    return static_cast<int64_t>(q);
}
int64_t ceilDiv(__int128 a, __int128 b) { return -floorDiv(-a, b); }

bool presentDirty(OgSurface* s) {
    if (s->dirty.empty()) return true;
    // The list is taken before clear empties it, and recorded before the window test so that a
    // memory surface has a record too. With nothing dirty, the count stays as it was.
    std::vector<IRect> rects = s->dirty.rects();
    s->dirty.clear();
    s->record.presents++;
    s->record.lastRects = rects;
    if (!s->window) return true;
    std::vector<sys::Rect> out;
    out.reserve(rects.size());
    // Inclusive edges become exclusive ends: columns 0 to 15 go out as 0 to 16.
    for (const IRect& r : rects) out.push_back(sys::Rect{r.x1, r.y1, r.x2 + 1, r.y2 + 1});
    sys::PresentFrame frame;
    frame.pixels = s->pixels.get();
    frame.pitchPixels = kWidth;
    frame.width = kWidth;
    frame.height = kHeight;
    frame.rects = out.data();
    frame.rectCount = static_cast<int>(out.size());
    return sys::presentFrame(s->window, frame);
}

} // namespace

const PresentRecord& presentRecord(const OgSurface* s) { return s->record; }
bool hasDirty(const OgSurface* s) { return !s->dirty.empty(); }

} // namespace og

void OgSurface::FreeAligned::operator()(uint16_t* p) const { std::free(p); }

using og::IRect;

// ---- Display ----

uint32_t ogVideoMode(uint32_t flags, sys::Window* window) {
    // 0x2004 and 0x200C just note the wish for a later ogCreateScreen; 0x10 clears it and also
    // takes the given window out of exclusive mode at once. An unlisted value gives 0.
    switch (flags) {
    case 0:
        // The screen needs the system layer's windows (the scripted back end always has them).
        return sys::displayAvailable() ? OG_CAP_SCREEN : 0;
    case 0x2004:
        og::g_wantExclusive = true;
        return 1;
    case 0x200C:
        og::g_wantExclusive = false;
        return 1;
    case 0x10:
        og::g_wantExclusive = false;
        if (window && sys::isExclusive(window)) sys::setExclusive(window, false);
        return 1;
    default:
        return 0;
    }
}

OgSurface* ogCreateScreen(sys::Window* window, int, int, int width, int height, int) {
    if (width != og::kWidth || height != og::kHeight) return nullptr;
    const size_t bytes = size_t(og::kWidth) * og::kHeight * sizeof(uint16_t);
    auto* pixels = static_cast<uint16_t*>(std::aligned_alloc(64, bytes));
    if (!pixels) return nullptr;
    std::memset(pixels, 0, bytes);
    auto* s = new OgSurface;
    s->pixels.reset(pixels);
    s->window = window;
    // The first present shows the whole (black) surface.
    s->dirty.markAll();
    if (window && og::g_wantExclusive) sys::setExclusive(window, true);
    og::Surfaces& all = og::surfaces();
    std::lock_guard<std::mutex> g(all.lock);
    all.live.insert(s);
    return s;
}

void ogDestroyScreen(OgSurface* s) {
    if (!s) return;
    og::Surfaces& all = og::surfaces();
    {
        std::lock_guard<std::mutex> g(all.lock);
        // A pointer that is not in the set, such as one already destroyed, is dropped here without
        // being read. Of two concurrent calls, the one that erases it goes on to delete.
        if (all.live.erase(s) == 0) return;
    }
    delete s;
}

int ogPresent(OgSurface* s) {
    if (!s) return 0;
    bool ok = og::presentDirty(s);
    // Pacing: the frame loop sleeps here whether or not anything was shown (a memory surface has no
    // window and so no frame clock).
    if (s->window) sys::waitFrame(s->window);
    return ok ? 1 : 0;
}

int ogRepaint(OgSurface* s, int, int, int, int) {
    if (!s) return 0;
    // The rectangle arguments are ignored and the full surface is shown, without the frame wait of
    // ogPresent.
    s->dirty.markAll();
    return og::presentDirty(s) ? 1 : 0;
}

bool ogIsExclusive(OgSurface* s) { return s && s->window && sys::isExclusive(s->window); }

// Writes through the returned pointer mark nothing dirty, so after the first present they need
// something else to mark them, such as ogRepaint.
uint16_t* ogSurfacePixels(OgSurface* s, int* width, int* height) {
    if (width) *width = s ? og::kWidth : 0;
    if (height) *height = s ? og::kHeight : 0;
    return s ? s->pixels.get() : nullptr;
}

// ---- Clipping ----

void ogSetClip(OgSurface* s, int x1, int y1, int x2, int y2) {
    // Cutting the clip to the screen is what lets the drawing code index rows without a further
    // range test. The clip stack is left alone.
    if (s) s->clip = og::intersect(og::corners(x1, y1, x2, y2), og::kScreen);
}

void ogPushClip(OgSurface* s, int x1, int y1, int x2, int y2) {
    if (!s) return;
    // The new clip replaces the current one and may be wider; ogPushClipRows instead narrows it,
    // keeping its columns.
    s->clipStack.push_back(s->clip);
    s->clip = og::intersect(og::corners(x1, y1, x2, y2), og::kScreen);
}

void ogPopClip(OgSurface* s) {
    if (!s || s->clipStack.empty()) return;
    s->clip = s->clipStack.back();
    s->clipStack.pop_back();
}

void ogPushClipRows(OgSurface* s, int y1, int y2) {
    if (!s) return;
    s->clipStack.push_back(s->clip);
    s->clip = og::intersect(s->clip, IRect{s->clip.x1, y1, s->clip.x2, y2});
}

void ogPopClipRows(OgSurface* s) { ogPopClip(s); }

// ---- Primitives ----

void ogFillRect(OgSurface* s, uint32_t colour, int x1, int y1, int x2, int y2) {
    if (s) og::fillRect(s, ogRgbTo565(colour), og::corners(x1, y1, x2, y2));
}

void ogPutPixel(OgSurface* s, uint32_t colour, int x, int y) {
    if (!s || s->level() == 0) return;
    const IRect& c = s->clip;
    if (x < c.x1 || x > c.x2 || y < c.y1 || y > c.y2) return;
    og::plot(s, x, y, ogRgbTo565(colour), s->level());
    s->dirty.mark(IRect{x, y, x, y});
}

void ogShadeRect(OgSurface* s, int mode, int x1, int y1, int x2, int y2) {
    if (!s) return;
    const IRect v = og::intersect(og::corners(x1, y1, x2, y2), s->clip);
    if (v.empty()) return;
    const og::Kernels& k = og::kernels();
    for (int y = v.y1; y <= v.y2; ++y) k.shade(s->row(y) + v.x1, v.x2 - v.x1 + 1, mode);
    s->dirty.mark(v);
}

// Pixel i of the line (i = 0 at (x1, y1), one step along the longer axis each) lies at
// u = u1 + su*i on that axis and v = v1 + sv*floor((2*i*dv + du) / (2*du)) on the other. The
// steps inside the clip are found from that closed form, so a line far outside costs nothing.
void ogLine(OgSurface* s, uint32_t colour, uint32_t dash, int x1, int y1, int x2, int y2) {
    if (!s || s->level() == 0 || s->clip.empty()) return;
    const uint16_t c = ogRgbTo565(colour);
    // A solid line along an axis covers the same pixels as a rectangle one pixel thick. A dashed
    // one must go on, as fillRect has no pattern.
    if (dash == 0xFFFFFFFFu && (x1 == x2 || y1 == y2)) {
        og::fillRect(s, c, IRect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)});
        return;
    }
    const int64_t dx = int64_t(x2) - x1, dy = int64_t(y2) - y1;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int64_t u1 = xMajor ? x1 : y1, v1 = xMajor ? y1 : x1;
    const int64_t du = std::abs(xMajor ? dx : dy), dv = std::abs(xMajor ? dy : dx);
    const int64_t su = (xMajor ? dx : dy) < 0 ? -1 : 1, sv = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const IRect& cl = s->clip;
    const int64_t cu1 = xMajor ? cl.x1 : cl.y1, cu2 = xMajor ? cl.x2 : cl.y2;
    const int64_t cv1 = xMajor ? cl.y1 : cl.x1, cv2 = xMajor ? cl.y2 : cl.x2;

    // Range of steps i whose u lies in the clip: starting at u1 = -5 and moving right, with the
    // clip's left edge at 0, lo is 5. Steps outside 0 to du are not on the line.
    int64_t lo = su > 0 ? cu1 - u1 : u1 - cu2;
    int64_t hi = su > 0 ? cu2 - u1 : u1 - cu1;
    lo = std::max<int64_t>(lo, 0);
    hi = std::min(hi, du);
    const int64_t qlo = sv > 0 ? cv1 - v1 : v1 - cv2;
    const int64_t qhi = sv > 0 ? cv2 - v1 : v1 - cv1;
    // With dv 0 the formulas below would divide by zero; the line stays at q = 0, so its v is
    // inside or outside the clip as a whole.
    if (dv == 0) {
        if (qlo > 0 || qhi < 0) return;
    } else {
        // q(i) >= qlo  <=>  i >= (2*du*qlo - du) / (2*dv), rounded up
        // q(i) <= qhi  <=>  i <= (2*du*(qhi + 1) - du - 1) / (2*dv), rounded down
        lo = std::max(lo, og::ceilDiv(__int128(2) * du * qlo - du, __int128(2) * dv));
        // For (0, 0) to (4, 2), du is 4 and dv is 2: with qhi 0 the bound is floor((8 * 1 - 4 - 1)
        // / 4) = 0, so just the first pixel is in row 0. The 128-bit type is needed because 2 * du
        // * q can pass 64 bits.
        hi = std::min(hi, og::floorDiv(__int128(2) * du * (qhi + 1) - du - 1, __int128(2) * dv));
    }
    if (lo > hi) return;

    const uint32_t level = s->level();
    og::PixelMarker marker(s->dirty);
    const int64_t den = 2 * du; // 0 only for a single point
    int64_t q = 0, rem = 0;
    if (den != 0) {
        // Starts the running division at step lo instead of stepping there: for the same line, lo
        // = 3 gives num 16 and den 8, so q is 2 and rem 0.
        const __int128 num = __int128(2) * lo * dv + du;
        q = static_cast<int64_t>(num / den);
        rem = static_cast<int64_t>(num % den);
    }
    for (int64_t i = lo; i <= hi; ++i) {
        // The pattern is read from bit 31 down and repeats after 32 pixels. i counts from the
        // line's start, so clipping does not shift the dashes.
        if ((dash >> (31 - (i & 31))) & 1u) {
            const int64_t u = u1 + su * i, v = v1 + sv * q;
            const int x = static_cast<int>(xMajor ? u : v), y = static_cast<int>(xMajor ? v : u);
            og::plot(s, x, y, c, level);
            marker.add(x, y);
        }
        // dv is at most du, so 2 * dv is at most den and one carry per step is enough.
        rem += 2 * dv;
        if (rem >= den && den != 0) {
            rem -= den;
            ++q;
        }
    }
}

void ogSetAlpha(OgSurface* s, int on, int level) {
    if (!s) return;
    s->alphaOn = on != 0;
    s->alphaLevel = static_cast<uint32_t>(std::clamp(level, 0, 255));
}

void ogDrawBracket(OgSurface* s, int open) {
    if (!s) return;
    // An unmatched close is ignored, so it cannot take the depth below zero.
    if (open)
        ++s->bracketDepth;
    else if (s->bracketDepth > 0)
        --s->bracketDepth;
}
