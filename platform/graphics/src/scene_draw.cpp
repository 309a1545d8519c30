// The drawing operations that only the scenes library calls: blended, effect, scaled and rotated
// pictures and the copy of the surface. They share one plain path: the picture decoded to 5-6-5
// colours with an opacity mask, then sampled pixel by pixel into the clipped target rectangle.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "internal.h"
#include "kernels.h"
#include "rle_walk.h"

namespace og {

// Decodes a picture into two arrays, top row first: its 5-6-5 colours and a mask that is 1 where a
// pixel shows. The mask is needed because an untouched pixel also holds colour 0. The CMP and 565
// branches index v.data without looking at v.bytes, so the view must already have passed
// checkHeader. On false, out is unchanged.
bool sample(const PictureView& v, const uint16_t* pal, Sampler& out) {
    if (v.width <= 0 || v.height <= 0 || int64_t(v.width) * v.height > kMaxSampledArea) return false;
    const size_t w = size_t(v.width), h = size_t(v.height);
    out.w = v.width;
    out.h = v.height;
    out.colour.assign(w * h, 0);
    out.opaque.assign(w * h, 0);
    const bool keyed = (v.flags & OG_FLAG_KEYED) != 0;
    const uint8_t key = static_cast<uint8_t>(v.flags);
    auto put = [&](int64_t row, int64_t col, uint8_t index) {
        // RLE data chooses its own rows and columns, so this range test keeps the writes inside
        // the arrays. The key index is the low byte of flags and counts only with OG_FLAG_KEYED.
        if (row < 0 || row >= v.height || col < 0 || col >= v.width || (keyed && index == key)) return;
        // Stored rows run bottom up: in a picture 3 high, stored row 0 lands in array row 2.
        const size_t at = size_t(v.height - 1 - row) * w + size_t(col);
        out.colour[at] = pal[index];
        out.opaque[at] = 1;
    };
    if (v.type == OG_TYPE_CMP) {
        const size_t stride = size_t(ogfmt::cmpStride(v.width));
        for (size_t r = 0; r < h; ++r)
            for (size_t c = 0; c < w; ++c) put(int64_t(r), int64_t(c), v.data[r * stride + c]);
    } else if (v.type == OG_TYPE_565) {
        const bool key565 = (v.flags & OG_FLAG_KEY565) != 0;
        for (size_t r = 0; r < h; ++r) {
            for (size_t c = 0; c < w; ++c) {
                const uint16_t p = ogfmt::rd16(v.data + 2 * (r * w + c));
                if (key565 && p == OG_KEY565) continue;
                const size_t at = (h - 1 - r) * w + c;
                out.colour[at] = p;
                out.opaque[at] = 1;
            }
        }
    } else {
        // RLE as the picture drawer reads it: runs end at the width, skips are transparent.
        walkRle(
            v.data, v.bytes, v.height,
            [&](int64_t row, int64_t col, int n, uint8_t value) {
                for (int64_t c = col; c < std::min<int64_t>(col + n, v.width); ++c) put(row, c, value);
            },
            [&](int64_t row, int64_t col, const uint8_t* bytes, int n) {
                for (int k = 0; k < n && col + k < v.width; ++k) put(row, col + k, bytes[k]);
            });
    }
    return true;
}

namespace {

// Rebuilds the caller's header as a DiskHeader so that checkHeader can test it against the bytes
// available at its pixels. The view points at those pixels, so they must stay alive while it is
// used.
bool viewOfHeader(const OgPictureHeader& hd, PictureView& v) {
    if (!hd.pixels) return false;
    const ogfmt::DiskHeader h{hd.x, hd.y, hd.width, hd.height, 0, hd.type, hd.dataSize, hd.flags};
    if (!checkHeader(h, bytesAvailableAt(hd.pixels))) return false;
    v = PictureView{h.x, h.y, h.width, h.height, h.type, h.flags, hd.pixels, static_cast<size_t>(h.dataSize)};
    return true;
}

bool viewOfBlock(const OgPicture* p, PictureView& v) {
    OgPictureHeader hd;
    return ogGetDesc(p, &hd) && viewOfHeader(hd, v);
}


// Zero or less means unblended and gives 255. Otherwise 0.5 becomes 127.5 and rounds to 128, while
// a tiny value such as 0.001 rounds to 0, at which drawSampled draws nothing.
uint32_t blendLevel(const OgSurface* s) {
    if (s->blend <= 0.0f) return 255;
    return static_cast<uint32_t>(std::clamp<long>(std::lrint(double(s->blend) * 255.0), 0, 255));
}

uint16_t halve(uint16_t c) { return shade565(c, 0); }

// Scales the channels apart, each clamped to its own 5- or 6-bit range: at gain 2 a red of 20
// stops at 31 while a green of 20 becomes 40.
uint16_t gain565(uint16_t c, float gain) {
    auto ch = [gain](uint32_t v, uint32_t max) {
        return static_cast<uint32_t>(std::clamp<long>(std::lrint(double(v) * double(gain)), 0, long(max)));
    };
    return static_cast<uint16_t>(ch(c >> 11, 31) << 11 | ch((c >> 5) & 63, 63) << 5 | ch(c & 31, 31));
}

// The sampled picture stretched over dw x dh pixels at (x, y), clipped; colours through tf.
template <class Transform>
void drawSampled(OgSurface* s, const Sampler& src, int64_t x, int64_t y, int64_t dw, int64_t dh, uint32_t level,
                 Transform tf) {
    if (dw <= 0 || dh <= 0 || level == 0) return;
    const IRect& c = s->clip;
    const int64_t x1 = std::max<int64_t>(x, c.x1), x2 = std::min<int64_t>(x + dw - 1, c.x2);
    const int64_t y1 = std::max<int64_t>(y, c.y1), y2 = std::min<int64_t>(y + dh - 1, c.y2);
    if (x1 > x2 || y1 > y2) return;
    for (int64_t sy = y1; sy <= y2; ++sy) {
        // Offsets count from the unclipped y, so clipping hides rows without shifting the picture.
        // With 2 source rows over 5 target rows, offsets 0 to 2 take row 0 and offsets 3 and 4
        // take row 1.
        const size_t srow = size_t((sy - y) * src.h / dh) * size_t(src.w);
        uint16_t* d = s->row(int(sy));
        for (int64_t sx = x1; sx <= x2; ++sx) {
            const size_t at = srow + size_t((sx - x) * src.w / dw);
            if (!src.opaque[at]) continue;
            const uint16_t col = tf(src.colour[at]);
            d[sx] = level == 255 ? col : blend565(col, d[sx], level);
        }
    }
    s->dirty.mark(IRect{int(x1), int(y1), int(x2), int(y2)});
}

template <class Transform>
void drawHeader(OgSurface* s, const OgPictureHeader* hd, int64_t dw, int64_t dh, uint32_t level, Transform tf) {
    // A negative dw or dh stands for the picture's own size; the position comes from the header.
    PictureView v;
    Sampler src;
    if (!s || !hd || !viewOfHeader(*hd, v) || !sample(v, selectedPalette(), src)) return;
    drawSampled(s, src, v.x, v.y, dw < 0 ? v.width : dw, dh < 0 ? v.height : dh, level, tf);
}

} // namespace
} // namespace og

