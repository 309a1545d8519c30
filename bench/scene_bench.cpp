// The scene engine's hot paths on the 1024x768 5-6-5 surface: a scene background drawn from
// 16-bit tiles, and the unpacking and packing of full-screen 8-bit pictures. Every figure is
// printed as a ratio to a memcpy of the surface's 1,572,864 bytes measured in this same run
// (vs_memcpy), and the tile background also to pixman copying the same tile pieces (vs_peer).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "og/formats.h"
#include "og/ograf.h"
#include "playlets/actor.h"
#include "playlets/event_hook.h"
#include "playlets/imaging.h"
#include "playlets/picture_packing.h"
#include "playlets/scene.h"
#include "playlets/task_queue.h"

#include "bench_timing.h"

namespace {

using namespace benchtime;

constexpr int kW = 1024, kH = 768;

// The ratios compare the fastest batches of the operation and of the baseline, so a busy machine
// slows both alike instead of only the one that ran while it was busy.
void run(benchmark::State& state, const std::function<void()>& op, double peerNs = 0) {
    const double base = measureMemcpyNs();
    for (auto _ : state) {
        op();
        benchmark::ClobberMemory();
    }
    const double ns = meanNs([&] {
        op();
        benchmark::ClobberMemory();
    });
    state.counters["vs_memcpy"] = ns / base;
    if (peerNs > 0) state.counters["vs_peer"] = ns / peerNs;
}

void messages(const char*, const char*) {}

// The engine drawing onto a memory surface.
struct Target {
    playlets::CGsys holder;
    Target() {
        playlets::SetMessageReporter(messages);
        holder.surface = ogCreateScreen(nullptr, 0, 0, kW, kH, 0);
        playlets::SetDrawTarget(&holder);
    }
    ~Target() {
        playlets::SetDrawTarget(nullptr);
        ogDestroyScreen(holder.surface);
    }
};

// A tile of shaded 5-6-5 pixels.
playlets::DescPtr tile(int w, int h, uint32_t seed) {
    std::vector<uint8_t> data(size_t(w) * size_t(h) * 2 + ogfmt::kHeaderBytes);
    Rng rng{seed};
    for (int i = 0; i < w * h; ++i) ogfmt::wr16(data.data() + 2 * i, uint16_t(rng.next()));
    ogfmt::writeHeader(data.data() + data.size() - ogfmt::kHeaderBytes,
                       ogfmt::DiskHeader{0, 0, w, h, 0, OG_TYPE_565, w * h * 2, 0});
    playlets::BlockPtr b(ogAlloc(data.size()));
    std::memcpy(b.get(), data.data(), data.size());
    return playlets::DescOfBlock(std::move(b));
}

// A scene of across x down tiles of tw x th.
std::unique_ptr<playlets::Scene> tiledScene(int across, int down, int tw, int th) {
    auto s = std::make_unique<playlets::Scene>();
    auto bg = std::make_unique<playlets::ImageObject>();
    bg->picture->width = across * tw;
    bg->picture->height = down * th;
    s->statics.push_back(std::move(bg));
    std::vector<std::unique_ptr<playlets::TilePicture>> grid;
    for (int i = 0; i < across; ++i)
        for (int j = 0; j < down; ++j)
            grid.push_back(std::make_unique<playlets::TilePicture>(tile(tw, th, uint32_t(1 + i * down + j))));
    s->SetTiles(across, down, std::move(grid));
    return s;
}

// pixman copying the parts of tw x th tiles that cover the view at (left, top).
double pixmanTilesNs(int tw, int th, int left, int top) {
    uint16_t* screen = alignedSurface();
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_r5g6b5, kW, kH, reinterpret_cast<uint32_t*>(screen), kW * 2);
    std::vector<std::vector<uint16_t>> pixels;
    std::vector<pixman_image_t*> tiles;
    struct Piece {
        pixman_image_t* src;
        int dx, dy;
    };
    std::vector<Piece> pieces;
    for (int y = -(top % th); y < kH; y += th) {
        for (int x = -(left % tw); x < kW; x += tw) {
            pixels.emplace_back(size_t(tw) * size_t(th), uint16_t(pieces.size() * 977));
            tiles.push_back(pixman_image_create_bits(PIXMAN_r5g6b5, tw, th,
                                                     reinterpret_cast<uint32_t*>(pixels.back().data()), tw * 2));
            pieces.push_back({tiles.back(), x, y});
        }
    }
    const double t = meanNs([&] {
        for (const Piece& p : pieces) {
            const int x1 = std::max(p.dx, 0), y1 = std::max(p.dy, 0);
            const int x2 = std::min(p.dx + tw, kW), y2 = std::min(p.dy + th, kH);
            pixman_image_composite(PIXMAN_OP_SRC, p.src, nullptr, dst, int16_t(x1 - p.dx), int16_t(y1 - p.dy), 0, 0,
                                   int16_t(x1), int16_t(y1), uint16_t(x2 - x1), uint16_t(y2 - y1));
        }
        benchmark::DoNotOptimize(screen);
    });
    for (pixman_image_t* t2 : tiles) pixman_image_unref(t2);
    pixman_image_unref(dst);
    std::free(screen);
    return t;
}

