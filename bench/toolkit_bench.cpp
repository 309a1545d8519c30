// The widget toolkit's two hot paths, inside a started game application on the scripted back end
// with the game's fonts and pictures: a mouse move dispatched through 200 registered controls, and
// a full-screen dialog with 40 widgets drawn. Each figure is also printed as a ratio to a memcpy of
// the 1024x768 16-bit surface measured in this same run (vs_memcpy).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/bar_gauge.h"
#include "app/buttons.h"
#include "app/dialog_frame.h"
#include "app/edit_field.h"
#include "app/lists.h"
#include "app/resource_manager.h"
#include "app/scroll_bar.h"
#include "app/tab_bar.h"
#include "app/text_widgets.h"
#include "sys/window.h"
#include "sys/winconst.h"

#include "bench_timing.h"

namespace {

using namespace benchtime;


// Borrowed from the unique_ptr in main, which sets it before any benchmark runs. The benchmarks
// use it without a null check.
GameApplication* g_app = nullptr;

void BM_Memcpy(benchmark::State& state) {
    std::vector<uint8_t> a(kSurfaceBytes, 0x5A), b(kSurfaceBytes);
    runVsMemcpy(state, [&] {
        std::memcpy(b.data(), a.data(), kSurfaceBytes);
        // Marks the copied bytes as used, so the compiler cannot drop a memcpy whose result is
        // never read.
        benchmark::DoNotOptimize(b.data());
    });
}
// The library computes such statistics across repetitions, so the "min" row needs a run with more
// than one repetition.
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);

// 200 controls in a grid over the screen; the pointer moves between two of them, so every move
// walks the whole list and two controls change their highlight.
void BM_DispatchMouseMove200(benchmark::State& state) {
    Widget* root = g_app->rootWidget();
    // Owns the controls, so they are destroyed on return. The library may call this function
    // several times while it settles the iteration count, and each call builds its own 200.
    std::vector<std::unique_ptr<Control>> controls;
    for (int i = 0; i < 200; ++i) {
        // Twenty columns 51 pixels apart and ten rows 76 apart, with one pixel between neighbours.
        // The last control, i = 199, starts at (969, 684) and ends at (1019, 759), just inside
        // 1024x768.
        const int x = (i % 20) * 51, y = (i / 20) * 76;
        controls.push_back(std::make_unique<Control>(root, Rect{x, y, x + 50, y + 75}, nullptr, nullptr, false));
    }
    InputDispatcher* d = g_app->dispatcher();
    int k = 0;
    runVsMemcpy(state, [&] {
        // The first call has k = 0 and gives x = 600, the next gives 30, and so on in turn. At y =
        // 300 these points lie in row 3, columns 11 and 0, which are controls 71 and 60.
        const int x = (k++ & 1) ? 30 : 600;
        benchmark::DoNotOptimize(d->dispatch(sys::WM_MOUSEMOVE, 0, sys::makeLParam(x, 300)));
    });
    state.counters["listeners"] = double(d->listenerCount());
}
BENCHMARK(BM_DispatchMouseMove200)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);

