// The message rules of the window system, through the scripted back end.
#include <gtest/gtest.h>

#include <csignal>
#include <vector>

#include "sys/cursor.h"
#include "sys/time.h"
#include "sys/winconst.h"
#include "sys/window.h"

using namespace sys;

namespace {

// Drives a window through the scripted back end, where tests queue input and move a virtual clock
// by hand. The window's procedure logs each message it is given in g_seen, while messages taken
// with peekMessage are not dispatched to it, so a test can tell a message delivered inside a call
// from one that waited in the queue. The fixture resets the back end, registers the class and
// creates a window that stays hidden until shown is called. Showing leaves a paint pending, so
// tests that need an empty queue call drain first.
struct Seen {
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};
std::vector<Seen> g_seen;
bool g_drawOnErase = false;

// Logs first, so that a message handled here is seen too. For WM_ERASEBKGND the wParam is the
// drawing context, and the result 1 reports the background as erased.
intptr_t recordingProc(Window* w, uint32_t m, uintptr_t wp, intptr_t lp) {
    g_seen.push_back({m, wp, lp});
    if (m == WM_ERASEBKGND && g_drawOnErase) {
        Dc* dc = reinterpret_cast<Dc*>(wp);
        Rect r = clientRect(w);
        // On the 1024 by 768 client area the centre is 512, 384, so the ellipse spans 312 to 712
        // and 314 to 454, the numbers the pixel checks rely on.
        int cx = r.right / 2, cy = r.bottom / 2;
        dcFillEllipse(dc, cx - 200, cy - 70, cx + 200, cy + 70, 0x808080);
        dcDrawTextCentred(dc, Rect{cx - 200, cy - 70, cx + 200, cy + 70}, "Loading", 0xFFFFFF);
        return 1;
    }
    return defWindowProc(w, m, wp, lp);
}

class Pump : public ::testing::Test {
protected:
    void SetUp() override {
        selectBackend(BackendKind::Scripted);
        script::reset();
        g_seen.clear();
        g_drawOnErase = false;
        WindowClass wc;
        wc.name = "Zel_Test";
        wc.proc = recordingProc;
        // A class name can be registered only once, so this succeeds in test after test because
        // the reset above forgets the class registered before.
        ASSERT_TRUE(registerClass(wc));
        WindowParams p;
        p.className = "zel_test"; // classes are found without regard to case
        p.title = "test";
        w = createWindow(p);
        ASSERT_NE(w, nullptr);
    }
    void TearDown() override { script::reset(); }

    // Clears the log afterwards, so a test sees only what is delivered after showing.
    void shown() {
        ASSERT_TRUE(showWindow(w, SW_SHOWNORMAL));
        g_seen.clear();
    }

    // Every message that peekMessage hands out, removed, in order.
    std::vector<uint32_t> drain(Window* filter = nullptr, uint32_t lo = 0, uint32_t hi = 0) {
        // The loop ends because taking a paint with PM_REMOVE validates the window; otherwise the
        // same paint would come back for ever.
        std::vector<uint32_t> out;
        Msg m;
        while (peekMessage(m, filter, lo, hi, PM_REMOVE)) out.push_back(m.message);
        return out;
    }

