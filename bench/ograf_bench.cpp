// The graphics library's hot paths on the 1024x768 5-6-5 surface. Every figure is printed as a
// ratio to a memcpy of the surface's 1,572,864 bytes measured in this same run (vs_memcpy), and
// to a peer doing the same work where one exists (vs_peer: pixman or SDL2's surface routines).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "og/formats.h"
#include "og/ograf.h"

#include "bench_timing.h"
#include "rle_cache.h"

namespace {

using namespace benchtime;

constexpr int kW = 1024, kH = 768;

struct Screen {
    OgSurface* s = ogCreateScreen(nullptr, 0, 0, kW, kH, 0);
    ~Screen() { ogDestroyScreen(s); }
    uint16_t* pixels() const { return ogSurfacePixels(s, nullptr, nullptr); }
};

pixman_image_t* pixmanOn(uint16_t* pixels) {
    return pixman_image_create_bits(PIXMAN_r5g6b5, kW, kH, reinterpret_cast<uint32_t*>(pixels), kW * 2);
}

// ---- Baselines ----

void BM_Memcpy(benchmark::State& state) {
    uint16_t* a = alignedSurface();
    uint16_t* b = alignedSurface();
    runVsMemcpy(state, [&] {
        std::memcpy(b, a, kSurfaceBytes);
        benchmark::DoNotOptimize(b);
    });
    std::free(a);
    std::free(b);
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);

// ---- Full-screen fill, against pixman_fill ----

double pixmanFillNs() {
    static const double ns = [] {
        uint16_t* p = alignedSurface();
        const double t = meanNs([&] {
            pixman_fill(reinterpret_cast<uint32_t*>(p), kW * 2 / 4, 16, 0, 0, kW, kH, 0x8410);
            benchmark::DoNotOptimize(p);
        });
        std::free(p);
        return t;
    }();
    return ns;
}

void BM_PixmanFill(benchmark::State& state) {
    uint16_t* p = alignedSurface();
    runVsMemcpy(state, [&] { pixman_fill(reinterpret_cast<uint32_t*>(p), kW * 2 / 4, 16, 0, 0, kW, kH, 0x8410); });
    std::free(p);
}
BENCHMARK(BM_PixmanFill)->Unit(benchmark::kMicrosecond);

void BM_FillScreen(benchmark::State& state) {
    Screen sc;
    runVsMemcpy(
        state, [&] { ogFillRect(sc.s, 0x808080, 0, 0, kW - 1, kH - 1); }, pixmanFillNs());
}
BENCHMARK(BM_FillScreen)->Unit(benchmark::kMicrosecond);

// ---- Full-screen opaque 5-6-5 picture, against SDL_BlitSurface ----

OgPicture* picture565() {
    OgPicture* p = ogAlloc(kSurfaceBytes + ogfmt::kHeaderBytes);
    for (int i = 0; i < kW * kH; ++i) ogfmt::wr16(p + 2 * i, uint16_t(i * 7 + (i >> 10) * 13));
    ogfmt::writeHeader(p + kSurfaceBytes, ogfmt::DiskHeader{0, 0, kW, kH, 0, OG_TYPE_565, int32_t(kSurfaceBytes), 0});
    return p;
}

struct SdlPair {
    uint16_t* srcPixels = alignedSurface();
    uint16_t* dstPixels = alignedSurface();
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(srcPixels, kW, kH, 16, kW * 2, SDL_PIXELFORMAT_RGB565);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormatFrom(dstPixels, kW, kH, 16, kW * 2, SDL_PIXELFORMAT_RGB565);
    SdlPair() { SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE); }
    ~SdlPair() {
        SDL_FreeSurface(src);
        SDL_FreeSurface(dst);
        std::free(srcPixels);
        std::free(dstPixels);
    }
    void blit() { SDL_BlitSurface(src, nullptr, dst, nullptr); }
};

double sdlBlitNs() {
    static const double ns = [] {
        SdlPair pair;
        return meanNs([&] { pair.blit(); });
    }();
    return ns;
}

