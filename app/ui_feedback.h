// What the widgets ask of the sound and cursor services: the click sound, the cursor kind stack
// and the last pointer input. The calls go to the sound facade and the cursor manager; a test may
// set a hook to see or answer one of them instead.
#pragma once
#include "app/point.h"

struct UiFeedbackHooks {
    void (*playSound)(int id) = nullptr; // the sound of the id, from its start
    void (*pushCursorKind)(int kind) = nullptr;
    void (*popCursorKind)() = nullptr;
    void (*recordPointer)(int x, int y) = nullptr; // with the frame time of the input
    Point (*pointerPosition)() = nullptr;
    float (*idleSeconds)() = nullptr; // since the last recorded pointer input, in frame time
};

UiFeedbackHooks& uiFeedbackHooks();

void playUiSound(int id);
void pushCursorKind(int kind);
void popCursorKind();
void recordPointer(int x, int y);
Point pointerPosition();
float pointerIdleSeconds();

// The click of buttons, links, tabs and popup rows.
inline constexpr int kClickSound = 16;
// The pointing finger shown over a link.
inline constexpr int kCursorFinger = 8;