    Window* w = nullptr;
};

TEST_F(Pump, ShowingActivatesAndErasesInsideTheCallAndShowsTheLoadingPicture) {
    g_drawOnErase = true;
    ASSERT_TRUE(showWindow(w, SW_SHOWNORMAL));
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].message, WM_ACTIVATEAPP);
    EXPECT_EQ(g_seen[0].wParam, 1u);
    EXPECT_EQ(g_seen[1].message, WM_ERASEBKGND);
    EXPECT_EQ(reinterpret_cast<Dc*>(g_seen[1].wParam), windowDc(w));

    int cw = 0, ch = 0;
    std::vector<uint32_t> px = script::dcPixels(cw, ch);
    ASSERT_EQ(cw, 1024);
    ASSERT_EQ(ch, 768);
    EXPECT_EQ(px[0], 0u);                              // outside the ellipse
    // 100 across and 40 up from the centre gives 0.25 + 0.33 on radii of 200 and 70, under 1 and
    // so inside; the next point gives 1 + 0.97, outside.
    EXPECT_EQ(px[static_cast<size_t>(384 - 40) * 1024 + 512 - 100], 0x808080u); // inside, off the text
    EXPECT_EQ(px[static_cast<size_t>(384 - 69) * 1024 + 312], 0u);  // the box corner is not the ellipse
    int white = 0;
    for (int y = 384 - 8; y < 384 + 8; ++y)
        for (int x = 312; x < 712; ++x) white += px[static_cast<size_t>(y) * 1024 + x] == 0xFFFFFFu;
    EXPECT_GT(white, 20); // the text is drawn, centred on the line through the middle
    for (int x = 0; x < 1024; ++x) EXPECT_NE(px[static_cast<size_t>(384 - 12) * 1024 + x], 0xFFFFFFu);

    // The activation was delivered, not queued: the queue holds only the paint.
    EXPECT_EQ(drain(), std::vector<uint32_t>{WM_PAINT});
}

