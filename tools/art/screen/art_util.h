// Small painting helpers shared by the game screen's art: colour arithmetic, shapes in a unit box
// scaled to any size, downsampling and the writing of the pictures.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tg/canvas.h"
#include "tg/file_io.h"
#include "tg/font_face.h"
#include "tg/noise.h"
#include "tg/palette.h"
#include "tg/qib.h"

namespace art {

using tg::Canvas;
using tg::PointF;
using tg::Rgba;
using tg::rgb;
using tg::lighten;
using tg::withAlpha;

inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline uint8_t u8(float v) { return uint8_t(std::clamp(std::lrint(v), 0L, 255L)); }

// Every channel times f (alpha kept).
inline Rgba scale(Rgba c, float f) { return Rgba{u8(c.r * f), u8(c.g * f), u8(c.b * f), c.a}; }
inline Rgba mixRgb(Rgba a, Rgba b, float t) {
    t = clamp01(t);
    return Rgba{u8(a.r + (b.r - a.r) * t), u8(a.g + (b.g - a.g) * t), u8(a.b + (b.b - a.b) * t), a.a};
}
inline float luma(Rgba c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
inline Rgba greyed(Rgba c, float amount) {
    const uint8_t l = u8(luma(c));
    return mixRgb(c, Rgba{l, l, l, c.a}, amount);
}

// A shape in a unit box (0..1 both ways) placed at x, y with size s.
struct Box {
    float x, y, s;
    float px(float u) const { return x + u * s; }
    float py(float v) const { return y + v * s; }
    PointF p(float u, float v) const { return PointF{px(u), py(v)}; }
};

inline void polygon(Canvas& c, const Box& b, std::initializer_list<std::pair<float, float>> pts, Rgba colour) {
    std::vector<PointF> v;
    for (const auto& [u, w] : pts) v.push_back(b.p(u, w));
    c.fillPolygon(v, colour);
}
inline void disc(Canvas& c, const Box& b, float u, float v, float r, Rgba colour) { c.fillCircle(b.px(u), b.py(v), r * b.s, colour); }
inline void ellipse(Canvas& c, const Box& b, float u, float v, float rx, float ry, Rgba colour) {
    c.fillEllipse(b.px(u), b.py(v), rx * b.s, ry * b.s, colour);
}
inline void stroke(Canvas& c, const Box& b, float u0, float v0, float u1, float v1, float w, Rgba colour) {
    c.line(b.px(u0), b.py(v0), b.px(u1), b.py(v1), colour, std::max(1.0f, w * b.s));
}

// Area-averaged resampling to w x h (alpha weighted).
Canvas downsample(const Canvas& src, int w, int h);

// A canvas that is transparent where coverage is below half and opaque elsewhere, its edge
// pixels composited over the given colour so they do not fringe.
Canvas settleEdges(const Canvas& art, Rgba edge);

// Catmull-Rom points through a polyline, n steps per segment.
std::vector<PointF> smoothLine(const std::vector<PointF>& pts, int steps);

// Writing: ".dib" and ".qib" members as 16-bit pictures, keyed when they have transparency.
bool writePicture(const std::string& folder, const std::string& name, const Canvas& c, bool keyed);
bool writePalette(const std::string& folder, const std::string& name, const std::vector<const Canvas*>& group);

// A vertical strip of frames, top to bottom.
Canvas stack(const std::vector<Canvas>& frames);

// Text painted with a face; null faces draw nothing.
struct Fonts {
    std::unique_ptr<tg::FontFace> bold11, bold9, regular9, condensed9, bold14;
};

} // namespace art
