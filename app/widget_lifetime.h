// When widgets may go away. Input callbacks and frame updates run inside a CallbackScope; a dialog
// or popup that closes meanwhile is deleted when the outermost scope ends, after the callback that
// closed it has returned, so no code below it on the stack touches a deleted object. The list of
// open dialogs and popups lets the shut-down step delete them, top first.
#pragma once
#include <cstddef>

class Widget;

class CallbackScope {
public:
    CallbackScope();
    ~CallbackScope();
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;
};

// True while an input callback or a frame update is running.
bool insideCallback();

// Deletes the widget now when no callback is running, else at the end of the outermost one. A
// widget asked twice is deleted once; one deleted by other means meanwhile is forgotten.
void deleteWhenSafe(Widget* widget);
bool pendingDelete(const Widget* widget);
void forgetPendingDelete(const Widget* widget);

// Asks for the whole tree to be drawn again at the next safe point (the end of the current
// callback, or the frame's render), for changes made where drawing is not safe, such as inside a
// destructor.
void requestScreenRedraw();
bool screenRedrawRequested();

// Runs what waits for a safe point (deletions, then a requested redraw) unless a callback is running.
void runSafePoint();

// Dialogs and popup menus that exist, in the order they opened.
void addOpenWindow(Widget* window);
void removeOpenWindow(Widget* window);
size_t openWindowCount();
// The shut-down step: runs the pending deletions, then deletes the windows still open, top first.
void deleteOpenWindows();
