// Ten thousand random input events on the game screen through the scripted back end, with the
// game running at its top speed: clicks, drags, the wheel and keys anywhere on the screen, and now
// and then a deal whose targets are being picked. Nothing may crash or leak, and every capture and
// cursor kind taken is given back. The run is seeded (TAIGRUN_SOAK_SEED), so a failure replays.
#include "screen_fixture.h"

#include <cstdlib>
#include <random>

#include "world/deal_selection.h"
#include "world/game_clock.h"

namespace {

using namespace screentest;

struct Soak {
    std::mt19937 rng;
    int events = 0;
    int frames = 0;
    bool leftDown = false;
    bool rightDown = false;
    static constexpr int kEvents = 10000;

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    void queue(uint32_t message, uintptr_t w, int x, int y) {
        sys::script::queue(message, w, sys::makeLParam(x, y));
        ++events;
    }
    // A point: mostly on the map and the controls, sometimes at the screen's edges.
    std::pair<int, int> point() {
        switch (pick(0, 9)) {
        case 0: return {pick(0, 3) == 0 ? 0 : 1023, pick(0, 767)};
        case 1: return {pick(0, 1023), pick(0, 1) == 0 ? 0 : 767};
        case 2: return {pick(18, 202), pick(16, 199)};  // the minimap
        case 3: return {pick(0, 216), pick(190, 400)};  // the left panel's buttons
        case 4: return {pick(960, 1023), pick(0, 520)}; // the toolbar
        case 5: return {pick(280, 320), pick(680, 755)}; // the speed ruler
        default: return {pick(217, 967), pick(3, 723)};
        }
    }
    void step() {
        const int n = pick(1, 4);
        for (int i = 0; i < n && events < kEvents; ++i) {
            const auto [x, y] = point();
            const uintptr_t shift = pick(0, 4) == 0 ? sys::MK_SHIFT : 0;
            switch (pick(0, 11)) {
            case 0:
            case 1:
            case 2: queue(sys::WM_MOUSEMOVE, shift | (leftDown ? sys::MK_LBUTTON : 0), x, y); break;
            case 3:
                if (!leftDown) queue(sys::WM_LBUTTONDOWN, sys::MK_LBUTTON | shift, x, y);
                else queue(sys::WM_LBUTTONUP, shift, x, y);
                leftDown = !leftDown;
                break;
            case 4:
                if (!rightDown) queue(sys::WM_RBUTTONDOWN, sys::MK_RBUTTON, x, y);
                else queue(sys::WM_RBUTTONUP, 0, x, y);
                rightDown = !rightDown;
                break;
            case 5: queue(sys::WM_MOUSEWHEEL, uintptr_t(uint32_t(uint16_t(int16_t(pick(0, 1) ? 120 : -120))) << 16), x, y); break;
            case 6:
            case 7: {
                static const uint32_t keys[] = {sys::VK_TAB,      sys::VK_LEFT,  sys::VK_RIGHT,  sys::VK_UP,    sys::VK_DOWN,
                                                sys::VK_MULTIPLY, sys::VK_ADD,   sys::VK_SUBTRACT, sys::VK_PAUSE, sys::VK_ESCAPE,
                                                sys::VK_F1,       sys::VK_F1 + 4, sys::VK_F1 + 5, sys::VK_SHIFT, 'A', sys::VK_RETURN};
                const uint32_t k = keys[pick(0, int(std::size(keys)) - 1)];
                sys::script::queue(sys::WM_KEYDOWN, k, 1);
                sys::script::queue(sys::WM_KEYUP, k, 1);
                ++events;
                break;
            }
            case 8: queue(sys::WM_LBUTTONDBLCLK, sys::MK_LBUTTON, x, y); break;
            case 9: {
                // Now and then a deal's targets are being picked, or no longer.
                DealSelection& s = DealSelection::get();
                static const int32_t deals[] = {1, 2, 8, 14, 15, 16, 18, 19, 20, 21, 24, 25, 27, 28, 31, 33, 34};
                if (pick(0, 5) == 0) {
                    if (s.mapTarget) s.clear();
                    else s.select(deals[pick(0, int(std::size(deals)) - 1)]);
                }
                break;
            }
            default: queue(sys::WM_MOUSEMOVE, 0, x, y); break;
            }
        }
        if (events >= kEvents) {
            if (leftDown) queue(sys::WM_LBUTTONUP, 0, 512, 384);
            if (rightDown) queue(sys::WM_RBUTTONUP, 0, 512, 384);
            leftDown = rightDown = false;
            queue(sys::WM_MOUSEMOVE, 0, 100, 480);
            if (++frames > 5) sys::requestQuit();
        }
    }
};

Soak* g_soak = nullptr;

class SoakTest : public ScreenTest {};

TEST_F(SoakTest, TenThousandRandomEventsAtTopSpeed) {
    const char* env = std::getenv("TAIGRUN_SOAK_SEED");
    const unsigned seed = env ? unsigned(std::strtoul(env, nullptr, 10)) : 20261231u;
    SCOPED_TRACE("TAIGRUN_SOAK_SEED=" + std::to_string(seed));
    Soak soak{std::mt19937(seed)};
    g_soak = &soak;
    const size_t cursorDepth = CursorManager::stackDepth();
    GameClock::get().setSpeed(4);
    sys::script::setFrameStep(16);
    sys::script::setFrameHook([] { g_soak->step(); });
    app->run();
    sys::script::setFrameHook(nullptr);
    g_soak = nullptr;
    EXPECT_GE(soak.events, Soak::kEvents);
    DealSelection::get().clear();
    // Every hold of the capture and the cursor was given back.
    EXPECT_EQ(app->dispatcher()->capture(), nullptr);
    EXPECT_EQ(CursorManager::stackDepth(), cursorDepth);
    EXPECT_EQ(screen->mapView()->state(), MapView::kIdle);
    EXPECT_GT(GameClock::get().totalDays(), 100) << "the game ran at its top speed meanwhile";
    EXPECT_FALSE(opened().dialogs.empty()) << "the keys and buttons reached the screen";
}

} // namespace
