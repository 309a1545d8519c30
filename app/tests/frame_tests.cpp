// The application frame on the scripted back end: start-up, the window handler, the frame stack
// and the pump.
#include <gtest/gtest.h>

#include "app/application.h"
#include "app/display.h"
#include "app/game_timer.h"
#include "sys/window.h"
#include "sys/winconst.h"

namespace {

// Counts its updates, which shows how many frame steps reached this handler while it was on the
// stack.
struct CountingHandler : FrameHandler {
    int updates = 0;
    void update() override { ++updates; }
};

// Gives each test a freshly started application on a reset scripted back end, where time and
// messages come from the test.
class AppFrame : public ::testing::Test {
protected:
    void SetUp() override {
        // The back end must be chosen and reset before init, which makes the main window on it.
        sys::selectBackend(sys::BackendKind::Scripted);
        sys::script::reset();
        app = std::make_unique<GameApplication>();
        ASSERT_TRUE(app->init("", sys::SW_SHOWNORMAL, "Taigrun.ini"));
    }
    void TearDown() override {
        app->shutdown();
        app.reset();
    }
    // Hands the message straight to the main window and returns the handler's answer, without
    // going through the queue or the pump.
    intptr_t send(uint32_t message, uintptr_t wParam, intptr_t lParam = 0) {
        return sys::sendMessage(app->mainWindow()->handle(), message, wParam, lParam);
    }
    std::unique_ptr<GameApplication> app;
};

TEST_F(AppFrame, StartsActiveWithAWindowAndASurface) {
    EXPECT_FALSE(app->startingUp());
    EXPECT_TRUE(app->active());
    ASSERT_NE(app->mainWindow(), nullptr);
    sys::Rect r = sys::clientRect(app->mainWindow()->handle());
    EXPECT_EQ(r.right - r.left, 1024);
    EXPECT_EQ(r.bottom - r.top, 768);
    EXPECT_NE(screenSurface(), nullptr);
    // One handler is on the stack after init; the frame stack test returns to this same count.
    EXPECT_EQ(app->frameStack()->size(), 1u);
}

// The table pairs refused requests with neighbours that are let through: the suspend request gets
// -1, another WM_POWER value 1. SC_MOVE carries extra low bits because the system uses the lowest
// four bits of a WM_SYSCOMMAND value itself, so a handler comparing the whole value would miss it.
TEST_F(AppFrame, WindowHandlerSwallowsAndRefuses) {
    struct Case {
        uint32_t message;
        uintptr_t wParam;
        intptr_t result;
    } cases[] = {
        {sys::WM_CLOSE, 0, 0},
        {sys::WM_POWER, sys::PWR_SUSPENDREQUEST, -1},
        {sys::WM_POWER, 2, 1},
        {sys::WM_POWERBROADCAST, sys::PBT_APMQUERYSUSPEND, sys::BROADCAST_QUERY_DENY},
        {sys::WM_POWERBROADCAST, sys::PBT_APMQUERYSTANDBY, sys::BROADCAST_QUERY_DENY},
        {sys::WM_POWERBROADCAST, 7, 1},
        {sys::WM_SYSCOMMAND, sys::SC_MOVE | 2, 0},
        {sys::WM_SYSCOMMAND, sys::SC_SIZE, 0},
        {sys::WM_SYSCOMMAND, sys::SC_MAXIMIZE, 0},
        {sys::WM_SYSCOMMAND, sys::SC_KEYMENU, 0},
        {sys::WM_SYSCOMMAND, sys::SC_MONITORPOWER, 0},
        {sys::WM_ERASEBKGND, 0, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(send(c.message, c.wParam), c.result) << std::hex << c.message;
    // Alt+F4 and the close box do not end the program.
    EXPECT_TRUE(app->running());
}

TEST_F(AppFrame, DeactivationPausesTheGameTimer) {
    GameTimer& timer = GameTimer::get();
    send(sys::WM_ACTIVATEAPP, 0);
    EXPECT_FALSE(app->active());
    EXPECT_TRUE(timer.isPaused());
    // Read while paused; 500 ms of scripted time must then leave it unchanged.
    int64_t frozen = timer.elapsed();
    sys::script::advanceTime(500);
    EXPECT_EQ(timer.elapsed(), frozen);
    send(sys::WM_ACTIVATEAPP, 1);
    EXPECT_FALSE(timer.isPaused());
    // The limit is a hundredth of a second converted to ticks. If the 500 ms of the pause were
    // added on return, the difference would be far beyond it.
    EXPECT_LT(timer.elapsed() - frozen, 0.01f / timer.secondsPerTick());
}

TEST_F(AppFrame, OnlyTheTopOfTheFrameStackIsUpdated) {
    CountingHandler a, b;
    app->frameStack()->push(&a);
    app->frameStep();
    app->frameStack()->push(&b);
    app->frameStep();
    app->frameStep();
    // The first step ran with a on top, the next two with b on top, hence 1 and 2.
    EXPECT_EQ(a.updates, 1);
    EXPECT_EQ(b.updates, 2);
    // Leaving out of order takes only the handler that leaves.
    app->frameStack()->pop(&a);
    EXPECT_EQ(app->frameStack()->top(), &b);
    app->frameStack()->pop(&b);
    EXPECT_EQ(app->frameStack()->size(), 1u);
}

// frameTicks() holds the value taken at the last frame step: the second 40 ms pass without a step,
// so it must not move.
TEST_F(AppFrame, FrameStepStoresTheFrameTicks) {
    GameTimer& timer = GameTimer::get();
    sys::script::advanceTime(40);
    app->frameStep();
    int64_t t = timer.frameTicks();
    EXPECT_GT(t, 0);
    sys::script::advanceTime(40);
    EXPECT_EQ(timer.frameTicks(), t);
}

// WM_CLOSE does not end the program, so the quit request is what lets run() return. It has to be
// made before run(), since the test gets no turn while the pump is working.
TEST_F(AppFrame, PumpEndsOnQuit) {
    sys::script::queue(sys::WM_CLOSE, 0, 0);
    sys::script::queue(sys::WM_MOUSEMOVE, 0, sys::makeLParam(5, 6));
    sys::requestQuit();
    app->run();
    EXPECT_FALSE(app->running());
}

TEST_F(AppFrame, MinimisedWindowDoesNotPresentOnPaint) {
    // Counted before minimising, so a present caused by the minimising itself would fail the test
    // as well.
    int before = sys::script::presentCount();
    app->mainWindow()->minimise();
    EXPECT_TRUE(sys::isIconic(app->mainWindow()->handle()));
    send(sys::WM_PAINT, 0);
    EXPECT_EQ(sys::script::presentCount(), before);
}

} // namespace
