#include "app/ui_feedback.h"

#include "app/cursor_manager.h"
#include "app/sound_system.h"

UiFeedbackHooks& uiFeedbackHooks() {
    static UiFeedbackHooks hooks;
    return hooks;
}

// A hook set by a test takes the place of the service; otherwise the sound and cursor services
// answer.
void playUiSound(int id) {
    if (auto f = uiFeedbackHooks().playSound) f(id);
    else SoundSystem::play(id, true);
}

void pushCursorKind(int kind) {
    if (auto f = uiFeedbackHooks().pushCursorKind) f(kind);
    else CursorManager::setKind(kind, true);
}

void popCursorKind() {
    if (auto f = uiFeedbackHooks().popCursorKind) f();
    else CursorManager::popKind();
}

void recordPointer(int x, int y) {
    if (auto f = uiFeedbackHooks().recordPointer) f(x, y);
    else CursorManager::recordPointer(x, y);
}

Point pointerPosition() {
    if (auto f = uiFeedbackHooks().pointerPosition) return f();
    return CursorManager::pointerPosition();
}

float pointerIdleSeconds() {
    if (auto f = uiFeedbackHooks().idleSeconds) return f();
    return CursorManager::idleSeconds();
}