void ogSetBlend(OgSurface* s, float level) {
    // clamp would pass NaN through, so it is caught first.
    if (s) s->blend = std::isnan(level) ? 0.0f : std::clamp(level, 0.0f, 1.0f);
}

void ogSetEffect(OgSurface* s, float gain, float scale) {
    if (!s) return;
    // The factor is in thousandths: gain 500 with scale 3 gives 1.5. A negative or non-finite
    // result falls back to 1, which leaves colours as they are.
    const float g = gain * scale / 1000.0f;
    s->effectGain = std::isfinite(g) && g >= 0.0f ? g : 1.0f;
}

void ogDrawBlended(OgSurface* s, const OgPicture* p) {
    og::PictureView v;
    if (!s || !og::viewOfBlock(p, v)) return;
    const bool on = s->alphaOn;
    const uint32_t level = s->alphaLevel;
    // drawPicture gets no level argument, so the blend is lent to it through the surface's alpha
    // fields. Both must be put back afterwards or later drawing would inherit this level.
    s->alphaOn = true;
    s->alphaLevel = og::blendLevel(s);
    og::drawPicture(s, v);
    s->alphaOn = on;
    s->alphaLevel = level;
}

void ogDrawDescEffect1(OgSurface* s, const OgPictureHeader* header) {
    // s is tested here because blendLevel(s) reads it before drawHeader can make its own null
    // check.
    if (s) og::drawHeader(s, header, -1, -1, og::blendLevel(s), og::halve);
}

