/*
 * Reduces true-colour pictures to a palette of at most 256 colours and maps their pixels to its
 * indices. makePalette counts the colours, cuts the set into boxes by repeated median cuts and
 * takes one mean colour per box. mapToPalette then looks up the nearest entry for each pixel, with
 * or without error diffusion, and quantize runs both steps for one picture. Both steps work out
 * the colour count and the transparent index from the options, so a palette must be mapped with
 * the options it was made with.
 */
#include "tg/palette.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "og/formats.h"

namespace tg {
namespace {

// Alpha 127 counts as transparent and 128 as opaque; no partial transparency survives.
constexpr uint8_t kOpaqueAlpha = 128;

struct Entry {
    uint32_t rgb;    // 0xRRGGBB
    uint64_t weight; // pixels of this colour
};

// Axis 0 is red, 1 green and 2 blue: 0x123456 with axis 1 shifts by 8 and gives 0x34.
int channel(uint32_t rgb, int axis) { return int(rgb >> (16 - 8 * axis)) & 0xFF; }

struct Box {
    // Half-open range. The boxes cover the array without overlap, and sorting inside one leaves
    // the others valid.
    size_t begin, end; // range in the entry array
    double error;      // weighted squared distance to the mean; 0 when it cannot be split
};

// Needs no second pass for the mean: per channel it takes the weighted sum of squares less the
// squared weighted sum over the weight. Two colours of weight 1 with red 0 and 10 give 100 - 100 /
// 2 = 50, which is 25 for each.
double boxError(const std::vector<Entry>& e, size_t begin, size_t end) {
    // One colour cannot be split, and an empty range would divide by a weight of 0.
    if (end - begin < 2) return 0;
    double w = 0, s[3] = {0, 0, 0}, q[3] = {0, 0, 0};
    for (size_t i = begin; i < end; ++i) {
        const double wt = double(e[i].weight);
        w += wt;
        for (int a = 0; a < 3; ++a) {
            const double v = channel(e[i].rgb, a);
            s[a] += wt * v;
            q[a] += wt * v * v;
        }
    }
    double err = 0;
    for (int a = 0; a < 3; ++a) err += q[a] - s[a] * s[a] / w;
    return err;
}

// Splits at the weighted median of the channel with the widest spread; returns the split point.
size_t splitBox(std::vector<Entry>& e, const Box& box) {
    int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    for (size_t i = box.begin; i < box.end; ++i)
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], channel(e[i].rgb, a));
            hi[a] = std::max(hi[a], channel(e[i].rgb, a));
        }
    int axis = 0;
    // On equal spread the lower axis wins, so red goes before green and green before blue.
    for (int a = 1; a < 3; ++a)
        if (hi[a] - lo[a] > hi[axis] - lo[axis]) axis = a;
    // Equal channel values fall back to the full colour, which makes the order, and so the
    // palette, repeatable.
    std::sort(e.begin() + long(box.begin), e.begin() + long(box.end), [axis](const Entry& x, const Entry& y) {
        const int cx = channel(x.rgb, axis), cy = channel(y.rgb, axis);
        return cx != cy ? cx < cy : x.rgb < y.rgb;
    });
    uint64_t total = 0;
    for (size_t i = box.begin; i < box.end; ++i) total += e[i].weight;
    uint64_t run = 0;
    size_t split = box.begin + 1;
    // Stops one short of the end so that both halves keep an entry; the box must hold at least
    // two. Weights 1, 1, 6 never reach half of 8 before the last entry and split after the second;
    // weights 5, 1, 1 split after the first.
    for (size_t i = box.begin; i < box.end - 1; ++i) {
        run += e[i].weight;
        split = i + 1;
        if (run * 2 >= total) break;
    }
    return split;
}

// The range must not be empty, since the sums are divided by its weight. Red 0 with weight 3 and
// red 100 with weight 1 give 25.
Rgba meanColour(const std::vector<Entry>& e, size_t begin, size_t end) {
    double w = 0, s[3] = {0, 0, 0};
    for (size_t i = begin; i < end; ++i) {
        w += double(e[i].weight);
        for (int a = 0; a < 3; ++a) s[a] += double(e[i].weight) * channel(e[i].rgb, a);
    }
    auto c = [&](int a) { return uint8_t(std::clamp(std::lrint(s[a] / w), 0L, 255L)); };
    return Rgba{c(0), c(1), c(2), 255};
}

