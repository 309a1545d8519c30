#include "app/cursor_manager.h"

#include <cstdint>
#include <deque>

#include "app/display.h"
#include "app/game_timer.h"
#include "app/input_dispatcher.h"
#include "app/resource_manager.h"
#include "sys/cursor.h"

namespace CursorManager {
namespace {

// The cursor identifier of the resource manager for kinds 0 to 8.
constexpr int kCursorOfKind[] = {5, 6, 7, 0, 1, 2, 3, 4, 8};
constexpr int kKindCount = static_cast<int>(sizeof kCursorOfKind / sizeof kCursorOfKind[0]);

struct State {
    int current = -1;
    std::deque<int> stack;
    Point pointer;
    int64_t lastInputTicks = 0;
};

State& state() {
    static State s;
    return s;
}

// The timer is looked up on each use: the shut-down step deletes it before this manager stops.
GameTimer* timer() { return GameTimer::instance(); }

} // namespace

void init() {
    State& s = state();
    s.stack.clear();
    s.current = -1;
    GameTimer::get();
    int x = 0, y = 0;
    if (sys::getCursorPos(x, y)) s.pointer.set(x, y);
    constexpr int kMidX = kScreenWidth / 2, kMidY = kScreenHeight / 2;
    if (sys::setCursorPos(kMidX, kMidY)) s.pointer.set(kMidX, kMidY);
    setKind(kArrow, true);
    showCursor();
}

void shutdown() {
    State& s = state();
    s.current = -1;
    s.stack.clear();
}

void setKind(int kind, bool push) {
    State& s = state();
    if (push) s.stack.push_back(s.current);
    if (kind == s.current) return;
    if (kind >= 0 && kind < kKindCount) {
        sys::Cursor* cursor = ResourceManager::get().getCursor(kCursorOfKind[kind]);
        // A cursor file that could not be read shows the system arrow, never no pointer at all.
        sys::setCursor(cursor ? cursor : sys::arrowCursor());
    }
    s.current = kind;
}

void popKind() {
    State& s = state();
    if (s.stack.empty()) return;
    int top = s.stack.back();
    s.stack.pop_back();
    setKind(top, false);
}

int currentKind() { return state().current; }
size_t stackDepth() { return state().stack.size(); }

void recordPointer(const InputEvent& event) { recordPointer(event.x, event.y); }

void recordPointer(int x, int y) {
    State& s = state();
    s.pointer.set(x, y);
    GameTimer* t = timer();
    s.lastInputTicks = t ? t->frameTicks() : 0;
}

Point pointerPosition() { return state().pointer; }

float idleSeconds() {
    GameTimer* t = timer();
    return t ? t->seconds(t->frameTicks() - state().lastInputTicks) : 0.0f;
}

void showCursor() {
    while (sys::showCursor(true) < 0) {}
}

void hideCursor() {
    while (sys::showCursor(false) >= 0) {}
}

void releaseClip() { sys::clipCursor(nullptr); }

} // namespace CursorManager
