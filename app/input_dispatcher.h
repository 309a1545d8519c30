// Turns the window's input messages into calls of input listeners, with capture and modal marks.
#pragma once
#include <cstdint>
#include <cstddef>
#include <vector>

class InputListener;

struct InputEvent {
    // Mouse messages: the client position and the word parameter (button and key flags, or the
    // wheel delta in the high word); the listener holding the capture when the event goes to it.
    int x = 0;
    int y = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0; // key messages: repeat count and flags
    InputListener* captured = nullptr;
};

class InputListener {
public:
    virtual ~InputListener() = default;
    virtual bool onMouseMove(const InputEvent&) { return false; }
    virtual bool onLeftDown(const InputEvent&) { return false; }
    virtual bool onLeftUp(const InputEvent&) { return false; }
    virtual bool onRightDown(const InputEvent&) { return false; }
    virtual bool onRightUp(const InputEvent&) { return false; }
    virtual bool onLeftDoubleClick(const InputEvent&) { return false; }
    virtual bool onWheel(const InputEvent&) { return false; }
    virtual bool onChar(const InputEvent&) { return false; }
    virtual bool onKeyDown(const InputEvent&) { return false; }
    virtual bool onKeyUp(const InputEvent&) { return false; }
    virtual bool onSysKeyDown(const InputEvent&) { return false; }
    virtual bool onSysKeyUp(const InputEvent&) { return false; }
};

class InputDispatcher {
public:
    virtual ~InputDispatcher() = default;

    // True when a listener consumed the message.
    bool dispatch(uint32_t message, uintptr_t wParam, intptr_t lParam);

    // Appends the listener (and a modal mark for it when modal).
    void push(InputListener* listener, bool modal);
    // Removes this listener, clearing the capture and the modal mark that point to it. Listeners
    // normally leave in the reverse order of their arrival; any order is safe.
    void pop(InputListener* listener);

    InputListener* capture() const { return captured_; }
    void setCapture(InputListener* listener) { captured_ = listener; }
    size_t listenerCount() const { return listeners_.size(); }
    size_t modalCount() const { return modalMarks_.size(); }

    // The application's handler of window messages that no listener consumed; true when handled
    // (result then holds the value to return).
    virtual bool handleWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) {
        (void)message, (void)wParam, (void)lParam, (void)result;
        return false;
    }

private:
    std::vector<InputListener*> listeners_;
    std::vector<InputListener*> modalMarks_;
    InputListener* captured_ = nullptr;
};
