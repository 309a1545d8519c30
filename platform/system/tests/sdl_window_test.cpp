// The SDL back end on SDL's offscreen driver: activation, presentation, waking and cursors.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "sys/cursor.h"
#include "sys/winconst.h"
#include "sys/window.h"

using namespace sys;

namespace {

// Each message the window procedure has received, in order, since SetUp cleared the list. It is
// global because the procedure is a plain function with no place for test data.
std::vector<uint32_t> g_seen;

// Records every message first, then answers the erase itself: wParam carries the drawing context,
// and returning 1 says the background is done. The rest gets the default handling.
intptr_t proc(Window* w, uint32_t m, uintptr_t wp, intptr_t lp) {
    g_seen.push_back(m);
    if (m == WM_ERASEBKGND) {
        dcFill(reinterpret_cast<Dc*>(wp), clientRect(w), 0x204060);
        return 1;
    }
    return defWindowProc(w, m, wp, lp);
}

class SdlWindowTest : public ::testing::Test {
protected:
    // The back end is chosen before the reset and the class registration, so both act on the SDL
    // one. The list is cleared after the reset, so index 0 belongs to the test's own window.
    void SetUp() override {
        selectBackend(BackendKind::Sdl);
        script::reset(); // forgets windows and the quit flag under either back end
        g_seen.clear();
        registerClass(WindowClass{"Zel_Sdl", proc, 0});
    }
    void TearDown() override { script::reset(); }

    Window* make() {
        WindowParams p;
        p.className = "Zel_Sdl";
        // Byte 0xFC alone is not valid UTF-8, which SDL expects in titles, so the title has to be
        // converted on its way. The escape ends at n because that is no hex digit.
        p.title = "Taigr\xFCn"; // 1252 title
        Window* w = createWindow(p);
        EXPECT_NE(w, nullptr);
        return w;
    }

    // Takes messages off the queue without dispatching them, so they land in got and not in
    // g_seen. It polls every 5 ms instead of waiting, so it ends on time even when nothing
    // arrives.
    static void pumpFor(int ms, std::vector<Msg>& got) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            Msg m;
            while (peekMessage(m, nullptr, 0, 0, PM_REMOVE)) got.push_back(m);
            SDL_Delay(5);
        }
    }
};

TEST_F(SdlWindowTest, ShownWindowWithoutFocusEventsIsActive) {
    Window* w = make();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(showWindow(w, SW_SHOWNORMAL));
    ASSERT_GE(g_seen.size(), 2u);
    // Both messages reach the procedure inside showWindow, before anything is pumped, and
    // activation comes before the erase. Creating the window must not have sent it anything, or
    // these indexes would shift.
    EXPECT_EQ(g_seen[0], WM_ACTIVATEAPP);
    EXPECT_EQ(g_seen[1], WM_ERASEBKGND);
    std::vector<Msg> got;
    pumpFor(100, got);
    bool painted = false;
    for (const Msg& m : got) {
        if (m.message == WM_ACTIVATEAPP) {
            // A zero wParam would mean that the application lost its activation.
            EXPECT_NE(m.wParam, 0u) << "deactivated without a focus change";
        }
        painted = painted || m.message == WM_PAINT;
    }
    EXPECT_TRUE(painted);
}

TEST_F(SdlWindowTest, PresentsOnBothPathsAndPacesFrames) {
    std::vector<uint16_t> frame(1024 * 768, 0xF800);
    for (const char* path : {"surface", "texture"}) {
        // Set before the window is created, and the window is destroyed at the end of each pass,
        // so each path starts with a window of its own.
        setenv("TAIGRUN_PRESENT", path, 1);
        Window* w = make();
        ASSERT_NE(w, nullptr);
        showWindow(w, SW_SHOWNORMAL);
        PresentFrame f;
        f.pixels = frame.data();
        f.pitchPixels = 1024;
        f.width = 1024;
        f.height = 768;
        Rect all{0, 0, 1024, 768}, small{100, 100, 164, 164};
        f.rects = &all;
        f.rectCount = 1;
        EXPECT_TRUE(presentFrame(w, f)) << path;
        // The count is still 1 from the full-frame call; only the rectangle changes.
        f.rects = &small;
        EXPECT_TRUE(presentFrame(w, f)) << path;
        // An empty list counts as a successful presentation, not as an error.
        f.rectCount = 0;
        EXPECT_TRUE(presentFrame(w, f)) << path;
        // Ten frames take about a sixth of a second, never nothing: the loop cannot spin.
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 10; ++i) waitFrame(w);
        // At 60 frames a second ten frames take about 167 ms, so 100 ms leaves room for early
        // wake-ups. There is no upper limit, so a busy machine cannot fail this.
        EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(100)) << path;

        ASSERT_TRUE(setExclusive(w, true)) << path;
        EXPECT_TRUE(isExclusive(w));
        // The count was 0 after the last call, so both the list and the count are set again for
        // the full picture.
        f.rects = &all;
        f.rectCount = 1;
        EXPECT_TRUE(presentFrame(w, f)) << path;
        ASSERT_TRUE(setExclusive(w, false));
        EXPECT_FALSE(isExclusive(w));
        destroyWindow(w);
    }
    // The environment belongs to the whole process and would otherwise choose the path for later
    // tests too.
    unsetenv("TAIGRUN_PRESENT");
}

