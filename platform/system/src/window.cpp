// The back-end independent part of the window system: window classes and windows, the message
// queue with its paint rule and filters, activation, quit, and the scripted back end's controls.
#include <algorithm>
#include <chrono>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "internal.h"
#include "sys/text1252.h"
#include "sys/time.h"
#include "sys/winconst.h"

namespace sys {
namespace detail {
namespace {

// At most this many messages wait in the queue; input beyond that is dropped, not stored.
constexpr size_t kQueueLimit = 10000;

std::atomic<int> g_kind{-1};
// The back end and the core are never destroyed: a static destructor would tear the windows down
// inside exit(), where the display may already be gone and the native calls never return.
Backend* g_backend = nullptr;
std::atomic<bool> g_quit{false};
std::atomic<uint64_t> g_virtualNs{0};
std::atomic<bool> g_uiThreadKnown{false};
std::thread::id g_uiThread;

struct Core {
    std::vector<std::unique_ptr<Window>> windows;
    std::map<std::string, WindowClass> classes; // by lower-cased name
    bool active = false;

    std::mutex queueMutex; // postMessage may come from another thread
    std::deque<Msg> queue;
    uint64_t queuedSerial = 0; // grows with every queued message or paint request
    uint64_t seenSerial = 0;   // queuedSerial when peekMessage last looked

    uint32_t executionState = 0;
};

Core& core() {
    static Core& c = *new Core;
    return c;
}

std::string lowerAscii(const std::string& s) {
    std::string r(s);
    for (char& ch : r)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return r;
}

bool inRange(uint32_t m, uint32_t lo, uint32_t hi) { return (lo == 0 && hi == 0) || (m >= lo && m <= hi); }

void bumpSerial() {
    std::lock_guard<std::mutex> lock(core().queueMutex);
    ++core().queuedSerial;
}

// With TAIGRUN_STARTUP_TRACE set, the time from the library's loading (about the process start)
// to the first frame of each kind goes to stderr, for measuring the start-up.
const auto g_loadTime = std::chrono::steady_clock::now();
void traceFirst(bool& done, const char* what) {
    if (done) return;
    done = true;
    static const bool on = std::getenv("TAIGRUN_STARTUP_TRACE") != nullptr;
    if (!on) return;
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_loadTime).count();
    std::fprintf(stderr, "startup: %s after %.1f ms\n", what, ms);
}

// A drawing done through the window's context is shown once the procedure that drew returns.
void flushCanvas(Window* w) {
    if (w && w->canvasDirty) {
        w->canvasDirty = false;
        if (w->visible) {
            backend().showCanvas(*w);
            static bool traced = false;
            traceFirst(traced, "loading picture shown");
        }
    }
}

} // namespace

BackendKind resolvedKind() {
    int k = g_kind.load();
    if (k < 0) {
        const char* env = std::getenv("TAIGRUN_BACKEND");
        bool scripted = (env && std::strcmp(env, "scripted") == 0) || tapeMode() == TapeMode::Replay;
        int want = scripted ? static_cast<int>(BackendKind::Scripted) : static_cast<int>(BackendKind::Sdl);
        int expected = -1;
        g_kind.compare_exchange_strong(expected, want);
        k = g_kind.load();
    }
    return static_cast<BackendKind>(k);
}

Backend& backend() {
    BackendKind k = resolvedKind();
    if (!g_backend || g_backend->kind() != k) {
        noteUiThread();
        installSignalHandlers();
        delete g_backend;
        g_backend = (k == BackendKind::Scripted ? makeScriptedBackend() : makeSdlBackend()).release();
    }
    return *g_backend;
}

void queueMessage(Window* w, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    Core& c = core();
    {
        std::lock_guard<std::mutex> lock(c.queueMutex);
        if (c.queue.size() >= kQueueLimit) return;
        Msg m;
        m.window = w;
        m.message = message;
        m.wParam = wParam;
        m.lParam = lParam;
        m.time = getTickCount();
        c.queue.push_back(m);
        ++c.queuedSerial;
    }
    if (!onUiThread() && g_backend) g_backend->wake();
}

void focusChanged(Window* w, bool focused) {
    if (!w || !w->visible) return;
    Core& c = core();
    if (c.active == focused) return;
    c.active = focused;
    tapeInput(w, WM_ACTIVATEAPP, focused ? 1 : 0, 0);
}

void markNeedsPaint(Window* w) {
    if (!w) return;
    w->needsPaint = true;
    bumpSerial();
}

Window* mainWindow() {
    auto& ws = core().windows;
    return ws.empty() ? nullptr : ws.back().get();
}

const std::vector<std::unique_ptr<Window>>& windows() { return core().windows; }

bool screenSaverInhibited() { return (core().executionState & ES_DISPLAY_REQUIRED) != 0; }

uint64_t virtualNowNs() { return g_virtualNs.load(); }
void advanceVirtualNs(uint64_t ns) { g_virtualNs.fetch_add(ns); }
void resetVirtualClock() { g_virtualNs.store(0); }

void noteUiThread() {
    if (!g_uiThreadKnown.load()) {
        g_uiThread = std::this_thread::get_id();
        g_uiThreadKnown.store(true);
    }
}

bool onUiThread() { return !g_uiThreadKnown.load() || g_uiThread == std::this_thread::get_id(); }

} // namespace detail