void BM_Memcpy(benchmark::State& state) {
    uint16_t* a = alignedSurface();
    uint16_t* b = alignedSurface();
    run(state, [&] {
        std::memcpy(b, a, kSurfaceBytes);
        benchmark::DoNotOptimize(b);
    });
    std::free(a);
    std::free(b);
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);

// The whole frame of a scene without objects: the tiles under the view. Arguments: the tile
// size (1024 x 768, the scenes' screen-sized tiles, or 256 x 256) and whether the view lies on
// tile edges or 100, 50 into the scene, cutting the tiles at every edge.
void BM_SceneBackgroundFromTiles(benchmark::State& state) {
    Target target;
    const bool big = state.range(0) == 1024;
    const int tw = big ? 1024 : 256, th = big ? 768 : 256;
    auto scene = big ? tiledScene(2, 2, tw, th) : tiledScene(8, 6, tw, th);
    const int left = state.range(1) ? 100 : 0, top = state.range(1) ? 50 : 0;
    playlets::ViewportRect = CRect{left, top, left + kW - 1, top + kH - 1};
    const double peer = pixmanTilesNs(tw, th, left, top);
    run(state, [&] { scene->Draw(); }, peer);
    playlets::ViewportRect = CRect{0, 0, kW - 1, kH - 1};
}
BENCHMARK(BM_SceneBackgroundFromTiles)
    ->Args({1024, 0})
    ->Args({1024, 1})
    ->Args({256, 0})
    ->Args({256, 1})
    ->Unit(benchmark::kMicrosecond);

// A full-screen 8-bit picture as the scenes have them: a sky of whole-row runs, hills in runs of
// tens of pixels, and detail (trees, grass) in runs of one to four pixels over a fifth of it.
std::vector<std::vector<uint8_t>> scenePicture() {
    Rng rng{99};
    std::vector<std::vector<uint8_t>> rows(kH, std::vector<uint8_t>(kW));
    for (int y = 0; y < kH; ++y) {
        auto& row = rows[size_t(y)];
        if (y < 250) {
            std::fill(row.begin(), row.end(), uint8_t(10 + y / 25));
            continue;
        }
        for (int x = 0; x < kW;) {
            const bool detail = (x / 128 + y / 64) % 5 == 0;
            const int run = detail ? 1 + int(rng.next() % 4) : 20 + int(rng.next() % 100);
            const uint8_t v = detail ? uint8_t(100 + rng.next() % 50) : uint8_t(40 + (x / 97 + y / 31) % 30);
            for (int k = 0; k < run && x < kW; ++k) row[size_t(x++)] = v;
        }
    }
    return rows;
}

