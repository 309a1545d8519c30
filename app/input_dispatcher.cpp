#include "app/input_dispatcher.h"

#include <algorithm>

#include "app/tooltip_manager.h"
#include "app/ui_feedback.h"
#include "app/widget_lifetime.h"
#include "sys/winconst.h"

namespace {

using Handler = bool (InputListener::*)(const InputEvent&);

// The listener operation of a message, or null for messages listeners never see.
Handler handlerOf(uint32_t message, bool& mouse) {
    mouse = true;
    switch (message) {
    case sys::WM_MOUSEMOVE: return &InputListener::onMouseMove;
    case sys::WM_LBUTTONDOWN: return &InputListener::onLeftDown;
    case sys::WM_LBUTTONUP: return &InputListener::onLeftUp;
    case sys::WM_RBUTTONDOWN: return &InputListener::onRightDown;
    case sys::WM_RBUTTONUP: return &InputListener::onRightUp;
    case sys::WM_LBUTTONDBLCLK: return &InputListener::onLeftDoubleClick;
    case sys::WM_MOUSEWHEEL: return &InputListener::onWheel;
    default: break;
    }
    mouse = false;
    switch (message) {
    case sys::WM_CHAR: return &InputListener::onChar;
    case sys::WM_KEYDOWN: return &InputListener::onKeyDown;
    case sys::WM_KEYUP: return &InputListener::onKeyUp;
    case sys::WM_SYSKEYDOWN: return &InputListener::onSysKeyDown;
    case sys::WM_SYSKEYUP: return &InputListener::onSysKeyUp;
    default: return nullptr;
    }
}

} // namespace

bool InputDispatcher::dispatch(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    bool mouse = false;
    Handler handler = handlerOf(message, mouse);
    if (!handler) return false;

    // What a listener closes is deleted once the dispatch is over.
    CallbackScope scope;

    // A key or button hides the tooltip; movement leaves it (it hides itself when the pointer
    // leaves its control).
    if (message != sys::WM_MOUSEMOVE)
        if (TooltipManager* tips = TooltipManager::instance()) tips->setTarget(nullptr);

    InputEvent event;
    event.wParam = wParam;
    event.lParam = lParam;
    const bool release = message == sys::WM_LBUTTONUP || message == sys::WM_RBUTTONUP;
    if (mouse) {
        event.x = sys::lParamX(lParam);
        event.y = sys::lParamY(lParam);
        // A release that reaches nobody is not pointer input.
        if (captured_ || !release) recordPointer(event.x, event.y);
    }

    if (captured_) {
        InputListener* target = captured_;
        event.captured = target;
        return (target->*handler)(event);
    }
    if (release) return false;

    size_t start = 0;
    if (!modalMarks_.empty()) {
        auto it = std::find(listeners_.begin(), listeners_.end(), modalMarks_.back());
        start = it == listeners_.end() ? listeners_.size() : static_cast<size_t>(it - listeners_.begin());
    }
    // By index, re-checked after every call: a handler may create or destroy listeners.
    for (size_t i = start; i < listeners_.size(); ++i) {
        InputListener* l = listeners_[i];
        if ((l->*handler)(event)) return true;
    }
    return false;
}

void InputDispatcher::push(InputListener* listener, bool modal) {
    listeners_.push_back(listener);
    if (modal) modalMarks_.push_back(listener);
}

void InputDispatcher::pop(InputListener* listener) {
    if (captured_ == listener) captured_ = nullptr;
    auto mark = std::find(modalMarks_.rbegin(), modalMarks_.rend(), listener);
    if (mark != modalMarks_.rend()) modalMarks_.erase(std::next(mark).base());
    auto it = std::find(listeners_.rbegin(), listeners_.rend(), listener);
    if (it != listeners_.rend()) listeners_.erase(std::next(it).base());
}