void BM_SdlBlit565(benchmark::State& state) {
    SdlPair pair;
    runVsMemcpy(state, [&] { pair.blit(); });
}
BENCHMARK(BM_SdlBlit565)->Unit(benchmark::kMicrosecond);

void BM_Picture565(benchmark::State& state) {
    Screen sc;
    OgPicture* p = picture565();
    runVsMemcpy(
        state, [&] { ogDrawPicture(sc.s, p); }, sdlBlitNs());
    ogFree(p);
}
BENCHMARK(BM_Picture565)->Unit(benchmark::kMicrosecond);

// ---- Full-screen 8-bit RLE picture, half of it transparent, through its palette ----

// Each row alternates opaque and transparent (skipped) stretches of equal length ranges, so half
// the pixels are drawn, in runs as the picture tools pack them. The first picture has the runs of
// large painted areas (stretches of 64 to 448 pixels, runs of 16 to 128); the second the short
// runs of shaded, detailed art (stretches of 8 to 56 pixels, runs of 4 to 28).
OgPicture* pictureRle(int minStretch, int maxStretch, int minRun, int maxRun, int& runs) {
    Rng rng{12345};
    std::vector<uint8_t> codes;
    runs = 0;
    for (int y = 0; y < kH; ++y) {
        int x = 0;
        bool opaque = (y & 1) != 0;
        while (x < kW) {
            const int n = std::min(kW - x, minStretch + int(rng.next() % uint32_t(maxStretch - minStretch + 1)));
            if (opaque) {
                for (int left = n; left > 0;) {
                    const int run = std::min(left, minRun + int(rng.next() % uint32_t(maxRun - minRun + 1)));
                    codes.push_back(uint8_t(run));
                    codes.push_back(uint8_t(rng.next()));
                    left -= run;
                    ++runs;
                }
            } else {
                for (int left = n; left > 0; left -= 255)
                    codes.insert(codes.end(), {0, 2, uint8_t(std::min(left, 255)), 0});
            }
            x += n;
            opaque = !opaque;
        }
        codes.insert(codes.end(), {0, 0});
    }
    codes.insert(codes.end(), {0, 1});
    OgPicture* p = ogAlloc(codes.size() + ogfmt::kHeaderBytes);
    std::memcpy(p, codes.data(), codes.size());
    ogfmt::writeHeader(p + codes.size(),
                       ogfmt::DiskHeader{0, 0, kW, kH, 0, OG_TYPE_RLE, int32_t(codes.size()), OG_FLAG_RLESKIP});
    return p;
}

// Argument 2: the short runs with the picture 100 pixels left of the surface, cut by its edge.
void BM_PictureRleHalfTransparent(benchmark::State& state) {
    Screen sc;
    int runs = 0;
    const bool shortRuns = state.range(0) != 0;
    OgPicture* p = shortRuns ? pictureRle(8, 56, 4, 28, runs) : pictureRle(64, 448, 16, 128, runs);
    if (state.range(0) == 2) ogSetPos(p, -100, 0);
    OgPalette* pal = reinterpret_cast<OgPalette*>(ogAlloc(512));
    Rng rng{99};
    for (int i = 0; i < 256; ++i) pal[i] = uint16_t(rng.next());
    ogSelectPalette(pal);
    state.SetLabel(state.range(0) == 2 ? "short runs, cut on the left" : shortRuns ? "short runs" : "long runs");
    runVsMemcpy(state, [&] { ogDrawPicture(sc.s, p); });
    state.counters["runs"] = runs;
    ogFree(p);
    ogFree(pal);
}
BENCHMARK(BM_PictureRleHalfTransparent)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// ---- 100 sprites of 48 by 48 pixels drawn again, as a scene's actors are frame after frame ----

