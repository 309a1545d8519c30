/*
 * Gathers drawn rectangles into column bits and an exact extent per band, then turns them into a
 * short list of rectangles to show. mark() feeds both, and rects() reads them from the top band
 * down, so that a span can join the one directly above it. Reading resets nothing: clear() has to
 * run before the next round of drawing, or the old areas are returned again.
 */
#include "dirty_region.h"

#include <algorithm>

namespace og {

namespace {
IRect unite(const IRect& a, const IRect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return IRect{std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}
} // namespace

void DirtyRegion::mark(const IRect& r) {
    if (r.empty()) return;
    const int c1 = r.x1 / kTile, c2 = r.x2 / kTile;
    // All 32 columns need their own case, since shifting a 32-bit value by 32 is undefined. For x
    // from 40 to 100, c1 is 1 and c2 is 3, which gives 0b111 << 1 = 0b1110.
    const uint32_t mask = (c2 - c1 == 31 ? ~0u : ((1u << (c2 - c1 + 1)) - 1)) << c1;
    for (int b = r.y1 / kTile; b <= r.y2 / kTile; ++b) {
        bits_[b] |= mask;
        IRect part{r.x1, std::max(r.y1, b * kTile), r.x2, std::min(r.y2, b * kTile + kTile - 1)};
        band_[b] = unite(band_[b], part);
    }
    all_ = unite(all_, r);
    any_ = true;
}

void DirtyRegion::clear() {
    for (int b = 0; b < kBands; ++b) {
        bits_[b] = 0;
        band_[b] = IRect{};
    }
    all_ = IRect{};
    any_ = false;
}

std::vector<IRect> DirtyRegion::rects(size_t maxRects) const {
    std::vector<IRect> out;
    if (!any_) return out;
    struct Open {
        int c1, c2;
        size_t index; // into out
    };
    std::vector<Open> open, next;
    for (int b = 0; b < kBands; ++b) {
        next.clear();
        uint32_t bits = bits_[b];
        int c = 0;
        while (bits != 0 && c < kCols) {
            if (((bits >> c) & 1u) == 0) {
                ++c;
                continue;
            }
            int c2 = c;
            while (c2 + 1 < kCols && ((bits >> (c2 + 1)) & 1u)) ++c2;
            const IRect& ext = band_[b];
            IRect part{std::max(c * kTile, ext.x1), ext.y1, std::min(c2 * kTile + kTile - 1, ext.x2), ext.y2};
            bool merged = false;
            for (const Open& o : open) {
                IRect& prev = out[o.index];
                // Equal columns are not enough: undrawn rows at the edge of either band keep the
                // two rectangles apart.
                if (o.c1 == c && o.c2 == c2 && prev.y2 + 1 == part.y1) {
                    prev = unite(prev, part);
                    next.push_back(o);
                    merged = true;
                    break;
                }
            }
            if (!merged) {
                out.push_back(part);
                next.push_back(Open{c, c2, out.size() - 1});
            }
            c = c2 + 1;
        }
        open.swap(next);
    }
    if (out.size() > maxRects) out.assign(1, all_);
    return out;
}

} // namespace og