TEST_F(Pump, PaintComesOnlyWhenNeededAfterEverythingElseAndTakingItValidates) {
    Msg m;
    EXPECT_FALSE(peekMessage(m, nullptr, 0, 0, PM_REMOVE)); // hidden: no paint
    shown();
    script::queue(WM_KEYDOWN, 'A', 1);
    script::queue(WM_MOUSEMOVE, 0, makeLParam(3, 4));
    // Looking without removing leaves the paint pending.
    ASSERT_TRUE(peekMessage(m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_PAINT);
    EXPECT_EQ(m.window, w);
    // The paint was pending before the input was queued, yet it comes last.
    EXPECT_EQ(drain(), (std::vector<uint32_t>{WM_KEYDOWN, WM_MOUSEMOVE, WM_PAINT}));
    EXPECT_TRUE(drain().empty());
    invalidate(w);
    // A peek whose range leaves out WM_PAINT must not validate, or the next drain would find
    // nothing.
    EXPECT_TRUE(drain(nullptr, WM_KEYDOWN, WM_KEYLAST).empty()); // a range without paint
    EXPECT_EQ(drain(), std::vector<uint32_t>{WM_PAINT});
    // The default procedure validates too.
    invalidate(w);
    defWindowProc(w, WM_PAINT, 0, 0);
    EXPECT_TRUE(drain().empty());
}

TEST_F(Pump, PeekHonoursRangeWindowAndRemoveFlag) {
    shown();
    drain();
    WindowParams p;
    p.className = "Zel_Test";
    Window* other = createWindow(p);
    ASSERT_NE(other, nullptr);
    struct Case {
        uint32_t lo, hi;
        Window* filter;
        uint32_t first; // 0: none
    };
    const Case cases[] = {
        {0, 0, nullptr, WM_KEYDOWN},
        {WM_MOUSEMOVE, WM_MBUTTONDBLCLK, nullptr, WM_MOUSEMOVE},
        {WM_CHAR, WM_CHAR, nullptr, WM_CHAR},
        {WM_LBUTTONDOWN, WM_LBUTTONDOWN, nullptr, WM_LBUTTONDOWN},
        {WM_KEYUP, WM_KEYUP, nullptr, 0},
        {0, 0, other, WM_USER},
        {WM_KEYDOWN, WM_KEYLAST, other, 0},
    };
    // Each message has its own wParam, 1 to 5, which shows whether two peeks returned the same
    // message.
    for (const Case& c : cases) {
        postMessage(w, WM_KEYDOWN, 1, 0);
        postMessage(w, WM_MOUSEMOVE, 2, 0);
        postMessage(w, WM_CHAR, 3, 0);
        postMessage(w, WM_LBUTTONDOWN, 4, 0);
        postMessage(other, WM_USER, 5, 0);
        Msg m;
        bool got = peekMessage(m, c.filter, c.lo, c.hi, PM_NOREMOVE);
        EXPECT_EQ(got, c.first != 0) << c.lo << "-" << c.hi;
        if (got) {
            EXPECT_EQ(m.message, c.first);
            Msg again;
            ASSERT_TRUE(peekMessage(again, c.filter, c.lo, c.hi, PM_REMOVE));
            EXPECT_EQ(again.message, c.first); // NOREMOVE left it at the front
            EXPECT_EQ(again.wParam, m.wParam);
            if (peekMessage(again, c.filter, c.lo, c.hi, PM_NOREMOVE)) {
                EXPECT_NE(again.wParam, m.wParam); // REMOVE took it
            }
        }
        drain();
        drain(other);
    }
}

TEST_F(Pump, TranslateMakesControlCharactersNextInLine) {
    shown();
    drain();
    struct Case {
        uint32_t vk;
        int ch; // -1: no character
    };
    const Case cases[] = {{VK_BACK, 8}, {VK_TAB, 9}, {VK_RETURN, 13}, {VK_ESCAPE, 27}, {'A', -1}, {VK_F1, -1}};
    for (const Case& c : cases) {
        script::queue(WM_KEYDOWN, c.vk, 0x001C0001);
        // The key-up is queued before translation, so WM_CHAR can only come out ahead of it if
        // translateMessage puts it at the front of the queue.
        script::queue(WM_KEYUP, c.vk, 0xC01C0001);
        Msg m;
        ASSERT_TRUE(peekMessage(m, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(translateMessage(m), c.ch >= 0);
        Msg next;
        ASSERT_TRUE(peekMessage(next, nullptr, 0, 0, PM_REMOVE));
        if (c.ch >= 0) {
            EXPECT_EQ(next.message, WM_CHAR);
            EXPECT_EQ(next.wParam, static_cast<uintptr_t>(c.ch));
            EXPECT_EQ(next.lParam, 0x001C0001);
            ASSERT_TRUE(peekMessage(next, nullptr, 0, 0, PM_REMOVE));
        }
        EXPECT_EQ(next.message, WM_KEYUP);
    }
    Msg up{w, WM_KEYUP, VK_RETURN, 0, 0};
    EXPECT_FALSE(translateMessage(up));
}

TEST_F(Pump, QueuedTextArrivesAsCharactersIn1252) {
    shown();
    drain();
    script::queueText("a\xC3\xA9\xE2\x82\xAC\xD0\xB6!"); // a, e acute, euro sign, a letter 1252 lacks, !
    std::vector<uintptr_t> chars;
    Msg m;
    while (peekMessage(m, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE)) chars.push_back(m.wParam);
    // Each character is one byte whatever its UTF-8 length: the three bytes of the euro sign
    // become 0x80, and the letter without a code is dropped.
    EXPECT_EQ(chars, (std::vector<uintptr_t>{'a', 0xE9, 0x80, '!'}));
}

TEST_F(Pump, ActivationFollowsFocusOnlyOnChange) {
    shown();
    drain();
    script::setFocus(true); // already active: nothing
    script::setFocus(false);
    script::setFocus(false);
    script::setFocus(true);
    std::vector<uintptr_t> states;
    Msg m;
    while (peekMessage(m, nullptr, WM_ACTIVATEAPP, WM_ACTIVATEAPP, PM_REMOVE)) states.push_back(m.wParam);
    // Four calls give two messages, since the first and third repeat the state already held.
    // Unlike the activation on showing, these are queued.
    EXPECT_EQ(states, (std::vector<uintptr_t>{0, 1}));

    // Minimising deactivates; restoring repaints and activates.
    showWindow(w, SW_MINIMIZE);
    EXPECT_TRUE(isIconic(w));
    ASSERT_TRUE(peekMessage(m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_ACTIVATEAPP);
    EXPECT_EQ(m.wParam, 0u);
    showWindow(w, SW_RESTORE);
    EXPECT_FALSE(isIconic(w));
    EXPECT_EQ(drain(), (std::vector<uint32_t>{WM_ACTIVATEAPP, WM_PAINT}));
}

TEST_F(Pump, VirtualClockStepsWithFramesSleepsAndTheTest) {
    shown();
    int64_t freq = 0, c0 = 0, c1 = 0;
    ASSERT_TRUE(queryPerformanceFrequency(freq));
    EXPECT_EQ(freq, 1000000000);
    EXPECT_EQ(getTickCount(), 0u);
    queryPerformanceCounter(c0);
    waitFrame(w);
    EXPECT_EQ(getTickCount(), 16u);
    script::setFrameStep(20);
    waitFrame(w);
    EXPECT_EQ(timeGetTime(), 36u);
    sleepMs(0);
    sleepMs(20);
    script::advanceTime(1000);
    // 16 + 20 for the two frames, 0 + 20 for the sleeps and 1000 from the test make 1056 ms. The
    // counter runs at 1,000,000,000 per second, so it moves by 1,056,000,000.
    EXPECT_EQ(getTickCount(), 1056u);
    queryPerformanceCounter(c1);
    EXPECT_EQ(c1 - c0, 1056000000);
    // A message carries the time it was queued at.
    drain();
    script::queue(WM_MOUSEMOVE, 0, 0);
    Msg m;
    ASSERT_TRUE(peekMessage(m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.time, 1056u);
}

TEST_F(Pump, WaitMessageStepsOneIdleFrameAndTheHookDrivesTheLoop) {
    shown();
    drain();
    int frames = 0;
    // The hook runs once per virtual frame, so the key arrives in the third and the quit in the
    // fifth, giving 5 times 16 = 80 ms.
    script::setFrameHook([&] {
        ++frames;
        if (frames == 3) script::queue(WM_KEYDOWN, VK_SPACE, 1);
        if (frames == 5) requestQuit();
    });
    // The game's pump: take messages, else a frame when active (here always), until quit.
    int keys = 0, loops = 0;
    // The cap of 100 rounds makes a lost quit request fail the checks below instead of hanging.
    while (!quitRequested() && loops++ < 100) {
        Msg m;
        if (peekMessage(m, w, 0, 0, PM_REMOVE)) {
            keys += m.message == WM_KEYDOWN;
            continue;
        }
        waitFrame(w);
    }
    EXPECT_TRUE(quitRequested());
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(keys, 1);
    EXPECT_EQ(getTickCount(), 80u);

    // Idle: one virtual frame passes and waitMessage returns; a fresh message returns at once.
    script::reset();
    // The reset dropped the class and put the clock back to 0, so the idle wait ends at 16. The
    // second wait finds a message queued and leaves the clock there.
    registerClass(WindowClass{"Zel_Test", recordingProc, 0});
    waitMessage();
    EXPECT_EQ(getTickCount(), 16u);
    script::queue(WM_CHAR, 'x', 0);
    waitMessage();
    EXPECT_EQ(getTickCount(), 16u);
}

TEST_F(Pump, SignalsSetTheQuitFlag) {
    EXPECT_FALSE(quitRequested());
    // raise returns only after the handler has run, so the flag can be read at once. Without an
    // installed handler, SIGTERM would end the test program.
    std::raise(SIGTERM);
    EXPECT_TRUE(quitRequested());
    waitMessage(); // returns at once
    script::reset();
    EXPECT_FALSE(quitRequested());
    std::raise(SIGINT);
    EXPECT_TRUE(quitRequested());
}

TEST_F(Pump, PresentUploadsOnlyTheGivenRectangles) {
    shown();
    std::vector<uint16_t> frame(1024 * 768, 0x1111);
    PresentFrame f;
    f.pixels = frame.data();
    f.pitchPixels = 1024;
    f.width = 1024;
    f.height = 768;
    EXPECT_TRUE(presentFrame(w, f)); // nothing given: nothing uploaded
    EXPECT_EQ(script::presentCount(), 0);
    int fw = 0, fh = 0;
    EXPECT_TRUE(script::lastFrame(fw, fh).empty());

    // Right and bottom are exclusive: the first rectangle covers columns 10 to 29 and rows 20 to
    // 39. The second shrinks to columns 1000 to 1023 and rows 760 to 767, so the frame's last
    // pixel is uploaded.
    Rect r[2] = {{10, 20, 30, 40}, {1000, 760, 2000, 900}}; // the second is clipped to the frame
    f.rects = r;
    f.rectCount = 2;
    ASSERT_TRUE(presentFrame(w, f));
    EXPECT_EQ(script::presentCount(), 1);
    // From here on this name hides the fixture's shown method.
    std::vector<uint16_t> shown = script::lastFrame(fw, fh);
    ASSERT_EQ(fw, 1024);
    ASSERT_EQ(fh, 768);
    EXPECT_EQ(shown[20 * 1024 + 10], 0x1111);
    EXPECT_EQ(shown[39 * 1024 + 29], 0x1111);
    EXPECT_EQ(shown[40 * 1024 + 29], 0);
    EXPECT_EQ(shown[767 * 1024 + 1023], 0x1111);
    EXPECT_EQ(shown[0], 0);

    Rect outside{2000, 2000, 3000, 3000}, empty{5, 5, 5, 9};
    Rect both[2] = {outside, empty};
    f.rects = both;
    // Rectangles with nothing inside the frame count as success but not as a present, so the
    // counter stays at 1.
    EXPECT_TRUE(presentFrame(w, f));
    EXPECT_EQ(script::presentCount(), 1);
    f.pitchPixels = 100; // shorter than a row
    EXPECT_FALSE(presentFrame(w, f));
}

TEST_F(Pump, CursorCounterPositionAndFallback) {
    shown();
    drain();
    // showCursor returns the counter after the change, starting from 0, so two hides need two
    // shows to get back.
    EXPECT_EQ(showCursor(false), -1);
    EXPECT_EQ(showCursor(false), -2);
    EXPECT_EQ(showCursor(true), -1);
    EXPECT_EQ(showCursor(true), 0);
    // setCursor returns the cursor set before, here none. With none set the arrow is current,
    // which is why the later call returns the arrow.
    EXPECT_EQ(setCursor(nullptr), nullptr);
    EXPECT_EQ(currentCursor(), arrowCursor());
    uint32_t px[4] = {0xFF000000u, 0, 0, 0xFFFFFFFFu};
    Cursor* c = createCursor(px, 2, 2, 1, 1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(setCursor(c), arrowCursor());
    destroyCursor(c); // the current one: the arrow takes its place
    EXPECT_EQ(currentCursor(), arrowCursor());

    ASSERT_TRUE(setCursorPos(512, 384));
    Msg m;
    ASSERT_TRUE(peekMessage(m, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    EXPECT_EQ(m.lParam, makeLParam(512, 384));
    script::queue(WM_LBUTTONDOWN, MK_LBUTTON, makeLParam(-5, 7));
    int x = 0, y = 0;
    // The position follows the last mouse message queued, even before it is taken, and a negative
    // x comes back with its sign.
    ASSERT_TRUE(getCursorPos(x, y));
    EXPECT_EQ(x, -5);
    EXPECT_EQ(y, 7);
}

TEST_F(Pump, DestroyingSendsDestroyAndDropsItsMessages) {
    shown();
    drain();
    postMessage(w, WM_USER, 0, 0);
    EXPECT_TRUE(destroyWindow(w));
    EXPECT_EQ(g_seen.back().message, WM_DESTROY);
    // From here on w is only a stale handle; the calls given it must recognise that and answer
    // false or 0.
    EXPECT_FALSE(isWindow(w));
    EXPECT_TRUE(drain().empty());
    EXPECT_FALSE(destroyWindow(w));
    EXPECT_FALSE(postMessage(w, WM_USER, 0, 0));
    EXPECT_EQ(sendMessage(w, WM_USER, 0, 0), 0);
}

TEST_F(Pump, WindowGeometryIsCentredOnTheScreen) {
    int sw = 0, sh = 0;
    screenSize(sw, sh);
    Rect r = windowScreenRect(w);
    EXPECT_EQ(r.left, (sw - 1024) / 2);
    EXPECT_EQ(r.top, (sh - 768) / 2);
    EXPECT_EQ(r.right - r.left, 1024);
    Rect c = clientRect(w);
    EXPECT_EQ(c.right, 1024);
    EXPECT_EQ(c.bottom, 768);
    // Refused because the name differs from the registered one only in case.
    EXPECT_FALSE(registerClass(WindowClass{"ZEL_TEST", recordingProc, 0}));
    WindowParams p;
    p.className = "unknown";
    EXPECT_EQ(createWindow(p), nullptr);
}

} // namespace