// A dialog over the whole screen with 40 widgets of every kind, drawn in full.
struct FullScreenDialog : DialogFrame {
    FullScreenDialog()
        : DialogFrame(Rect{0, 30, 1012, 756}, nullptr, kOk | kCancel | kHelp | kMinimise) {}
    // The list is cleared first, while its ListBox still exists: widgets.clear() destroys that
    // object and leaves the pointer dangling. The null test covers a dialog that was never built.
    ~FullScreenDialog() override {
        if (list) list->clear();
        widgets.clear();
    }
    template <class T>
    T* add(std::unique_ptr<T> w) {
        T* raw = w.get();
        widgets.push_back(std::move(w));
        return raw;
    }
    void build() override {
        DialogFrame::build(); // 4 command buttons
        setCaption("Statistics of the fund");
        const int l = left(), t = top();
        auto* tabs = add(std::make_unique<TabBar>(this));
        tabs->addTextTab("tt_ok");
        tabs->addTextTab("tt_cancel");
        tabs->select(0);
        for (int i = 0; i < 5; ++i) { // 5 labels
            auto* lb = add(std::make_unique<Label>(this, "Leopards in the reserve"));
            lb->setRect(Rect{l + 30, t + 60 + 30 * i, l + 330, t + 80 + 30 * i});
        }
        for (int i = 0; i < 6; ++i) { // 6 buttons
            // Three columns by two rows: i = 4 falls in column 1, row 1, so its left edge is l +
            // 460 and its top t + 100.
            auto* b = add(std::make_unique<CaptionButton>(this, Rect{l + 360 + 100 * (i % 3), t + 60 + 40 * (i / 3), l + 450 + 100 * (i % 3), 0},
                                                          nullptr, nullptr));
            b->setCaption("Button");
        }
        for (int i = 0; i < 6; ++i) { // 6 check boxes
            auto* c = add(std::make_unique<CheckBox>(this, Rect{l + 360, t + 160 + 24 * i, 0, 0}, nullptr, nullptr));
            c->setCaption("A switch of the options");
            c->setChecked(i % 2 == 0);
        }
        for (int i = 0; i < 2; ++i) { // 2 edit fields
            auto* e = add(std::make_unique<EditField>(this, Rect{l + 30, t + 320 + 40 * i, l + 330, 0}, nullptr, nullptr));
            e->setCaption("Ranger Anna");
        }
        add(std::make_unique<Slider>(this, Rect{l + 30, t + 410, l + 330, 0}))->setValue(40);
        list = add(std::make_unique<ListBox>(this, Rect{l + 660, t + 60, l + 960, t + 300}, nullptr));
        list->addColumn(200);
        // The rows get the list as parent and are not put in widgets, so the destructor reaches
        // them through list->clear().
        for (int i = 0; i < 8; ++i) new Label(list, "Anti-poaching patrol"); // 8 rows
        list->select(3);
        add(std::make_unique<ScrollBar>(this, Rect{l + 962, t + 60, 0, t + 300}))->setRange(0, 5);
        for (int i = 0; i < 2; ++i) { // 2 gauges
            auto* g = add(std::make_unique<BarGauge>(this, Rect{l + 360, t + 320 + 30 * i, l + 620, t + 340 + 30 * i}));
            g->setRange(0, 100);
            g->setValue(60);
            g->setCaption("60%");
        }
        auto* panel = add(std::make_unique<TextPanel>(this, Rect{l + 660, t + 320, l + 980, t + 480}));
        panel->setMultiLine(true);
        panel->setCaption("Leopards need large quiet forests with enough deer. Patrols keep the poachers out, "
                          "fodder fields carry the deer through the winter, and fire teams keep the forest.");
        add(std::make_unique<LinkText>(this, Rect{l + 660, t + 500, l + 900, t + 520}, "tt_help"));
        add(std::make_unique<PictureView>(this, Rect{l + 30, t + 480, l + 256, t + 501}))->setPicture(49);
    }
    ListBox* list = nullptr;
    std::vector<std::unique_ptr<Widget>> widgets;
};

// Counts descendants at every depth but not w itself, so a leaf gives 0, and a widget with two
// children, one of them holding three leaves, gives 5.
int countWidgets(const Widget* w) {
    int n = 0;
    for (int i = 0; i < w->childCount(); ++i) n += 1 + countWidgets(w->childAt(i));
    return n;
}

void BM_RedrawFullScreenDialog40(benchmark::State& state) {
    auto* dialog = new FullScreenDialog;
    // Built once, outside the measured lambda, so the figure leaves out the cost of creating the
    // widgets.
    dialog->build();
    runVsMemcpy(state, [&] { dialog->drawIfVisible(); });
    // Counted before close(), while the dialog and its children are still there to walk.
    state.counters["widgets"] = double(countWidgets(dialog));
    dialog->close();
}
BENCHMARK(BM_RedrawFullScreenDialog40)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);

} // namespace

int main(int argc, char** argv) {
    // The back end is chosen before the application object is created and initialised.
    sys::selectBackend(sys::BackendKind::Scripted);
    auto app = std::make_unique<GameApplication>();
    if (!app->init("", sys::SW_SHOWNORMAL, "Taigrun.ini")) return 1;
    ResourceManager::get().searchPath().addFolder(TAIGRUN_GAME_DIR "/data");
    // Must come before RunSpecifiedBenchmarks, which calls the functions that dereference g_app;
    // the BENCHMARK lines only register them.
    g_app = app.get();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    app->shutdown();
    return 0;
}