// Squared distance with green counted most and red least: a difference of 10 costs 400 in green,
// 300 in blue and 200 in red. The largest result, 9 * 255 * 255, fits an int.
int distance(Rgba a, int r, int g, int b) {
    const int dr = int(a.r) - r, dg = int(a.g) - g, db = int(a.b) - b;
    return 2 * dr * dr + 4 * dg * dg + 3 * db * db;
}

// With a negative index there is no transparency, and pixels of low alpha are treated as ordinary
// colours.
bool isTransparent(const QuantizeOptions& o, Rgba p) { return o.transparentIndex >= 0 && p.a < kOpaqueAlpha; }

// Holds a reference to the palette, which must outlive the matcher and stay unchanged, as cached
// answers are not dropped.
class Matcher {
public:
    Matcher(const Palette& p, const QuantizeOptions& o) : palette_(p), skip_(o.transparentIndex) {
        count_ = std::clamp(o.colours, 1, 256);
    }
    // The lowest index wins a tie. The transparent entry is skipped so that an opaque pixel does
    // not turn transparent; if it is the sole entry, the result is 0.
    uint8_t nearest(int r, int g, int b) const {
        int best = -1, bestD = 0;
        for (int i = 0; i < count_; ++i) {
            if (i == skip_) continue;
            const int d = distance(palette_.colours[size_t(i)], r, g, b);
            if (best < 0 || d < bestD) best = i, bestD = d;
        }
        return uint8_t(best < 0 ? 0 : best);
    }
    // Leaves alpha out of the key because the distance ignores it too.
    uint8_t cached(Rgba c) {
        const uint32_t key = uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
        auto it = cache_.find(key);
        if (it != cache_.end()) return it->second;
        const uint8_t i = nearest(c.r, c.g, c.b);
        cache_.emplace(key, i);
        return i;
    }

private:
    const Palette& palette_;
    int skip_, count_;
    std::unordered_map<uint32_t, uint8_t> cache_;
};

} // namespace

Palette makePalette(const std::vector<const Canvas*>& pictures, const QuantizeOptions& options) {
    const int count = std::clamp(options.colours, 1, 256);
    const int transparent = options.transparentIndex >= 0 && options.transparentIndex < 256 ? options.transparentIndex : -1;
    // The transparent entry takes a slot only when it lies inside the count: 256 colours with
    // index 255 leave 255, while 16 colours with index 255 leave 16.
    const size_t usable = size_t(count - (transparent >= 0 && transparent < count ? 1 : 0));

    std::unordered_map<uint32_t, uint64_t> histogram;
    for (const Canvas* c : pictures) {
        if (!c) continue;
        for (const Rgba& p : c->pixels()) {
            if (isTransparent(options, p)) continue;
            ++histogram[uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b];
        }
    }
    std::vector<Entry> entries;
    entries.reserve(histogram.size());
    for (const auto& [rgb, weight] : histogram) entries.push_back(Entry{rgb, weight});
    // The hash map has no fixed order, so sorting keeps equal input giving equal palettes.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.rgb < b.rgb; });

    std::vector<Rgba> chosen;
    if (entries.size() <= usable) {
        for (const Entry& e : entries) chosen.push_back(rgb(e.rgb));
    } else {
        std::vector<Box> boxes{Box{0, entries.size(), boxError(entries, 0, entries.size())}};
        while (boxes.size() < usable) {
            auto worst = std::max_element(boxes.begin(), boxes.end(),
                                          [](const Box& a, const Box& b) { return a.error < b.error; });
            if (worst->error <= 0) break;
            // A copy, because the old end is still needed after *worst is overwritten. That write
            // must also come before push_back, which may move the boxes.
            const Box box = *worst;
            const size_t split = splitBox(entries, box);
            *worst = Box{box.begin, split, boxError(entries, box.begin, split)};
            boxes.push_back(Box{split, box.end, boxError(entries, split, box.end)});
        }
        for (const Box& b : boxes) chosen.push_back(meanColour(entries, b.begin, b.end));
    }

    Palette palette;
    size_t next = 0;
    // Fills the slots in order, stepping over the transparent one; slots at or past the count and
    // slots left over are black.
    for (int i = 0; i < 256; ++i) {
        Rgba c = kBlack;
        if (i == transparent) {
            c = options.transparentWhite ? kWhite : rgb(0xFF00FF);
        } else if (i < count && next < chosen.size()) {
            c = chosen[next++];
        }
        // Only the transparent entry may be pure white when the scenes look for white.
        if (options.transparentWhite && i != transparent && c == kWhite) c = Rgba{255, 255, 254, 255};
        palette.colours[size_t(i)] = c;
    }
    return palette;
}