void ogDrawDescEffect2(OgSurface* s, const OgPictureHeader* header) {
    if (!s) return;
    const float gain = s->effectGain;
    og::drawHeader(s, header, -1, -1, og::blendLevel(s), [gain](uint16_t c) { return og::gain565(c, gain); });
}

void ogDrawDescScaled(OgSurface* s, const OgPictureHeader* header, int width, int height) {
    // Sizes of zero or less are refused here, since drawHeader would read a negative one as the
    // picture's own size.
    if (s && width > 0 && height > 0) og::drawHeader(s, header, width, height, s->level(), [](uint16_t c) { return c; });
}

void ogDrawRotated(OgSurface* s, const OgPicture* p, int, int x, int y, const float sinCos[2], int width, int height) {
    og::PictureView v;
    og::Sampler src;
    if (!s || !sinCos || width <= 0 || height <= 0 || !og::viewOfBlock(p, v) || !og::sample(v, og::selectedPalette(), src)) return;
    // The pair is used as given, without normalising: (0, 1) shows the picture upright at its own
    // size, and (0, 2) at half size.
    const float sn = sinCos[0], cs = sinCos[1];
    if (!std::isfinite(sn) || !std::isfinite(cs)) return;
    const uint32_t level = s->level();
    if (level == 0) return;
    const og::IRect& c = s->clip;
    const int64_t x1 = std::max<int64_t>(x, c.x1), x2 = std::min<int64_t>(int64_t(x) + width - 1, c.x2);
    const int64_t y1 = std::max<int64_t>(y, c.y1), y2 = std::min<int64_t>(int64_t(y) + height - 1, c.y2);
    if (x1 > x2 || y1 > y2) return;
    // Width and height bound the area drawn but do not scale the picture, whose centre is laid on
    // the area's centre. With both 4 wide and no turn, the first column has u = 0.5 - 2 = -1.5 and
    // fx = 0.5, so it shows source column 0.
    const float cx = float(width) / 2.0f, cy = float(height) / 2.0f;
    const float scx = float(src.w) / 2.0f, scy = float(src.h) / 2.0f;
    for (int64_t dy = y1; dy <= y2; ++dy) {
        uint16_t* d = s->row(int(dy));
        const float v0 = float(dy - y) + 0.5f - cy;
        for (int64_t dx = x1; dx <= x2; ++dx) {
            const float u = float(dx - x) + 0.5f - cx;
            // The destination pixel turned back by the angle lands on the source pixel it shows.
            const float fx = cs * u + sn * v0 + scx, fy = cs * v0 - sn * u + scy;
            // Written as a negated test so that NaN, possible when huge factors cancel, is skipped
            // too; it must come before the conversion to an index.
            if (!(fx >= 0.0f && fy >= 0.0f && fx < float(src.w) && fy < float(src.h))) continue;
            const size_t at = size_t(std::lrint(std::floor(fy))) * size_t(src.w) + size_t(std::lrint(std::floor(fx)));
            if (at >= src.opaque.size() || !src.opaque[at]) continue;
            d[dx] = level == 255 ? src.colour[at] : og::blend565(src.colour[at], d[dx], level);
        }
    }
    s->dirty.mark(og::IRect{int(x1), int(y1), int(x2), int(y2)});
}

OgPicture* ogGrabSurface(OgSurface* s) {
    if (!s) return nullptr;
    const size_t rowBytes = size_t(og::kWidth) * 2, dataBytes = rowBytes * og::kHeight;
    uint8_t* block = ogAlloc(dataBytes + ogfmt::kHeaderBytes);
    if (!block) return nullptr;
    // Rows are stored bottom up, as sample reads them, with the header after the pixels. The block
    // passes to the caller, who releases it with ogFree.
    for (int r = 0; r < og::kHeight; ++r) {
        const uint16_t* src = s->row(og::kHeight - 1 - r);
        uint8_t* dst = block + size_t(r) * rowBytes;
        for (int i = 0; i < og::kWidth; ++i) ogfmt::wr16(dst + 2 * i, src[i]);
    }
    ogfmt::writeHeader(block + dataBytes,
                       ogfmt::DiskHeader{0, 0, og::kWidth, og::kHeight, 0, OG_TYPE_565, int32_t(dataBytes), 0});
    return block;
}
