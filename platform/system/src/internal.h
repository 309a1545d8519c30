// What the pieces of the system layer share: the window and cursor objects, the back-end
// interface, and the core's services that the back ends call.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sys/cursor.h"
#include "sys/window.h"

namespace sys {

struct Dc {
    Window* window = nullptr;
};

namespace detail {
// A back end's own data of one window.
struct NativeWindow {
    virtual ~NativeWindow() = default;
};
} // namespace detail

struct Window {
    WndProc proc = nullptr;
    WindowParams params;
    int clientW = 0, clientH = 0;
    bool visible = false;
    bool iconic = false;
    bool needsPaint = false;
    bool exclusive = false;
    Dc dc;
    std::vector<uint32_t> canvas; // 0xRRGGBB, clientW x clientH: what the drawing context draws
    bool canvasDirty = false;
    int iconW = 0, iconH = 0;
    std::vector<uint32_t> icon; // 0xAARRGGBB, rows top down: what the window shows as its icon
    std::unique_ptr<detail::NativeWindow> native;
};

struct Cursor {
    int width = 0, height = 0, hotX = 0, hotY = 0;
    std::vector<uint32_t> argb; // 0xAARRGGBB, rows top down
    bool system = false;        // the system arrow: image-less, never destroyed
    void* native = nullptr;     // the back end's cursor, made on first use
};

namespace detail {

class Backend {
public:
    virtual ~Backend() = default;
    virtual BackendKind kind() const = 0;

    // Whether windows can be made at all (the video system starts).
    virtual bool displayAvailable() = 0;
    virtual bool createWindow(Window& w) = 0;
    virtual void destroyWindow(Window& w) = 0;
    // Native visibility only; the core sends the messages.
    virtual void show(Window& w, int cmd) = 0;
    // Turns pending native events into queued messages.
    virtual void pumpEvents() = 0;
    // Blocks until a native event arrives or wake() is called; true when the caller should
    // return even without a new message (the scripted back end's idle step).
    virtual bool waitEvents() = 0;
    // Callable from any thread: ends a waitEvents.
    virtual void wake() = 0;

    // rects are already clipped to the frame and not empty; may be empty (nothing to upload).
    virtual bool present(Window& w, const PresentFrame& f, const std::vector<Rect>& rects) = 0;
    virtual void waitFrame(Window& w) = 0;
    virtual bool setExclusive(Window& w, bool on) = 0;
    // Shows the drawing context's canvas in the window.
    virtual void showCanvas(Window& w) = 0;
    virtual void screenSize(int& width, int& height) = 0;
    virtual Rect windowScreenRect(Window& w) = 0;

    virtual void applyCursor(Cursor& c) = 0;
    virtual void freeCursor(Cursor& c) = 0;
    virtual void setCursorVisible(bool visible) = 0;
    virtual bool cursorPos(Window* w, int& x, int& y) = 0;
    virtual bool warpCursor(Window* w, int x, int y) = 0;
    virtual bool clipCursor(Window* w, const Rect* r) = 0;
    virtual void inhibitScreenSaver(bool inhibit) = 0;
    // The window's icon (its icon fields) to the system; a back end without one keeps it only.
    virtual void applyIcon(Window&) {}
    // A box that waits for the player; nothing where no window system shows it.
    virtual void showErrorBox(const std::string& caption, const std::string& text) = 0;
};

// The chosen back end (chosen on first use).
Backend& backend();
BackendKind resolvedKind(); // without starting the back end
std::unique_ptr<Backend> makeSdlBackend();
std::unique_ptr<Backend> makeScriptedBackend();

// ---- core services for the back ends ----
// Queues a message (input or posted) for the window; dropped when the queue is full.
void queueMessage(Window* w, uint32_t message, uintptr_t wParam, intptr_t lParam);
// The window's input focus changed: WM_ACTIVATEAPP when the application's state changes.
void focusChanged(Window* w, bool focused);
void markNeedsPaint(Window* w);
// The most recently created window that is still alive.
Window* mainWindow();
const std::vector<std::unique_ptr<Window>>& windows();
// The cursor that should be shown (never null once a window exists) and the display counter.
Cursor* effectiveCursor();
int cursorCount();
// The screen-saver request currently held.
bool screenSaverInhibited();

// Signal handlers (SIGINT, SIGTERM): set the quit flag and wake the back end.
void installSignalHandlers();
void quitFromSignal();
bool signalSeen();
void clearSignal();
// Forgets the current cursor and the display counter (the scripted back end's reset).
void resetCursorState();

// The scripted back end's virtual clock, in nanoseconds.
uint64_t virtualNowNs();
void advanceVirtualNs(uint64_t ns);
void resetVirtualClock();
// The thread that drives the windows (the one that chose the back end or made the first window).
bool onUiThread();
void noteUiThread();

// The scripted back end's test hooks (null when the back end is not scripted).
class ScriptedControl {
public:
    virtual ~ScriptedControl() = default;
    virtual std::vector<uint16_t> lastFrame(int& width, int& height) = 0;
    virtual int presentCount() = 0;
    virtual void setFrameStep(uint64_t ms) = 0;
    virtual void setFrameHook(std::function<void()> hook) = 0;
    virtual void noteCursorPos(int x, int y) = 0;
    virtual void reset() = 0;
};
ScriptedControl* scriptedControl();

// Recording and replaying the game's outside input (tape.cpp).
enum class TapeMode { Off, Record, Replay };
TapeMode tapeMode();
uint64_t tapeFrame();
// Input from the window system: recorded when recording, then queued.
void tapeInput(Window* w, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Replay: queues the recorded messages of the frames reached so far.
void tapeFeed(ScriptedControl* sc);
// Recording: whether the window system's events may be taken now (once after each frame step).
bool tapeTakePump();
// A frame step of either back end; pixels is the shown frame when the back end keeps one.
void tapeStepped(const uint16_t* pixels, int width, int height);
void tapeSeed(uint32_t& seed);
void tapeScreen(int& width, int& height);
void tapeProfileRead(const std::string& path);
// Recording: the pointer as the recorded messages place it (false when not recording).
bool tapeCursor(int& x, int& y);
void tapeNoteCursor(int x, int y);

} // namespace detail
} // namespace sys
