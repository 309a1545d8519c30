// The screens' tests run inside a started game program on the scripted back end: the program
// folder of the test programs holds links to the built game folder's Taigrun.ini and data, so the
// start-up reads the real tables and packs and builds the game screen as its root widget.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/cursor_manager.h"
#include "app/display.h"
#include "app/game_timer.h"
#include "app/resource_manager.h"
#include "app/ui_feedback.h"
#include "app/world_link.h"
#include "og/ograf.h"
#include "png_io.h"
#include "screens/game_screen.h"
#include "screens/left_panel.h"
#include "screens/map_panels.h"
#include "screens/map_renderer.h"
#include "screens/map_view.h"
#include "screens/screen_install.h"
#include "screens/screen_links.h"
#include "sys/window.h"
#include "sys/winconst.h"
#include "world/world_hooks.h"
#include "world/world_install.h"

namespace screentest {

struct Opened {
    std::vector<std::string> dialogs;
    std::vector<int> sounds;
};
inline Opened& opened() {
    static Opened o;
    return o;
}

// Records what the screen opens; the dialogs of later parts are not built here.
inline void recordDialogs() {
    ScreenDialogs& d = screenDialogs();
    d = ScreenDialogs{};
    d.pause = [] { opened().dialogs.push_back("pause"); };
    d.mainMenu = [] { opened().dialogs.push_back("main menu"); };
    d.options = [] { opened().dialogs.push_back("options"); };
    d.book = [](const std::string& chapter) { opened().dialogs.push_back("book:" + chapter); };
    d.save = [] { opened().dialogs.push_back("save"); };
    d.load = [] { opened().dialogs.push_back("load"); };
    d.stats = [] { opened().dialogs.push_back("stats"); };
    d.terrainInfo = [] { opened().dialogs.push_back("terrain"); };
    d.villageInfo = [](MapObject*) { opened().dialogs.push_back("village"); };
    d.viewDeals = [](Widget*) { opened().dialogs.push_back("view deals"); };
    d.memberType = [](Widget*) { opened().dialogs.push_back("member type"); };
    d.dealList = [](Widget*) { opened().dialogs.push_back("deal list"); };
}

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        opened() = Opened{};
        uiFeedbackHooks() = UiFeedbackHooks{};
        uiFeedbackHooks().playSound = [](int id) { opened().sounds.push_back(id); };
        recordDialogs();
        sys::selectBackend(sys::BackendKind::Scripted);
        sys::script::reset();
        // Frames take exactly the time a test advances.
        sys::script::setFrameStep(0);
        installWorld();
        installScreens();
        app = std::make_unique<GameApplication>();
        ASSERT_TRUE(app->init("", sys::SW_SHOWNORMAL, "Taigrun.ini"));
        screen = dynamic_cast<GameScreen*>(app->rootWidget());
        ASSERT_NE(screen, nullptr);
    }
    void TearDown() override {
        if (app) {
            app->shutdown();
            app.reset();
        }
        uiFeedbackHooks() = UiFeedbackHooks{};
        screenDialogs() = ScreenDialogs{};
        yearChartSource() = YearChartSource{};
    }

public:
    bool dispatch(uint32_t message, uintptr_t wParam = 0, int x = 0, int y = 0) {
        return app->dispatcher()->dispatch(message, wParam, sys::makeLParam(x, y));
    }
    bool move(int x, int y, uintptr_t keys = 0) { return dispatch(sys::WM_MOUSEMOVE, keys, x, y); }
    bool press(int x, int y, uintptr_t keys = 0) { return dispatch(sys::WM_LBUTTONDOWN, sys::MK_LBUTTON | keys, x, y); }
    bool release(int x, int y, uintptr_t keys = 0) { return dispatch(sys::WM_LBUTTONUP, keys, x, y); }
    bool rightPress(int x, int y) { return dispatch(sys::WM_RBUTTONDOWN, sys::MK_RBUTTON, x, y); }
    void click(int x, int y, uintptr_t keys = 0) {
        press(x, y, keys);
        release(x, y, keys);
    }
    bool key(uint32_t vk) { return app->dispatcher()->dispatch(sys::WM_KEYDOWN, vk, 0); }
    bool wheel(int delta, int x, int y) {
        return dispatch(sys::WM_MOUSEWHEEL, uintptr_t(uint32_t(uint16_t(int16_t(delta))) << 16), x, y);
    }
    // One frame step after the virtual clock moved on.
    void frame(uint64_t milliseconds = 16) {
        sys::script::advanceTime(milliseconds);
        app->frameStep();
    }
    void redraw() { app->redrawScreen(); }

    // The surface (or a part of it) as an RGB image.
    static pngio::Image shot(const Rect& r = Rect{0, 0, 1024, 768}) {
        return pngio::fromSurface(screenSurface(), r.left, r.top, r.right, r.bottom);
    }
    static uint32_t pixel(int x, int y) {
        int w = 0, h = 0;
        const uint16_t* px = ogSurfacePixels(screenSurface(), &w, &h);
        return px[size_t(y) * size_t(w) + size_t(x)];
    }

    std::unique_ptr<GameApplication> app;
    GameScreen* screen = nullptr;
};

// Compares an image with a reference picture of the source tree, or writes the reference when
// TAIGRUN_UPDATE_REFERENCE=1. Small differences (fonts of another FreeType) pass.
void expectLikeReference(const pngio::Image& img, const std::string& name, size_t tolerancePerMille = 5);

} // namespace screentest