using namespace detail;

bool displayAvailable() { return backend().displayAvailable(); }

void selectBackend(BackendKind kind) {
    noteUiThread();
    installSignalHandlers();
    // The back end cannot change under live windows.
    if (!core().windows.empty() && g_kind.load() >= 0) return;
    g_kind.store(static_cast<int>(kind));
    backend();
}

BackendKind backendKind() { return resolvedKind(); }

bool registerClass(const WindowClass& wc) {
    if (wc.name.empty() || !wc.proc) return false;
    return core().classes.emplace(lowerAscii(wc.name), wc).second;
}

Window* createWindow(const WindowParams& params) {
    Backend& b = backend();
    auto it = core().classes.find(lowerAscii(params.className));
    if (it == core().classes.end()) return nullptr;
    if (params.width <= 0 || params.height <= 0 || params.width > 16384 || params.height > 16384) return nullptr;
    auto w = std::make_unique<Window>();
    w->proc = it->second.proc;
    w->params = params;
    w->clientW = params.width;
    w->clientH = params.height;
    w->dc.window = w.get();
    w->canvas.assign(static_cast<size_t>(params.width) * static_cast<size_t>(params.height), 0);
    if (!b.createWindow(*w)) return nullptr;
    core().windows.push_back(std::move(w));
    return core().windows.back().get();
}

bool isWindow(Window* w) {
    if (!w) return false;
    for (auto& p : core().windows)
        if (p.get() == w) return true;
    return false;
}

bool destroyWindow(Window* w) {
    if (!isWindow(w)) return false;
    sendMessage(w, WM_DESTROY, 0, 0);
    Core& c = core();
    {
        std::lock_guard<std::mutex> lock(c.queueMutex);
        c.queue.erase(std::remove_if(c.queue.begin(), c.queue.end(), [w](const Msg& m) { return m.window == w; }),
                      c.queue.end());
    }
    backend().destroyWindow(*w);
    auto& ws = c.windows;
    ws.erase(std::remove_if(ws.begin(), ws.end(), [w](const std::unique_ptr<Window>& p) { return p.get() == w; }),
             ws.end());
    if (ws.empty()) c.active = false;
    return true;
}

bool showWindow(Window* w, int cmd) {
    if (!isWindow(w)) return false;
    Backend& b = backend();
    if (cmd == SW_HIDE) {
        b.show(*w, cmd);
        w->visible = false;
        return true;
    }
    bool wasVisible = w->visible;
    bool minimise = cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED;
    w->visible = true;
    b.show(*w, cmd);
    w->iconic = minimise;
    if (minimise) return true;
    if (!wasVisible) {
        markNeedsPaint(w);
        // Showing activates the application at once, and the loading picture is drawn into the
        // context and seen before the pump runs.
        if (!core().active) {
            core().active = true;
            sendMessage(w, WM_ACTIVATEAPP, 1, 0);
        }
        if (isWindow(w)) sendMessage(w, WM_ERASEBKGND, reinterpret_cast<uintptr_t>(&w->dc), 0);
    }
    return true;
}

bool isIconic(Window* w) { return isWindow(w) && w->iconic; }

bool windowIconSize(Window* w, int& width, int& height) {
    if (!isWindow(w) || w->icon.empty()) return false;
    width = w->iconW;
    height = w->iconH;
    return true;
}