IndexedImage mapToPalette(const Canvas& picture, const Palette& palette, const QuantizeOptions& options) {
    IndexedImage out;
    out.width = picture.width();
    out.height = picture.height();
    out.transparentIndex = options.transparentIndex >= 0 && options.transparentIndex < 256 ? options.transparentIndex : -1;
    out.indices.resize(size_t(out.width) * size_t(out.height));
    Matcher matcher(palette, options);
    if (!options.dither) {
        for (size_t i = 0; i < out.indices.size(); ++i) {
            const Rgba p = picture.pixels()[i];
            out.indices[i] = isTransparent(options, p) ? uint8_t(out.transparentIndex) : matcher.cached(p);
        }
        return out;
    }
    // Error of the current and the next row, three channels per pixel, one pixel of margin each side.
    const size_t w = size_t(out.width);
    // Pixel x lives at slot x + 1. The margins take what the first pixel sends to the lower left
    // and the last one to the right, so the loop needs no edge tests.
    std::vector<float> cur((w + 2) * 3, 0.0f), nxt((w + 2) * 3, 0.0f);
    for (int y = 0; y < out.height; ++y) {
        std::fill(nxt.begin(), nxt.end(), 0.0f);
        for (size_t x = 0; x < w; ++x) {
            const Rgba p = picture.row(y)[x];
            uint8_t& dst = out.indices[size_t(y) * w + x];
            if (isTransparent(options, p)) {
                dst = uint8_t(out.transparentIndex);
                // A transparent pixel passes no error on, and what its neighbours sent it is
                // dropped.
                continue;
            }
            float want[3] = {float(p.r), float(p.g), float(p.b)};
            int v[3];
            for (int a = 0; a < 3; ++a)
                v[a] = int(std::clamp(std::lrint(want[a] + cur[(x + 1) * 3 + size_t(a)]), 0L, 255L));
            dst = matcher.nearest(v[0], v[1], v[2]);
            const Rgba got = palette.colours[dst];
            const int g[3] = {got.r, got.g, got.b};
            for (int a = 0; a < 3; ++a) {
                // The error is taken from the clamped value, so it cannot build up beyond the
                // colour range. An error of 16 sends 7 right, 3 lower left, 5 down and 1 lower
                // right, the Floyd-Steinberg shares.
                const float err = float(v[a] - g[a]);
                cur[(x + 2) * 3 + size_t(a)] += err * 7.0f / 16.0f;
                nxt[x * 3 + size_t(a)] += err * 3.0f / 16.0f;
                nxt[(x + 1) * 3 + size_t(a)] += err * 5.0f / 16.0f;
                nxt[(x + 2) * 3 + size_t(a)] += err * 1.0f / 16.0f;
            }
        }
        std::swap(cur, nxt);
    }
    return out;
}

// The palette pointer may be null when the caller wants the indices alone.
IndexedImage quantize(const Canvas& picture, const QuantizeOptions& options, Palette* palette) {
    const Palette p = makePalette({&picture}, options);
    if (palette) *palette = p;
    return mapToPalette(picture, p, options);
}

// Four bytes per entry: red, green, blue and a fourth that keeps the 0 of the fill.
std::vector<uint8_t> paletteFile(const Palette& palette) {
    std::vector<uint8_t> out(ogfmt::kPaletteBytes, 0);
    for (size_t i = 0; i < 256; ++i) {
        out[i * 4] = palette.colours[i].r;
        out[i * 4 + 1] = palette.colours[i].g;
        out[i * 4 + 2] = palette.colours[i].b;
    }
    return out;
}

} // namespace tg
