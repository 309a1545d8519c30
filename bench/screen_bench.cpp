// The game screen, started as the game starts it, with the game's own data: a full redraw of the
// screen zoomed in with the leopard layer smoothed, the names and the icons on; the drawing part of
// a frame step in which nothing changed; and scrolling the map by its screen edge (run under
// xvfb-run for that: it needs a display, and reports the frame rate it kept and the speed of the
// map). The first two are also printed as a ratio to a memcpy of the 1024x768 16-bit surface
// measured in this same run (vs_memcpy).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "app/application.h"
#include "app/ui_feedback.h"
#include "screens/game_screen.h"
#include "screens/map_view.h"
#include "screens/screen_install.h"
#include "sys/window.h"
#include "sys/winconst.h"
#include "world/layer_state.h"
#include "world/map_camera.h"
#include "world/map_grid.h"
#include "world/world_install.h"

#include "bench_timing.h"

namespace {

using namespace benchtime;


GameApplication* g_app = nullptr;
Point g_pointer{512, 384};

// The view over the valley's villages, zoomed in, with the leopards smoothed, both kinds of
// names, the village icons and the icons of two anti-poaching teams (a dozen cells each).
void busyScreen() {
    LayerState& layers = LayerState::get();
    layers.setFlags(kLayerZoomedOut, false);
    for (uint32_t f : {0x1u, 0x40u, 0x80u, 0x200u, 0x400u, 0x800u, 0x100u}) layers.setFlags(f, true);
    MapCamera& camera = MapCamera::get();
    camera.setSmoothNav(false);
    camera.setSmoothLayers(true);
    camera.centreOn(Point{1000, 1150}, false);
    for (int y = 28; y < 31; ++y)
        for (int x = 22; x < 26; ++x) MapGrid::get().cell(x, y).flags |= 0x20;
    for (int y = 33; y < 36; ++y)
        for (int x = 30; x < 34; ++x) MapGrid::get().cell(x, y).flags |= 0x20;
    g_app->redrawScreen();
}

void BM_Memcpy(benchmark::State& state) {
    std::vector<uint8_t> a(kSurfaceBytes, 0x5A), b(kSurfaceBytes);
    runVsMemcpy(state, [&] {
        std::memcpy(b.data(), a.data(), kSurfaceBytes);
        benchmark::DoNotOptimize(b.data());
    });
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);

void BM_FullRedraw(benchmark::State& state) {
    busyScreen();
    runVsMemcpy(state, [] { g_app->redrawScreen(); });
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);


// The root widget's update when nothing is dirty: the walk over the tree and the edge check.
void BM_UnchangedFrameDrawing(benchmark::State& state) {
    busyScreen();
    Widget* root = g_app->rootWidget();
    runVsMemcpy(state, [root] { root->update(); });
}
BENCHMARK(BM_UnchangedFrameDrawing)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);

// Real frames on the display while the pointer rests at the left edge: the map runs from the right
// end of the map to the left one at 800 pixels a second, every frame redrawing the map view.
void BM_EdgeScrollOnTheDisplay(benchmark::State& state) {
    if (sys::backendKind() != sys::BackendKind::Sdl || !std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display: run under xvfb-run");
        for (auto _ : state) {}
        return;
    }
    busyScreen();
    auto* screen = static_cast<GameScreen*>(g_app->rootWidget());
    MapCamera& camera = MapCamera::get();
    for (auto _ : state) {
        camera.scrollBy(kScrollMaxX - camera.scroll().x, 0, false);
        g_pointer = Point{0, 384};
        while (screen->mapView()->state() != MapView::kEdgeScroll) g_app->frameStep();
        const int x0 = camera.scroll().x;
        int frames = 0;
        const auto start = std::chrono::steady_clock::now();
        while (camera.scroll().x > 200) {
            g_app->frameStep();
            ++frames;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds / frames);
        state.counters["fps"] = frames / seconds;
        state.counters["px_per_s"] = (x0 - camera.scroll().x) / seconds;
        g_pointer = Point{512, 384};
        for (int i = 0; i < 3; ++i) g_app->frameStep();
    }
}
BENCHMARK(BM_EdgeScrollOnTheDisplay)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    sys::selectBackend(std::getenv("DISPLAY") ? sys::BackendKind::Sdl : sys::BackendKind::Scripted);
    installWorld();
    installScreens();
    uiFeedbackHooks().pointerPosition = [] { return g_pointer; };
    auto app = std::make_unique<GameApplication>();
    if (!app->init("", sys::SW_SHOWNORMAL, "Taigrun.ini")) return 1;
    g_app = app.get();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    app->shutdown();
    return 0;
}
