// The parts of the surface drawn since the last present, kept as a bitmap of 32x32 tiles plus
// the exact extent of the drawing inside each band of tile rows, and handed out as a few rectangles.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace og {

// Inclusive rectangle.
struct IRect {
    int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
    bool empty() const { return x1 > x2 || y1 > y2; }
    bool operator==(const IRect&) const = default;
};

class DirtyRegion {
public:
    static constexpr int kTile = 32;
    static constexpr int kCols = 32;  // 1024 / 32: one bit per tile column in a 32-bit word
    static constexpr int kBands = 24; // 768 / 32

    // r must lie inside the 1024x768 surface.
    void mark(const IRect& r);
    void markAll() { mark(IRect{0, 0, kCols * kTile - 1, kBands * kTile - 1}); }
    bool empty() const { return !any_; }
    void clear();
    // Rows of tiles become spans, spans of equal columns in touching bands are merged; each
    // rectangle is trimmed to what was really drawn in its bands. More than maxRects collapse into
    // the one bounding rectangle.
    std::vector<IRect> rects(size_t maxRects = 48) const;

private:
    uint32_t bits_[kBands] = {};
    IRect band_[kBands]; // exact drawn extent within each band
    IRect all_;
    bool any_ = false;
};

} // namespace og
