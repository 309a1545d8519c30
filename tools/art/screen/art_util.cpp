/*
 * Turns painted canvases into finished pictures: it shrinks them by area averaging, hardens their
 * soft edges, joins frames into strips and writes picture and palette files. The painting steps
 * return a new canvas and leave their input alone, so they can be chained in front of the writers.
 * The writers print a failure to stderr and return false, leaving the caller to decide whether to
 * go on.
 */
#include "art_util.h"

namespace art {

// Each target pixel covers a source rectangle of sx by sy, and source pixels count by their
// overlap with it. Going from 5 wide to 2, sx is 2.5: the first pixel takes columns 0 and 1 whole
// and half of column 2, the second takes the other half.
Canvas downsample(const Canvas& src, int w, int h) {
    Canvas out(w, h);
    const float sx = float(src.width()) / float(w), sy = float(src.height()) / float(h);
    for (int y = 0; y < h; ++y) {
        const float y0 = y * sy, y1 = (y + 1) * sy;
        for (int x = 0; x < w; ++x) {
            const float x0 = x * sx, x1 = (x + 1) * sx;
            float r = 0, g = 0, b = 0, a = 0, area = 0;
            // Rounding can push y1 slightly past the last row, so the height is checked as well.
            for (int yy = int(y0); yy < int(std::ceil(y1)) && yy < src.height(); ++yy) {
                const float wy = std::min(y1, float(yy + 1)) - std::max(y0, float(yy));
                if (wy <= 0) continue;
                const Rgba* row = src.row(yy);
                for (int xx = int(x0); xx < int(std::ceil(x1)) && xx < src.width(); ++xx) {
                    const float wx = std::min(x1, float(xx + 1)) - std::max(x0, float(xx));
                    if (wx <= 0) continue;
                    // Colour is weighted by alpha and later divided by the summed alpha. Half
                    // opaque red and half clear black gives full red at half alpha, not dark red.
                    const float wgt = wx * wy, al = row[xx].a / 255.0f * wgt;
                    r += row[xx].r * al;
                    g += row[xx].g * al;
                    b += row[xx].b * al;
                    a += al;
                    area += wgt;
                }
            }
            if (a > 0) out.setPixel(x, y, Rgba{u8(r / a), u8(g / a), u8(b / a), u8(a / area * 255.0f)});
        }
    }
    return out;
}

Canvas settleEdges(const Canvas& art, Rgba edge) {
    Canvas out(art.width(), art.height());
    for (int y = 0; y < art.height(); ++y)
        for (int x = 0; x < art.width(); ++x) {
            const Rgba p = art.pixel(x, y);
            // Alpha 127 is dropped and 128 is kept as opaque. A kept channel of 200 at alpha 128
            // over an edge of 100 becomes 150.
            if (p.a < 128) continue;
            const float t = p.a / 255.0f;
            out.setPixel(x, y, Rgba{u8(edge.r + (p.r - edge.r) * t), u8(edge.g + (p.g - edge.g) * t),
                                    u8(edge.b + (p.b - edge.b) * t), 255});
        }
    return out;
}

std::vector<PointF> smoothLine(const std::vector<PointF>& pts, int steps) {
    if (pts.size() < 3) return pts;
    std::vector<PointF> out;
    // Indices past either end repeat the end point, which gives the first and last segments their
    // missing neighbour.
    auto at = [&](long i) { return pts[size_t(std::clamp<long>(i, 0, long(pts.size()) - 1))]; };
    for (long i = 0; i + 1 < long(pts.size()); ++i) {
        const PointF p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        // Each segment starts exactly on its first point and stops short of its last, which the
        // next segment supplies; the final point is added after the loop. Four points at 8 steps
        // give 25.
        for (int s = 0; s < steps; ++s) {
            const float t = float(s) / float(steps), t2 = t * t, t3 = t2 * t;
            auto cr = [&](float a, float b, float c, float d) {
                return 0.5f * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
            };
            out.push_back(PointF{cr(p0.x, p1.x, p2.x, p3.x), cr(p0.y, p1.y, p2.y, p3.y)});
        }
    }
    out.push_back(pts.back());
    return out;
}

bool writePicture(const std::string& folder, const std::string& name, const Canvas& c, bool keyed) {
    std::string error;
    if (!tg::writeFile(folder + "/" + name, tg::writeQib565(c, keyed), &error)) {
        std::fprintf(stderr, "screen_art: %s: %s\n", name.c_str(), error.c_str());
        return false;
    }
    return true;
}

bool writePalette(const std::string& folder, const std::string& name, const std::vector<const Canvas*>& group) {
    // The pictures are 16-bit; the palette the tables name is the group's colours, for the tools
    // that want one.
    std::vector<Canvas> small;
    std::vector<const Canvas*> sources;
    // Quarter size leaves about a sixteenth of the pixels to count. The floor of 1 keeps a canvas
    // under 4 pixels from shrinking to nothing.
    for (const Canvas* c : group) small.push_back(downsample(*c, std::max(1, c->width() / 4), std::max(1, c->height() / 4)));
    // Pointers are taken in a second loop, once small has stopped growing, since push_back may
    // move its elements.
    for (const Canvas& c : small) sources.push_back(&c);
    tg::QuantizeOptions options;
    options.colours = 256;
    const tg::Palette palette = tg::makePalette(sources, options);
    std::string error;
    if (!tg::writeFile(folder + "/" + name, tg::paletteFile(palette), &error)) {
        std::fprintf(stderr, "screen_art: %s: %s\n", name.c_str(), error.c_str());
        return false;
    }
    return true;
}

// Frames of 10x4 and 6x5 give a 10x9 strip with the second at y 4, against the left edge.
Canvas stack(const std::vector<Canvas>& frames) {
    int w = 0, h = 0;
    for (const Canvas& f : frames) {
        w = std::max(w, f.width());
        h += f.height();
    }
    Canvas out(w, h);
    int y = 0;
    for (const Canvas& f : frames) {
        out.copyRect(f, 0, 0, f.width(), f.height(), 0, y);
        y += f.height();
    }
    return out;
}

} // namespace art