Rect clientRect(Window* w) {
    Rect r;
    if (isWindow(w)) {
        r.right = w->clientW;
        r.bottom = w->clientH;
    }
    return r;
}

Rect windowScreenRect(Window* w) {
    if (!isWindow(w)) return Rect{};
    return backend().windowScreenRect(*w);
}

void screenSize(int& width, int& height) { backend().screenSize(width, height); }

void invalidate(Window* w) {
    if (isWindow(w)) markNeedsPaint(w);
}

intptr_t sendMessage(Window* w, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!isWindow(w) || !w->proc) return 0;
    intptr_t r = w->proc(w, message, wParam, lParam);
    if (isWindow(w)) flushCanvas(w);
    return r;
}

bool postMessage(Window* w, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (w && !isWindow(w)) return false;
    queueMessage(w, message, wParam, lParam);
    return true;
}

bool peekMessage(Msg& msg, Window* w, uint32_t filterMin, uint32_t filterMax, uint32_t removeFlag) {
    if (w && !isWindow(w)) return false;
    backend().pumpEvents();
    Core& c = core();
    bool remove = (removeFlag & PM_REMOVE) != 0;
    {
        std::lock_guard<std::mutex> lock(c.queueMutex);
        c.seenSerial = c.queuedSerial;
        for (auto it = c.queue.begin(); it != c.queue.end(); ++it) {
            if (w && it->window != w) continue;
            if (!inRange(it->message, filterMin, filterMax)) continue;
            msg = *it;
            if (remove) c.queue.erase(it);
            return true;
        }
    }
    // Paint comes last, only to a window that needs it; taking it validates the window.
    if (!inRange(WM_PAINT, filterMin, filterMax)) return false;
    for (auto& p : c.windows) {
        Window* cand = p.get();
        if ((w && cand != w) || !cand->visible || !cand->needsPaint) continue;
        msg = Msg{};
        msg.window = cand;
        msg.message = WM_PAINT;
        msg.time = getTickCount();
        if (remove) cand->needsPaint = false;
        return true;
    }
    return false;
}

void waitMessage() {
    Backend& b = backend();
    for (;;) {
        b.pumpEvents();
        if (quitRequested()) return;
        {
            Core& c = core();
            std::lock_guard<std::mutex> lock(c.queueMutex);
            if (c.queuedSerial != c.seenSerial) return;
        }
        if (b.waitEvents()) return;
    }
}

bool translateMessage(const Msg& msg) {
    if (msg.message != WM_KEYDOWN) return false;
    uint32_t ch = 0;
    switch (msg.wParam) {
    case VK_BACK: ch = 8; break;
    case VK_TAB: ch = 9; break;
    case VK_RETURN: ch = 13; break;
    case VK_ESCAPE: ch = 27; break;
    default: return false;
    }
    Msg m = msg;
    m.message = WM_CHAR;
    m.wParam = ch;
    Core& c = core();
    std::lock_guard<std::mutex> lock(c.queueMutex);
    c.queue.push_front(m); // the character is the next message, as if posted right behind the key
    ++c.queuedSerial;
    return true;
}

intptr_t dispatchMessage(const Msg& msg) {
    if (!msg.window) return 0;
    return sendMessage(msg.window, msg.message, msg.wParam, msg.lParam);
}

intptr_t defWindowProc(Window* w, uint32_t message, uintptr_t, intptr_t) {
    if (message == WM_PAINT && isWindow(w)) w->needsPaint = false;
    return 0;
}

bool quitRequested() { return g_quit.load() || signalSeen(); }

void requestQuit() {
    g_quit.store(true);
    if (g_backend) g_backend->wake();
}

namespace detail {
// Called from the signal waker thread.
void quitFromSignal() {
    g_quit.store(true);
    if (g_backend) g_backend->wake();
}
} // namespace detail

bool presentFrame(Window* w, const PresentFrame& frame) {
    if (!isWindow(w) || !frame.pixels || frame.width <= 0 || frame.height <= 0 || frame.pitchPixels < frame.width)
        return false;
    std::vector<Rect> rects;
    if (frame.rects && frame.rectCount > 0) {
        rects.reserve(static_cast<size_t>(frame.rectCount));
        for (int i = 0; i < frame.rectCount; ++i) {
            Rect r = frame.rects[i];
            r.left = std::max(r.left, 0);
            r.top = std::max(r.top, 0);
            r.right = std::min(r.right, frame.width);
            r.bottom = std::min(r.bottom, frame.height);
            if (r.left < r.right && r.top < r.bottom) rects.push_back(r);
        }
    }
    if (!w->visible) return false;
    bool shown = backend().present(*w, frame, rects);
    static bool traced = false;
    if (shown && !rects.empty()) traceFirst(traced, "first frame presented");
    return shown;
}