playlets::DescPtr cmpPicture(const std::vector<std::vector<uint8_t>>& rows) {
    const int64_t stride = ogfmt::cmpStride(kW);
    std::vector<uint8_t> data(size_t(stride) * kH + ogfmt::kHeaderBytes);
    for (int y = 0; y < kH; ++y) std::copy(rows[size_t(y)].begin(), rows[size_t(y)].end(), data.begin() + (kH - 1 - y) * stride);
    ogfmt::writeHeader(data.data() + stride * kH,
                       ogfmt::DiskHeader{0, 0, kW, kH, 0, OG_TYPE_CMP, int32_t(stride * kH), 0});
    playlets::BlockPtr b(ogAlloc(data.size()));
    std::memcpy(b.get(), data.data(), data.size());
    return playlets::DescOfBlock(std::move(b));
}

void BM_DecodeFullScreenRle(benchmark::State& state) {
    playlets::PaletteTable = nullptr;
    playlets::DescPtr rle = playlets::Encode(cmpPicture(scenePicture()).get());
    state.counters["codes_kb"] = double(rle->dataSize) / 1024.0;
    run(state, [&] { benchmark::DoNotOptimize(playlets::Decode(rle.get())); });
}
BENCHMARK(BM_DecodeFullScreenRle)->Unit(benchmark::kMicrosecond);

// A dithered picture: every pixel a run of its own, the worst case of the packing.
void BM_DecodeFullScreenRleDithered(benchmark::State& state) {
    playlets::PaletteTable = nullptr;
    std::vector<std::vector<uint8_t>> rows(kH, std::vector<uint8_t>(kW));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) rows[size_t(y)][size_t(x)] = uint8_t(1 + ((x ^ y) & 1));
    playlets::DescPtr rle = playlets::Encode(cmpPicture(rows).get());
    run(state, [&] { benchmark::DoNotOptimize(playlets::Decode(rle.get())); });
}
BENCHMARK(BM_DecodeFullScreenRleDithered)->Unit(benchmark::kMicrosecond);

// Raw pictures are packed on every draw.
void BM_EncodeFullScreen(benchmark::State& state) {
    playlets::PaletteTable = nullptr;
    playlets::DescPtr cmp = cmpPicture(scenePicture());
    run(state, [&] { benchmark::DoNotOptimize(playlets::Encode(cmp.get())); });
}
BENCHMARK(BM_EncodeFullScreen)->Unit(benchmark::kMicrosecond);

// An RLE frame of an animal: a body of shaded runs on a transparent ground, one shape per frame.
playlets::DescPtr animalFrame(int w, int h, int frame, bool rle = true) {
    std::vector<std::vector<uint8_t>> rows(size_t(h), std::vector<uint8_t>(size_t(w), 0));
    for (int y = 0; y < h; ++y) {
        const int half = int(double(w) * 0.45 * std::sqrt(std::max(0.0, 1.0 - std::pow((y - h / 2.0) / (h / 2.0), 2))));
        const int sway = (frame % 2) * 2 - 1;
        for (int x = w / 2 - half + sway; x < w / 2 + half + sway; ++x)
            if (x >= 0 && x < w) rows[size_t(y)][size_t(x)] = uint8_t(20 + (x / 6 + y / 5 + frame) % 12);
    }
    const int64_t stride = ogfmt::cmpStride(w);
    std::vector<uint8_t> data(size_t(stride) * size_t(h) + ogfmt::kHeaderBytes);
    for (int y = 0; y < h; ++y)
        std::copy(rows[size_t(y)].begin(), rows[size_t(y)].end(), data.begin() + (h - 1 - y) * stride);
    ogfmt::writeHeader(data.data() + stride * h,
                       ogfmt::DiskHeader{0, 0, w, h, 0, OG_TYPE_CMP, int32_t(stride * h), OG_FLAG_KEYED});
    playlets::BlockPtr b(ogAlloc(data.size()));
    std::memcpy(b.get(), data.data(), data.size());
    playlets::DescPtr cmp = playlets::DescOfBlock(std::move(b));
    return rle ? playlets::Encode(cmp.get()) : std::move(cmp); // RLE: transparent pixels become skips
}

int32_t quietHook(playlets::GameMessage* m, int32_t deleteAfter) {
    std::unique_ptr<playlets::GameMessage> owned(deleteAfter ? m : nullptr);
    return 1;
}

