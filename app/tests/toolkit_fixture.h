// The toolkit's tests run inside a started game application on the scripted back end, with the
// built game folder's packs in the search path, so widgets get their real fonts and pictures.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/game_timer.h"
#include "app/resource_manager.h"
#include "app/ui_feedback.h"
#include "app/widget.h"
#include "app/world_link.h"
#include "sys/window.h"
#include "sys/winconst.h"

namespace tktest {

// What the widgets asked of the sound and cursor services, and the game clock's pause count.
struct Feedback {
    std::vector<int> sounds;
    std::vector<int> cursorKinds; // the stack of pushed kinds
    int cursorPops = 0;
    int pauseCount = 0;
    int maxPauseCount = 0;
};
inline Feedback& feedback() {
    static Feedback f;
    return f;
}

class ToolkitTest : public ::testing::Test {
protected:
    void SetUp() override {
        feedback() = Feedback{};
        UiFeedbackHooks& hooks = uiFeedbackHooks();
        hooks = UiFeedbackHooks{};
        hooks.playSound = [](int id) { feedback().sounds.push_back(id); };
        hooks.pushCursorKind = [](int kind) { feedback().cursorKinds.push_back(kind); };
        hooks.popCursorKind = [] {
            ++feedback().cursorPops;
            if (!feedback().cursorKinds.empty()) feedback().cursorKinds.pop_back();
        };
        worldLink().pauseClock = [](bool pause) {
            Feedback& f = feedback();
            f.pauseCount += pause ? 1 : -1;
            f.maxPauseCount = std::max(f.maxPauseCount, f.pauseCount);
        };
        sys::selectBackend(sys::BackendKind::Scripted);
        sys::script::reset();
        app = std::make_unique<GameApplication>();
        ASSERT_TRUE(app->init("", sys::SW_SHOWNORMAL, "Taigrun.ini"));
        ResourceManager::get().searchPath().addFolder(TAIGRUN_GAME_DIR "/data");
    }
    void TearDown() override {
        if (app) {
            app->shutdown();
            app.reset();
        }
        worldLink().pauseClock = nullptr;
        uiFeedbackHooks() = UiFeedbackHooks{};
    }

    bool dispatch(uint32_t message, uintptr_t wParam = 0, int x = 0, int y = 0) {
        return app->dispatcher()->dispatch(message, wParam, sys::makeLParam(x, y));
    }
    bool move(int x, int y) { return dispatch(sys::WM_MOUSEMOVE, 0, x, y); }
    bool press(int x, int y) { return dispatch(sys::WM_LBUTTONDOWN, sys::MK_LBUTTON, x, y); }
    bool release(int x, int y) { return dispatch(sys::WM_LBUTTONUP, 0, x, y); }
    void click(int x, int y) {
        press(x, y);
        release(x, y);
    }
    bool key(uint32_t vk) { return app->dispatcher()->dispatch(sys::WM_KEYDOWN, vk, 0); }
    bool typeChar(uint8_t c) { return app->dispatcher()->dispatch(sys::WM_CHAR, c, 0); }
    // One frame step after the virtual clock moved on.
    void frame(uint64_t milliseconds = 16) {
        sys::script::advanceTime(milliseconds);
        app->frameStep();
    }
    Widget* root() const { return app->rootWidget(); }

    std::unique_ptr<GameApplication> app;
};

// A widget that records what happened to it.
struct Probe : Widget {
    using Widget::Widget;
    ~Probe() override {
        if (destroyed) *destroyed = true;
    }
    void draw() override {
        ++draws;
        Widget::draw();
    }
    void onShow() override { ++shows; }
    void onHide() override { ++hides; }
    void onChildEvent(Widget* child, int code) override { events.push_back({child, code}); }
    int draws = 0, shows = 0, hides = 0;
    std::vector<std::pair<Widget*, int>> events;
    bool* destroyed = nullptr;
};

} // namespace tktest
