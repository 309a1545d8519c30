/*
 * Paints into a row-major array of RGBA pixels whose colours are not premultiplied by alpha.
 * Rectangle operations first cut their area with clip, while lines, ellipses and rounded
 * rectangles hand paintBox a bounding box and a function that turns a pixel centre into coverage.
 * Polygons count their own samples instead. Blended drawing ends in blendPixel, so the order of
 * calls decides what lies on top; setPixel, clear, replaceRect and copyRect overwrite the pixels,
 * alpha included.
 */
#include "tg/canvas.h"

#include <algorithm>
#include <cmath>

namespace tg {
namespace {

// Rounds to the nearest integer before clamping, so repeated blends do not drift darker as they
// would with truncation.
uint8_t toByte(float v) { return uint8_t(std::clamp(std::lrint(v), 0L, 255L)); }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Signed distance from p to a rounded box of half extents (hx, hy) and corner radius r centred at 0.
float roundBoxDistance(float px, float py, float hx, float hy, float r) {
    // qx and qy are measured from the inner box that remains when the corner radius is taken off.
    // Outside it on both axes the corner arc decides, through the square root; otherwise the
    // larger of the two does, which gives the straight sides.
    const float qx = std::fabs(px) - (hx - r), qy = std::fabs(py) - (hy - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Approximate signed distance from p to an ellipse centred at 0: the implicit value over its gradient.
float ellipseDistance(float px, float py, float rx, float ry) {
    const float f = (px * px) / (rx * rx) + (py * py) / (ry * ry) - 1.0f;
    const float gx = 2.0f * px / (rx * rx), gy = 2.0f * py / (ry * ry);
    const float g = std::sqrt(gx * gx + gy * gy);
    // At the centre the gradient vanishes and the division would fail; the negative shorter radius
    // stands for a point deep inside.
    if (g < 1e-6f) return -std::min(rx, ry);
    return f / g;
}

} // namespace

// Clamping t lets callers pass values beyond the ends, as radialGradient does for pixels outside
// its radius.
Rgba mix(Rgba a, Rgba b, float t) {
    t = clamp01(t);
    auto m = [t](uint8_t x, uint8_t y) { return toByte(float(x) + (float(y) - float(x)) * t); };
    return Rgba{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

Rgba lighten(Rgba c, float t) {
    // The target takes the alpha of c, so mix leaves the alpha unchanged.
    const Rgba target = t >= 0 ? Rgba{255, 255, 255, c.a} : Rgba{0, 0, 0, c.a};
    return mix(c, target, std::fabs(t));
}

Rgba withAlpha(Rgba c, uint8_t alpha) { return Rgba{c.r, c.g, c.b, alpha}; }

// The sizes are clamped before pixels_ is built from them, which relies on the members'
// declaration order; a negative size gives an empty canvas.
Canvas::Canvas(int width, int height, Rgba fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(size_t(width_) * size_t(height_), fill) {}

Rgba Canvas::pixel(int x, int y) const { return contains(x, y) ? row(y)[x] : kTransparent; }

void Canvas::setPixel(int x, int y, Rgba c) {
    if (contains(x, y)) row(y)[x] = c;
}

void Canvas::blendPixel(int x, int y, Rgba c, float coverage) {
    if (!contains(x, y)) return;
    // From here on sa is positive, so oa below is too and the division by it is defined.
    const float sa = float(c.a) / 255.0f * clamp01(coverage);
    if (sa <= 0.0f) return;
    Rgba& d = row(y)[x];
    if (sa >= 1.0f) {
        d = c;
        return;
    }
    const float da = float(d.a) / 255.0f;
    const float oa = sa + da * (1.0f - sa);
    // Each colour is weighted by its own alpha and divided by the resulting alpha, so a fully
    // transparent destination adds no tint. Red with alpha 128 over opaque blue gives sa = 0.502
    // and oa = 1, hence red 128, blue 127, alpha 255.
    auto ch = [&](uint8_t s, uint8_t t) { return toByte((float(s) * sa + float(t) * da * (1.0f - sa)) / oa); };
    d = Rgba{ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), toByte(oa * 255.0f)};
}

void Canvas::clear(Rgba c) { std::fill(pixels_.begin(), pixels_.end(), c); }

bool Canvas::clip(int& x, int& y, int& w, int& h) const {
    if (w <= 0 || h <= 0) return false;
    // The sums are taken in 64 bits because x + w may exceed an int. The arguments change only on
    // success: x = -3, w = 10 becomes x = 0, w = 7 on a canvas at least 7 wide.
    int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    int64_t x1 = std::min<int64_t>(int64_t(x) + w, width_), y1 = std::min<int64_t>(int64_t(y) + h, height_);
    if (x0 >= x1 || y0 >= y1) return false;
    x = int(x0), y = int(y0), w = int(x1 - x0), h = int(y1 - y0);
    return true;
}

template <class Coverage> void Canvas::paintBox(float x0, float y0, float x1, float y1, Rgba c, Coverage cov) {
    // Written as a negation so that a NaN bound is refused as well.
    if (!(x0 < x1 && y0 < y1)) return;
    const int ix0 = int(std::max(std::floor(x0), 0.0f)), iy0 = int(std::max(std::floor(y0), 0.0f));
    const int ix1 = int(std::min(std::ceil(x1), float(width_))), iy1 = int(std::min(std::ceil(y1), float(height_)));
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            // Coverage is taken at the pixel centre, and pixels outside the box are not visited,
            // so a caller must widen the box by the reach of its soft edge.
            const float k = cov(float(x) + 0.5f, float(y) + 0.5f);
            if (k > 0.0f) blendPixel(x, y, c, k);
        }
}

void Canvas::fillRect(int x, int y, int w, int h, Rgba c) {
    if (!clip(x, y, w, h)) return;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) blendPixel(i, j, c);
}

void Canvas::replaceRect(int x, int y, int w, int h, Rgba c) {
    if (!clip(x, y, w, h)) return;
    for (int j = y; j < y + h; ++j) std::fill(row(j) + x, row(j) + x + w, c);
}

void Canvas::gradientRect(int x, int y, int w, int h, Rgba from, Rgba to, Direction dir) {
    // Origin and length are kept from before clipping, so a partly hidden rectangle shows the
    // matching part of its gradient. Five rows give steps = 4, and row 2 mixes at 0.5; a single
    // row takes the first colour.
    const int ox = x, oy = y, steps = (dir == Direction::Vertical ? h : w) - 1;
    if (!clip(x, y, w, h)) return;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            const int k = dir == Direction::Vertical ? j - oy : i - ox;
            blendPixel(i, j, mix(from, to, steps > 0 ? float(k) / float(steps) : 0.0f));
        }
}

void Canvas::radialGradient(int x, int y, int w, int h, float cx, float cy, float radius, Rgba inner,
                            Rgba outer) {
    if (!clip(x, y, w, h) || radius <= 0) return;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            const float dx = float(i) + 0.5f - cx, dy = float(j) + 0.5f - cy;
            blendPixel(i, j, mix(inner, outer, std::sqrt(dx * dx + dy * dy) / radius));
        }
}

void Canvas::line(float x0, float y0, float x1, float y1, Rgba c, float width) {
    if (width <= 0) return;
    // Coverage reaches zero at half + 0.5 from the segment, so the padding of half + 1 holds the
    // whole soft edge.
    const float half = width * 0.5f, pad = half + 1.0f;
    const float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    paintBox(std::min(x0, x1) - pad, std::min(y0, y1) - pad, std::max(x0, x1) + pad, std::max(y0, y1) + pad, c,
             [&](float px, float py) {
                 float t = len2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / len2 : 0.0f;
                 // Clamping to the segment gives round ends, and a line of zero length becomes a
                 // dot. With width 1, coverage is 1 on the axis, 0.5 at half a pixel from it and 0
                 // at one pixel.
                 t = clamp01(t);
                 const float ex = px - (x0 + t * dx), ey = py - (y0 + t * dy);
                 return clamp01(half + 0.5f - std::sqrt(ex * ex + ey * ey));
             });
}

void Canvas::fillEllipse(float cx, float cy, float rx, float ry, Rgba c) {
    if (rx <= 0 || ry <= 0) return;
    // The half-pixel offset centres the fade on the outline: coverage is 0.5 where the distance is
    // 0.
    paintBox(cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1, c,
             [&](float px, float py) { return clamp01(0.5f - ellipseDistance(px - cx, py - cy, rx, ry)); });
}

void Canvas::strokeEllipse(float cx, float cy, float rx, float ry, Rgba c, float width) {
    if (rx <= 0 || ry <= 0 || width <= 0) return;
    const float half = width * 0.5f;
    paintBox(cx - rx - half - 1, cy - ry - half - 1, cx + rx + half + 1, cy + ry + half + 1, c,
             [&](float px, float py) {
                 // The absolute distance puts the band astride the outline, half the width on each
                 // side, unlike strokeRoundRect, whose band lies inside.
                 return clamp01(half + 0.5f - std::fabs(ellipseDistance(px - cx, py - cy, rx, ry)));
             });
}

void Canvas::fillRoundRect(int x, int y, int w, int h, float radius, Rgba c) {
    if (w <= 0 || h <= 0) return;
    const float hx = float(w) * 0.5f, hy = float(h) * 0.5f, cx = float(x) + hx, cy = float(y) + hy;
    const float r = std::clamp(radius, 0.0f, std::min(hx, hy));
    // No padding is needed: the straight sides fall on pixel borders, where the nearest inner
    // centres have distance -0.5 and full coverage.
    paintBox(float(x), float(y), float(x + w), float(y + h), c, [&](float px, float py) {
        return clamp01(0.5f - roundBoxDistance(px - cx, py - cy, hx, hy, r));
    });
}

void Canvas::strokeRoundRect(int x, int y, int w, int h, float radius, Rgba c, float width) {
    if (w <= 0 || h <= 0 || width <= 0) return;
    const float hx = float(w) * 0.5f, hy = float(h) * 0.5f, cx = float(x) + hx, cy = float(y) + hy;
    const float r = std::clamp(radius, 0.0f, std::min(hx, hy));
    paintBox(float(x), float(y), float(x + w), float(y + h), c, [&](float px, float py) {
        const float d = roundBoxDistance(px - cx, py - cy, hx, hy, r);
        // Takes the shape shrunk by width away from the full one. With width 1, the outermost
        // pixels of a straight side have d = -0.5 and get 1 - 0 = 1; the next have d = -1.5 and
        // get 1 - 1 = 0.
        return clamp01(0.5f - d) - clamp01(0.5f - (d + width));
    });
}

void Canvas::fillPolygon(const std::vector<PointF>& points, Rgba c) {
    if (points.size() < 3) return;
    float minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (const PointF& p : points) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const int ix0 = int(std::max(std::floor(minX), 0.0f)), ix1 = int(std::min(std::ceil(maxX), float(width_)));
    const int iy0 = int(std::max(std::floor(minY), 0.0f)), iy1 = int(std::min(std::ceil(maxY), float(height_)));
    // Must come before the buffer is sized, since a negative width cast to size_t would be
    // enormous.
    if (ix0 >= ix1 || iy0 >= iy1) return;
    constexpr int kSub = 4;
    std::vector<float> coverage(size_t(ix1 - ix0));
    std::vector<float> crossings;
    for (int y = iy0; y < iy1; ++y) {
        std::fill(coverage.begin(), coverage.end(), 0.0f);
        for (int s = 0; s < kSub; ++s) {
            const float sy = float(y) + (float(s) + 0.5f) / kSub;
            crossings.clear();
            for (size_t i = 0; i < points.size(); ++i) {
                const PointF& a = points[i];
                const PointF& b = points[(i + 1) % points.size()];
                // Counting a vertex as above only when its y is at most sy makes a shared vertex
                // count once, and skips horizontal edges, so b.y - a.y is not zero here. A closed
                // outline yields an even number of crossings.
                if ((a.y <= sy) != (b.y <= sy)) crossings.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
            }
            std::sort(crossings.begin(), crossings.end());
            for (size_t k = 0; k + 1 < crossings.size(); k += 2)
                for (int x = ix0; x < ix1; ++x)
                    for (int t = 0; t < kSub; ++t) {
                        const float sx = float(x) + (float(t) + 0.5f) / kSub;
                        // The half-open span keeps a sample on a common border from counting
                        // twice. Each hit adds 1/16, so 8 of 16 samples give 0.5.
                        if (sx >= crossings[k] && sx < crossings[k + 1])
                            coverage[size_t(x - ix0)] += 1.0f / (kSub * kSub);
                    }
        }
        // Blending waits until all four sample rows are summed, so a pixel is blended once.
        for (int x = ix0; x < ix1; ++x)
            if (coverage[size_t(x - ix0)] > 0) blendPixel(x, y, c, coverage[size_t(x - ix0)]);
    }
}

void Canvas::bevelRect(int x, int y, int w, int h, int depth, Rgba face, bool raised, float strength) {
    // Edge distances refer to the unclipped rectangle, so a cut-off side does not grow a new bevel
    // along the canvas border.
    const int ox = x, oy = y, ow = w, oh = h;
    if (!clip(x, y, w, h)) return;
    depth = std::max(depth, 0);
    const Rgba light = lighten(face, raised ? strength : -strength);
    const Rgba dark = lighten(face, raised ? -strength : strength);
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            const int left = i - ox, top = j - oy, right = ox + ow - 1 - i, bottom = oy + oh - 1 - j;
            const int nearLit = std::min(left, top), nearShaded = std::min(right, bottom);
            const int m = std::min(nearLit, nearShaded);
            Rgba c = face;
            if (m < depth) {
                // Corners split on the diagonal: the nearer edge decides, the lit side on a tie.
                const Rgba edge = nearLit <= nearShaded ? light : dark;
                // With depth 2 the outermost ring takes the full edge colour, the next one half of
                // it, and the third is plain face. Depth 0 does not get here, as m is at least 0.
                c = mix(face, edge, float(depth - m) / float(depth));
            }
            blendPixel(i, j, c);
        }
}