// A rounded body of runs of one to eight pixels on a transparent ground.
OgPicture* spriteRle(Rng& rng) {
    constexpr int kSide = 48;
    std::vector<uint8_t> codes;
    for (int y = 0; y < kSide; ++y) {
        const int half = 8 + int(16 * std::sin(3.14159 * (y + 0.5) / kSide));
        codes.insert(codes.end(), {0, 2, uint8_t(kSide / 2 - half), 0});
        for (int left = 2 * half; left > 0;) {
            const int run = std::min(left, 1 + int(rng.next() % 8));
            codes.insert(codes.end(), {uint8_t(run), uint8_t(20 + rng.next() % 12)});
            left -= run;
        }
        codes.insert(codes.end(), {0, 0});
    }
    codes.insert(codes.end(), {0, 1});
    OgPicture* p = ogAlloc(codes.size() + ogfmt::kHeaderBytes);
    std::memcpy(p, codes.data(), codes.size());
    ogfmt::writeHeader(p + codes.size(), ogfmt::DiskHeader{0, 0, kSide, kSide, 0, OG_TYPE_RLE, int32_t(codes.size()), 0});
    return p;
}

// Argument 0: every draw walks the codes; 1: drawn again from the prepared forms.
void BM_RleSprites(benchmark::State& state) {
    Screen sc;
    Rng rng{31};
    OgPalette* pal = reinterpret_cast<OgPalette*>(ogAlloc(512));
    for (int i = 0; i < 256; ++i) pal[i] = uint16_t(rng.next());
    ogSelectPalette(pal);
    std::vector<OgPicture*> sprites;
    for (int i = 0; i < 100; ++i) {
        sprites.push_back(spriteRle(rng));
        ogSetPos(sprites.back(), i * 97 % (kW - 48), i * 61 % (kH - 48));
    }
    og::setPreparedRleEnabled(state.range(0) != 0);
    state.SetLabel(state.range(0) ? "prepared" : "walked");
    runVsMemcpy(state, [&] {
        for (OgPicture* p : sprites) ogDrawPicture(sc.s, p);
    });
    og::setPreparedRleEnabled(true);
    for (OgPicture* p : sprites) ogFree(p);
    ogFree(pal);
}
BENCHMARK(BM_RleSprites)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// ---- Full-screen fill at alpha 128, against pixman's OVER of a solid on r5g6b5 ----

struct PixmanOver {
    uint16_t* pixels = alignedSurface();
    pixman_image_t* dst = pixmanOn(pixels);
    pixman_image_t* solid;
    PixmanOver() {
        // 50% grey at alpha 128, premultiplied
        pixman_color_t c{0x4040, 0x4040, 0x4040, 0x8080};
        solid = pixman_image_create_solid_fill(&c);
    }
    ~PixmanOver() {
        pixman_image_unref(solid);
        pixman_image_unref(dst);
        std::free(pixels);
    }
    void draw() { pixman_image_composite32(PIXMAN_OP_OVER, solid, nullptr, dst, 0, 0, 0, 0, 0, 0, kW, kH); }
};

double pixmanOverNs() {
    static const double ns = [] {
        PixmanOver o;
        return meanNs([&] { o.draw(); });
    }();
    return ns;
}

void BM_PixmanOverSolid(benchmark::State& state) {
    PixmanOver o;
    runVsMemcpy(state, [&] { o.draw(); });
}
BENCHMARK(BM_PixmanOverSolid)->Unit(benchmark::kMicrosecond);

void BM_FillScreenAlpha128(benchmark::State& state) {
    Screen sc;
    ogSetAlpha(sc.s, 1, 128);
    runVsMemcpy(
        state, [&] { ogFillRect(sc.s, 0x808080, 0, 0, kW - 1, kH - 1); }, pixmanOverNs());
}
BENCHMARK(BM_FillScreenAlpha128)->Unit(benchmark::kMicrosecond);

// ---- One line of 40 characters ----