void waitFrame(Window* w) {
    if (!isWindow(w)) {
        // Still never return at once: a frame loop without a window must not spin either.
        sleepMs(16);
        return;
    }
    backend().waitFrame(*w);
}

bool setExclusive(Window* w, bool exclusive) {
    if (!isWindow(w)) return false;
    if (w->exclusive == exclusive) return true;
    if (!backend().setExclusive(*w, exclusive)) return false;
    w->exclusive = exclusive;
    markNeedsPaint(w);
    return true;
}

bool isExclusive(Window* w) { return isWindow(w) && w->exclusive; }

uint32_t setThreadExecutionState(uint32_t flags) {
    Core& c = core();
    uint32_t previous = c.executionState;
    // Without ES_CONTINUOUS the request is a one-off nudge that leaves the held state alone.
    if (flags & ES_CONTINUOUS) {
        c.executionState = flags;
        if (g_backend) g_backend->inhibitScreenSaver((flags & ES_DISPLAY_REQUIRED) != 0);
    }
    return previous;
}

void restoreThreadExecutionState(uint32_t state) {
    Core& c = core();
    c.executionState = state;
    if (g_backend) g_backend->inhibitScreenSaver((state & ES_DISPLAY_REQUIRED) != 0);
}

void reportMessageBox(const std::string& caption, const std::string& text) {
    std::string line = cp1252ToUtf8(caption) + ": " + cp1252ToUtf8(text);
    for (char& ch : line)
        if (ch == '\n' || ch == '\r') ch = ' ';
    std::fprintf(stderr, "%s\n", line.c_str());
}

void showErrorBox(const std::string& caption, const std::string& text) {
    reportMessageBox(caption, text);
    std::fflush(stderr);
    backend().showErrorBox(caption, text);
}

// ---- scripted back end ----
namespace script {

void queue(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    Window* w = mainWindow();
    if (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL)
        if (ScriptedControl* sc = scriptedControl()) sc->noteCursorPos(lParamX(lParam), lParamY(lParam));
    queueMessage(w, message, wParam, lParam);
}

void queueText(const std::string& utf8) {
    std::string text = utf8To1252(utf8);
    for (unsigned char ch : text) queue(WM_CHAR, ch, 1);
}

std::vector<uint16_t> lastFrame(int& width, int& height) {
    width = height = 0;
    ScriptedControl* sc = scriptedControl();
    return sc ? sc->lastFrame(width, height) : std::vector<uint16_t>{};
}

std::vector<uint32_t> dcPixels(int& width, int& height) {
    Window* w = mainWindow();
    width = w ? w->clientW : 0;
    height = w ? w->clientH : 0;
    return w ? w->canvas : std::vector<uint32_t>{};
}

int presentCount() {
    ScriptedControl* sc = scriptedControl();
    return sc ? sc->presentCount() : 0;
}

void advanceTime(uint64_t milliseconds) { advanceVirtualNs(milliseconds * 1000000ull); }

void setFrameStep(uint64_t milliseconds) {
    if (ScriptedControl* sc = scriptedControl()) sc->setFrameStep(milliseconds);
}

void setFrameHook(std::function<void()> hook) {
    if (ScriptedControl* sc = scriptedControl()) sc->setFrameHook(std::move(hook));
}

void setFocus(bool focused) { focusChanged(mainWindow(), focused); }

void reset() {
    Core& c = core();
    while (!c.windows.empty()) {
        Window* w = c.windows.back().get();
        backend().destroyWindow(*w);
        c.windows.pop_back();
    }
    c.classes.clear();
    c.active = false;
    {
        std::lock_guard<std::mutex> lock(c.queueMutex);
        c.queue.clear();
        c.queuedSerial = c.seenSerial = 0;
    }
    g_quit.store(false);
    clearSignal();
    resetVirtualClock();
    if (ScriptedControl* sc = scriptedControl()) sc->reset();
    detail::resetCursorState();
}

} // namespace script
} // namespace sys
