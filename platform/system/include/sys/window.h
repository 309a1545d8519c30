// The window, its messages and the message pump: what the game's frame expects of the system.
// Two back ends stand behind this interface: the SDL one for a real window, and the scripted one
// for tests (messages queued by the test, frames captured in memory, time stepped by hand).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sys/export.h"

namespace sys {

struct Window;
struct Cursor;
struct Dc;

struct Msg {
    Window* window = nullptr;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    uint32_t time = 0; // getTickCount() when the message was queued
};

// A window procedure: the result of the message, as the original protocol defines it.
using WndProc = intptr_t (*)(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam);

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0; // right and bottom exclusive
};

enum class BackendKind {
    Sdl,      // a real window through SDL (also SDL's offscreen driver)
    Scripted, // no window system: a test queues messages and reads frames
};

// Chooses the back end. Called once before any other function of this header; without the call
// the first use picks SDL, or the scripted back end when TAIGRUN_BACKEND=scripted is set.
SYS_API void selectBackend(BackendKind kind);
SYS_API BackendKind backendKind();

// Whether the back end can show windows at all (false when no video system starts).
SYS_API bool displayAvailable();

// Window class registration: false when the class is already registered.
struct WindowClass {
    std::string name;
    WndProc proc = nullptr;
    uint32_t style = 0;
};
SYS_API bool registerClass(const WindowClass& wc);

struct WindowParams {
    std::string className;
    std::string title;   // Windows-1252
    int width = 1024;    // client size
    int height = 768;
    bool caption = false; // decorated when set, else a borderless popup
    bool topmost = false;
};

// Creates the window centred on the screen (hidden until showWindow). Null on failure.
SYS_API Window* createWindow(const WindowParams& params);
SYS_API bool destroyWindow(Window* w);
SYS_API bool isWindow(Window* w);
// Showing delivers WM_ACTIVATEAPP(1) and WM_ERASEBKGND to the window procedure at once, inside the call.
SYS_API bool showWindow(Window* w, int cmd);
SYS_API bool isIconic(Window* w);
// The window's icon from an .ico (or .cur) file; false, and the icon kept, when it cannot be read.
SYS_API bool setWindowIcon(Window* w, const std::string& icoPath);
// The size of the window's icon; false when it has none.
SYS_API bool windowIconSize(Window* w, int& width, int& height);
SYS_API Rect clientRect(Window* w);
// Position of the window's client area on the screen, and the screen's size.
SYS_API Rect windowScreenRect(Window* w);
SYS_API void screenSize(int& width, int& height);
// Marks the client area as needing paint; a WM_PAINT follows when the queue is otherwise empty.
SYS_API void invalidate(Window* w);

