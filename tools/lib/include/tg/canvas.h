// A 32-bit RGBA canvas on which the build paints the game's art: fills, gradients, anti-aliased
// shapes, bevels and blits. Every operation is clipped to the canvas; coordinates are pixels
// with (0, 0) at the top left, and pixel (x, y) covers the square [x, x+1) x [y, y+1).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tg {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// 0xRRGGBB and an alpha.
constexpr Rgba rgb(uint32_t colour, uint8_t alpha = 255) {
    return Rgba{uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour), alpha};
}
inline constexpr Rgba kTransparent{};
inline constexpr Rgba kBlack{0, 0, 0, 255};
inline constexpr Rgba kWhite{255, 255, 255, 255};

// a to b by t in 0..1, every channel (alpha included).
Rgba mix(Rgba a, Rgba b, float t);
// The colour towards white (t > 0) or black (t < 0) by |t|; alpha kept.
Rgba lighten(Rgba c, float t);
Rgba withAlpha(Rgba c, uint8_t alpha);

struct PointF {
    float x = 0, y = 0;
};

enum class Direction { Vertical, Horizontal };

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height, Rgba fill = kTransparent);

    int width() const { return width_; }
    int height() const { return height_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    const std::vector<Rgba>& pixels() const { return pixels_; }
    Rgba* row(int y) { return pixels_.data() + size_t(y) * size_t(width_); }
    const Rgba* row(int y) const { return pixels_.data() + size_t(y) * size_t(width_); }

    // Transparent outside the canvas.
    Rgba pixel(int x, int y) const;
    void setPixel(int x, int y, Rgba c);
    // Source-over blending of c with its alpha scaled by coverage (0..1).
    void blendPixel(int x, int y, Rgba c, float coverage = 1.0f);
    void clear(Rgba c);

    // Rectangles are x, y, width, height. Blended unless said otherwise.
    void fillRect(int x, int y, int w, int h, Rgba c);
    void replaceRect(int x, int y, int w, int h, Rgba c);
    void gradientRect(int x, int y, int w, int h, Rgba from, Rgba to, Direction dir = Direction::Vertical);
    // Colour by distance from (cx, cy): inner at the centre to outer at radius and beyond.
    void radialGradient(int x, int y, int w, int h, float cx, float cy, float radius, Rgba inner, Rgba outer);

    void line(float x0, float y0, float x1, float y1, Rgba c, float width = 1.0f);
    void fillEllipse(float cx, float cy, float rx, float ry, Rgba c);
    void strokeEllipse(float cx, float cy, float rx, float ry, Rgba c, float width = 1.0f);
    void fillCircle(float cx, float cy, float r, Rgba c) { fillEllipse(cx, cy, r, r, c); }
    void fillRoundRect(int x, int y, int w, int h, float radius, Rgba c);
    // A border of the given width lying inside the rounded rectangle.
    void strokeRoundRect(int x, int y, int w, int h, float radius, Rgba c, float width = 1.0f);
    // Even-odd filling, anti-aliased by 4x4 samples per pixel.
    void fillPolygon(const std::vector<PointF>& points, Rgba c);
    // The face with lit top and left edges and shaded bottom and right ones (swapped when sunken),
    // each band fading over depth pixels.
    void bevelRect(int x, int y, int w, int h, int depth, Rgba face, bool raised = true, float strength = 0.5f);

    // Source-over of the whole source (or its rectangle sx, sy, w, h) at (dx, dy).
    void blit(const Canvas& src, int dx, int dy, float opacity = 1.0f);
    void blit(const Canvas& src, int sx, int sy, int w, int h, int dx, int dy, float opacity = 1.0f);
    // Plain copy of a rectangle, alpha included.
    void copyRect(const Canvas& src, int sx, int sy, int w, int h, int dx, int dy);
    Canvas crop(int x, int y, int w, int h) const;

private:
    // Clips x, y, w, h to the canvas; false when nothing remains.
    bool clip(int& x, int& y, int& w, int& h) const;
    // Calls cov(px, py) for each pixel of the box and blends c by the coverage it returns.
    template <class Coverage> void paintBox(float x0, float y0, float x1, float y1, Rgba c, Coverage cov);

    int width_ = 0, height_ = 0;
    std::vector<Rgba> pixels_;
};

} // namespace tg
