/*
 * Ties a widget to the input dispatcher of the current application. The constructor registers it
 * and the destructor removes it; in between it follows the pointer for highlight and tooltip, and
 * can take the mouse capture. Without an application or dispatcher these calls do nothing.
 */
#include "app/control.h"

#include "app/application.h"
#include "app/resource_manager.h"
#include "app/tooltip_manager.h"

InputDispatcher* Control::dispatcher() {
    Application* app = Application::current();
    return app ? app->dispatcher() : nullptr;
}

Control::Control(Widget* parent, const Rect& rect, const char* tooltipKey, const char* captionKey, bool modal)
    : Widget(parent, rect) {
    if (InputDispatcher* d = dispatcher()) d->push(this, modal);
    if (captionKey) setCaption(ResourceManager::get().getText(captionKey));
    if (tooltipKey) tooltip_ = ResourceManager::get().getText(tooltipKey);
}

Control::~Control() {
    // By identity, clearing the capture and the modal mark that point here.
    if (InputDispatcher* d = dispatcher()) d->pop(this);
}

void Control::setHighlighted(bool on) {
    if (highlighted_ == on) return;
    highlighted_ = on;
    onHighlightChanged();
}

bool Control::onMouseMove(const InputEvent& event) {
    if (visible_ && hitTest(Point{event.x, event.y})) {
        setHighlighted(true);
        // True is returned only when this control becomes the tooltip's target. While any listener
        // holds the capture, the highlight still follows the pointer but no tooltip is requested.
        if (!tooltip_.empty() && enabled_ && !event.captured) {
            TooltipManager::get().setTarget(this);
            return true;
        }
        return false;
    }
    setHighlighted(false);
    return false;
}

bool Control::holdsCapture() const {
    InputDispatcher* d = dispatcher();
    return d && d->capture() == static_cast<const InputListener*>(this);
}

void Control::takeCapture() {
    if (InputDispatcher* d = dispatcher()) d->setCapture(this);
}

void Control::releaseCapture() {
    InputDispatcher* d = dispatcher();
    // The capture is dropped only if it is this control's own, so another listener's stays in
    // place.
    if (d && d->capture() == static_cast<InputListener*>(this)) d->setCapture(nullptr);
}