// A font shaped like the game's 16-pixel text: glyphs of 5 to 9 by 9 to 12 pixels, where four
// coverage bytes in ten are empty, three full and three partly covered (anti-aliased edges).
std::vector<uint8_t> fontImage() {
    Rng rng{4242};
    std::vector<uint8_t> table(256 * ogfmt::kGlyphBytes, 0), data;
    for (int c = 32; c < 256; ++c) {
        const int w = 5 + int(rng.next() % 5), h = 9 + int(rng.next() % 4);
        uint8_t* t = table.data() + c * ogfmt::kGlyphBytes;
        ogfmt::wr16(t, uint16_t(w + 1));
        ogfmt::wr16(t + 2, 0);
        ogfmt::wr16(t + 4, uint16_t(13 - h));
        ogfmt::wr16(t + 6, uint16_t(w));
        ogfmt::wr16(t + 8, uint16_t(h));
        ogfmt::wr32(t + 12, uint32_t(data.size()));
        for (int i = 0; i < w * h; ++i) {
            const uint32_t r = rng.next() % 10;
            data.push_back(r < 4 ? 0 : r < 7 ? 255 : uint8_t(1 + rng.next() % 254));
        }
    }
    std::vector<uint8_t> out(ogfmt::kFontHeaderBytes + table.size() + data.size());
    std::memcpy(out.data(), ogfmt::kFontMagic, 4);
    ogfmt::wr32(out.data() + 4, ogfmt::kFontVersion);
    ogfmt::wr32(out.data() + 8, 16);
    ogfmt::wr32(out.data() + 12, 13);
    ogfmt::wr32(out.data() + 16, 10);
    ogfmt::wr32(out.data() + 20, 256);
    ogfmt::wr32(out.data() + 24, uint32_t(ogfmt::kFontHeaderBytes));
    ogfmt::wr32(out.data() + 28, uint32_t(ogfmt::kFontHeaderBytes + table.size()));
    std::memcpy(out.data() + ogfmt::kFontHeaderBytes, table.data(), table.size());
    std::memcpy(out.data() + ogfmt::kFontHeaderBytes + table.size(), data.data(), data.size());
    return out;
}

void BM_Text40(benchmark::State& state) {
    Screen sc;
    // The font goes through a pack in memory, as the game loads it.
    const std::vector<uint8_t> image = fontImage();
    std::vector<uint8_t> pack(ogfmt::kPackHeaderBytes);
    pack.insert(pack.end(), image.begin(), image.end());
    const uint32_t index = uint32_t(pack.size());
    const std::string name = "bench.eft";
    pack.push_back(uint8_t(name.size()));
    pack.insert(pack.end(), name.begin(), name.end());
    pack.push_back(0);
    uint8_t f[12];
    ogfmt::wr32(f, uint32_t(ogfmt::kPackHeaderBytes));
    ogfmt::wr32(f + 4, uint32_t(image.size()));
    ogfmt::wr32(f + 8, uint32_t(image.size()));
    pack.insert(pack.end(), f, f + 12);
    std::memcpy(pack.data(), ogfmt::kPackMagic, 4);
    ogfmt::wr32(pack.data() + 4, ogfmt::kPackVersion);
    ogfmt::wr32(pack.data() + 8, 1);
    ogfmt::wr32(pack.data() + 12, index);
    char path[] = "/tmp/ograf_benchXXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0 || write(fd, pack.data(), pack.size()) != ssize_t(pack.size())) {
        state.SkipWithError("cannot write the font pack");
        return;
    }
    close(fd);
    OgPack* pk = ogOpenPack(path, 0);
    OgFont* font = ogLoadFont(pk, "bench.eft");
    unlink(path);
    if (!font) {
        state.SkipWithError("font did not load");
        return;
    }
    OgTextStyle style;
    ogInitTextStyle(font, &style);
    style.colour = 0xFFE0;
    const char* text = "Leopards counted this year: 142 (Hasan).";
    static_assert(sizeof("Leopards counted this year: 142 (Hasan).") == 41);
    runVsMemcpy(state, [&] { ogDrawText(sc.s, &style, text, 100, 300); });
    ogFree(font);
    ogClosePack(pk);
}
BENCHMARK(BM_Text40)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
