// The mouse cursor of the game: a stack of cursor kinds (pushed and popped in pairs by whoever
// shows a kind for a while), the current kind, and the last pointer input, from which the
// tooltips learn where the pointer is and how long it has rested.
#pragma once
#include <cstddef>

#include "app/point.h"

struct InputEvent;

namespace CursorManager {

// Kinds 0 to 8 show a cursor of the resource manager; any other kind (9 while a scene runs) is
// only recorded and leaves the shown cursor as it is.
enum Kind : int {
    kArrow = 0,
    kWait = 1,
    kMove = 2,
    kScrollUp = 3,
    kScrollDown = 4,
    kScrollLeft = 5,
    kScrollRight = 6,
    kAreaSelection = 7,
    kFinger = 8,
    kScene = 9,
};

// Empties the stack, moves the pointer to the middle of the screen, shows the arrow (pushing the
// kind -1 beneath it) and makes the system cursor visible.
void init();
void shutdown();

// With push the current kind goes on the stack first. A kind equal to the current one changes
// nothing more.
void setKind(int kind, bool push);
// The top of the stack becomes the current kind; an empty stack does nothing.
void popKind();
int currentKind();
size_t stackDepth();

// The position of a mouse event and the game timer's frame ticks as the time of the last input.
void recordPointer(const InputEvent& event);
void recordPointer(int x, int y);
Point pointerPosition();
// Game-timer seconds since the last recorded input: it grows only as frames step.
float idleSeconds();

void showCursor();
void hideCursor();
void releaseClip();

} // namespace CursorManager