// One frame of a scene as the games run it: every actor ticked (a looping walk of four frames
// that moves it across the scene), then the tiles and the actors drawn. Half the actors walk the
// other way in mirrored copies of the walk. Argument: the actors' size.
void BM_SceneTickAndDrawWith100Actors(benchmark::State& state) {
    Target target;
    const int size = int(state.range(0));
    const bool rle = state.range(1) != 0;
    const bool hidden = state.range(1) == 2;
    auto scene = tiledScene(2, 1, 1024, 768); // a panorama of two screen-sized tiles
    playlets::ViewportRect = CRect{0, 0, kW - 1, kH - 1};
    auto oldHook = playlets::EngineEventHook;
    playlets::EngineEventHook = quietHook;
    std::vector<uint8_t> colours(1024);
    for (int i = 0; i < 256; ++i) {
        colours[4 * i] = uint8_t(i * 3);
        colours[4 * i + 1] = uint8_t(i * 5);
        colours[4 * i + 2] = uint8_t(255 - i);
    }
    playlets::CopyPaletteTable(colours.data());
    std::vector<playlets::Actor*> actors;
    Rng rng{7};
    for (int n = 0; n < 100; ++n) {
        auto a = std::make_unique<playlets::Actor>();
        a->id = uint16_t(100 + n);
        a->pictures.push_back(std::make_unique<playlets::ActorPicture>(animalFrame(size, size, 0, rle), 1));
        std::vector<playlets::Movement::FrameSpec> frames;
        for (int f = 0; f < 4; ++f) frames.push_back({std::make_unique<playlets::FramePicture>(animalFrame(size, size, f + 1, rle)), CPoint{3, 0}});
        a->movements.push_back(playlets::Movement::Build(1, a->pictures[0].get(), {}, std::move(frames), a->pictures[0].get(), {3, 0}));
        a->movements.push_back(playlets::Movement::MirrorOf(*a->movements[0], *a));
        a->movements.back()->id = 2;
        a->depth = int32_t(rng.next() % 50);
        playlets::Actor* raw = static_cast<playlets::Actor*>(scene->AdoptObject(std::move(a), true));
        raw->PlaceAt(int32_t(rng.next() % uint32_t(kW - size)), int32_t(rng.next() % uint32_t(kH - size)), 1, 0);
        raw->StartLoopingMovement(n % 2 ? 2 : 1, 0);
        if (hidden) raw->flags &= uint16_t(~playlets::Actor::kVisible);
        actors.push_back(raw);
    }
    scene->MakeCurrent();
    // Walkers that leave the view come back in on the other side.
    auto frame = [&] {
        scene->Tick();
        for (playlets::Actor* a : actors) {
            if (a->x > kW) a->SetPosition(a->x - kW - size, a->y);
            if (a->x < -size) a->SetPosition(a->x + kW + size, a->y);
        }
        scene->Draw();
    };
    run(state, frame);
    // The graphics library's share: the same frames put on the surface by themselves, and the
    // tiles by themselves.
    std::vector<const OgPictureHeader*> shown;
    for (playlets::Actor* a : actors)
        if (a->movement && a->movement->CurrentFrame()) shown.push_back(a->movement->CurrentFrame()->Descriptor());
    const double base = measureMemcpyNs();
    const double blits = meanNs([&] {
        for (size_t i = 0; i < shown.size(); ++i) playlets::DrawPictureAt(shown[i], int(i * 37 % 900), int(i * 53 % 700));
        benchmark::ClobberMemory();
    });
    const double tiles = meanNs([&] {
        scene->DrawRange(9999, 0, true);
        benchmark::ClobberMemory();
    });
    state.counters["blits_vs_memcpy"] = blits / base;
    state.counters["tiles_vs_memcpy"] = tiles / base;
    int64_t pixels = 0;
    for (playlets::Actor* a : actors) pixels += int64_t(a->GetFrameSize().x) * a->GetFrameSize().y;
    state.counters["actor_pixels"] = double(pixels);
    scene.reset();
    playlets::CurrentScene = nullptr;
    playlets::EngineEventHook = oldHook;
}
BENCHMARK(BM_SceneTickAndDrawWith100Actors)->Args({32, 1})->Args({48, 1})->Args({64, 1})->Args({48, 2})->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