TEST_F(SdlWindowTest, WaitMessageWakesForAPostFromAnotherThreadAndForSigterm) {
    Window* w = make();
    showWindow(w, SW_SHOWNORMAL);
    Msg m;
    // Empties the queue of what showing the window left there, so that the wait below does not end
    // on an old message.
    while (peekMessage(m, nullptr, 0, 0, PM_REMOVE)) {
    }
    // The delay gives the main thread time to be inside waitMessage before the post comes.
    std::thread poster([w] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        postMessage(w, WM_USER, 7, 0);
    });
    waitMessage();
    poster.join();
    // The post has finished once the thread is joined, and the filter skips other messages, so
    // this finds it even if something else ended the wait.
    ASSERT_TRUE(peekMessage(m, nullptr, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_EQ(m.wParam, 7u);

    std::thread killer([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        kill(getpid(), SIGTERM);
    });
    auto t0 = std::chrono::steady_clock::now();
    waitMessage();
    killer.join();
    EXPECT_TRUE(quitRequested());
    // The signal is sent after 50 ms, so the wait has about 400 ms to notice it. Setting the quit
    // flag without waking the wait in that time fails here.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(450));
}

TEST_F(SdlWindowTest, CursorWarpsInClientCoordinatesAndFallsBackToTheArrow) {
    Window* w = make();
    showWindow(w, SW_SHOWNORMAL);
    uint32_t px[16 * 16];
    for (uint32_t& p : px) p = 0xFF00FF00u;
    Cursor* c = createCursor(px, 16, 16, 3, 4);
    ASSERT_NE(c, nullptr);
    setCursor(c);
    EXPECT_EQ(currentCursor(), c);
    // The call returns a display count, as in Windows: hiding takes it from 0 to -1, showing
    // brings it back to 0, and the cursor is visible from 0 up. SDL_QUERY reads SDL's own state
    // without changing it.
    EXPECT_EQ(showCursor(false), -1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_EQ(showCursor(true), 0);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    // Null selects the arrow, not an invisible cursor. It also takes c out of use before c is
    // destroyed.
    setCursor(nullptr);
    EXPECT_EQ(currentCursor(), arrowCursor());
    destroyCursor(c);

    ASSERT_TRUE(setCursorPos(512, 384));
    std::vector<Msg> got;
    pumpFor(50, got);
    bool moved = false;
    // Looks for one move at the exact target, so other mouse moves during the pump do no harm.
    for (const Msg& m : got) moved = moved || (m.message == WM_MOUSEMOVE && m.lParam == makeLParam(512, 384));
    EXPECT_TRUE(moved);
    Rect clip{100, 100, 300, 300};
    EXPECT_TRUE(clipCursor(&clip));
    // Null lifts the clip, so it does not outlast the test.
    EXPECT_TRUE(clipCursor(nullptr));
}

TEST_F(SdlWindowTest, DisplayRequestInhibitsTheScreenSaverAndReturnsThePreviousState) {
    Window* w = make();
    ASSERT_NE(w, nullptr);
    uint32_t before = setThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    // Each call returns the state that the call before it set. ES_CONTINUOUS alone drops the
    // display request, which lets the screen saver run again.
    EXPECT_EQ(setThreadExecutionState(ES_CONTINUOUS), ES_CONTINUOUS | ES_DISPLAY_REQUIRED);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    // If there was no earlier state, before is 0 and ES_CONTINUOUS is set in its place.
    setThreadExecutionState(before ? before : ES_CONTINUOUS);
}

} // namespace