// Calls the window's procedure directly.
SYS_API intptr_t sendMessage(Window* w, uint32_t message, uintptr_t wParam, intptr_t lParam);
SYS_API bool postMessage(Window* w, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Takes the first queued message for the window (any window when null) whose number lies in
// [filterMin, filterMax] (both 0: any). With PM_REMOVE it is removed. WM_PAINT is given only when
// the window needs paint and nothing else matches; taking it validates the window.
SYS_API bool peekMessage(Msg& msg, Window* w, uint32_t filterMin, uint32_t filterMax, uint32_t removeFlag);
// Blocks until a message is queued since the last peekMessage (or the quit flag is set); never
// spins. The scripted back end does not block: it steps its virtual clock by one frame.
SYS_API void waitMessage();
// Makes WM_CHAR messages for WM_KEYDOWN of Backspace, Tab, Enter and Escape. Text typed on the
// keyboard arrives as WM_CHAR in Windows-1252 right behind its key message.
SYS_API bool translateMessage(const Msg& msg);
SYS_API intptr_t dispatchMessage(const Msg& msg);
// The default handling: validates on WM_PAINT, 0 for everything else.
SYS_API intptr_t defWindowProc(Window* w, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Set by SIGINT or SIGTERM (and by the scripted back end's quit). The pump ends on it.
SYS_API bool quitRequested();
SYS_API void requestQuit();

// Presentation of a 16-bit 5-6-5 frame into the window. Only the given rectangles are uploaded;
// with none, nothing is uploaded. The whole frame is shown on the display (scaled with the aspect
// kept in exclusive mode). Returns false when the window cannot show anything.
struct PresentFrame {
    const uint16_t* pixels = nullptr;
    int pitchPixels = 0; // pixels per row
    int width = 0;
    int height = 0;
    const Rect* rects = nullptr;
    int rectCount = 0;
};
SYS_API bool presentFrame(Window* w, const PresentFrame& frame);
// Waits until the next frame time (vsync where the display gives it, else a 60-a-second clock).
// The scripted back end steps its virtual clock by the frame step instead.
SYS_API void waitFrame(Window* w);
// Exclusive display: fullscreen with the aspect kept, and the window on top.
SYS_API bool setExclusive(Window* w, bool exclusive);
SYS_API bool isExclusive(Window* w);

// A very small drawing context, enough for the loading picture that the window shows before the
// display surface exists. Colours are 0xRRGGBB. The context draws into the window's client area
// and is shown when the message that handed it out returns.
SYS_API Dc* windowDc(Window* w);
SYS_API void dcFillEllipse(Dc* dc, int left, int top, int right, int bottom, uint32_t colour);
// One line of text in the system font, centred in the rectangle (horizontally and vertically).
SYS_API void dcDrawTextCentred(Dc* dc, const Rect& r, const std::string& text1252, uint32_t colour);
SYS_API void dcFill(Dc* dc, const Rect& r, uint32_t colour);
// A bitmap (0xRRGGBB, rows top down) copied with its top-left corner at (x, y), clipped to the
// window; where the mask (one byte a pixel, may be null) is not 0 the window's pixel stays.
SYS_API void dcMaskedCopy(Dc* dc, int x, int y, const uint32_t* rgb, int width, int height, const uint8_t* mask);

// Keeps the display on (screen-saver inhibition) while flags hold ES_DISPLAY_REQUIRED; returns the
// previous state (0 when none was set before).
SYS_API uint32_t setThreadExecutionState(uint32_t flags);
// Puts back a state that setThreadExecutionState returned, exactly (0 included: nothing held).
SYS_API void restoreThreadExecutionState(uint32_t state);
// Raising the thread's priority where the system allows it; false when it refused.
SYS_API bool raiseThreadPriority();

// A message box that never blocks: a line on stderr.
SYS_API void reportMessageBox(const std::string& caption, const std::string& text);
// A fault that ends the program: the line on stderr, and a message box that waits for the player
// where a window system is there to show it.
SYS_API void showErrorBox(const std::string& caption, const std::string& text);

// ---- Scripted back end: what tests drive ----
namespace script {
// Queues an input or window message for the window (as the SDL back end would after translation).
SYS_API void queue(uint32_t message, uintptr_t wParam, intptr_t lParam);
// Queues typed text as the SDL back end does: one WM_CHAR per character in Windows-1252,
// characters that 1252 lacks dropped.
SYS_API void queueText(const std::string& utf8);
// The frame that the last presentFrame showed (5-6-5, 1024x768 or the window's size); empty before.
SYS_API std::vector<uint16_t> lastFrame(int& width, int& height);
// The window's client pixels as the loading picture left them (0xRRGGBB), for checking what a
// drawing context drew.
SYS_API std::vector<uint32_t> dcPixels(int& width, int& height);
// Number of presentFrame calls that uploaded at least one rectangle.
SYS_API int presentCount();
// The virtual clock of the scripted back end, in milliseconds (starts at 0).
SYS_API void advanceTime(uint64_t milliseconds);
// Makes waitFrame advance the virtual clock by this many milliseconds (default 16).
SYS_API void setFrameStep(uint64_t milliseconds);
// Called each time the virtual clock steps a frame (in waitFrame, and in waitMessage when nothing
// is queued), so a test can queue input or requestQuit() frame by frame. Empty to remove.
SYS_API void setFrameHook(std::function<void()> hook);
// Whether the window has focus; a change posts WM_ACTIVATEAPP as the SDL back end does.
SYS_API void setFocus(bool focused);
// Forgets every window, message and frame (between tests).
SYS_API void reset();
} // namespace script

} // namespace sys