void Canvas::blit(const Canvas& src, int dx, int dy, float opacity) {
    blit(src, 0, 0, src.width(), src.height(), dx, dy, opacity);
}

void Canvas::blit(const Canvas& src, int sx, int sy, int w, int h, int dx, int dy, float opacity) {
    // Clip the source rectangle to the source, then the destination to this canvas.
    int cx = sx, cy = sy, cw = w, ch = h;
    if (!src.clip(cx, cy, cw, ch)) return;
    // What clipping removes on one side must shift the other. With sx = -2, w = 10, dx = -5 and
    // ample canvases, the source clip gives cx = 0, dx = -3, and the destination clip then gives
    // tx = 0, cx = 3, tw = 5.
    dx += cx - sx, dy += cy - sy;
    int tx = dx, ty = dy, tw = cw, th = ch;
    if (!clip(tx, ty, tw, th)) return;
    cx += tx - dx, cy += ty - dy;
    for (int j = 0; j < th; ++j)
        for (int i = 0; i < tw; ++i) blendPixel(tx + i, ty + j, src.row(cy + j)[cx + i], opacity);
}

void Canvas::copyRect(const Canvas& src, int sx, int sy, int w, int h, int dx, int dy) {
    int cx = sx, cy = sy, cw = w, ch = h;
    if (!src.clip(cx, cy, cw, ch)) return;
    dx += cx - sx, dy += cy - sy;
    int tx = dx, ty = dy, tw = cw, th = ch;
    if (!clip(tx, ty, tw, th)) return;
    cx += tx - dx, cy += ty - dy;
    // Rows are copied without blending, so transparent source pixels erase what was there.
    for (int j = 0; j < th; ++j) std::copy_n(src.row(cy + j) + cx, tw, row(ty + j) + tx);
}

Canvas Canvas::crop(int x, int y, int w, int h) const {
    // Starts out transparent at the full requested size, so parts of the rectangle beyond this
    // canvas stay transparent.
    Canvas out(w, h);
    out.copyRect(*this, x, y, w, h, 0, 0);
    return out;
}

} // namespace tg
