// A widget that takes input: its input listener is registered with the dispatcher for the
// control's whole life (as a modal mark too for dialogs), it shows its tooltip and tracks whether
// the pointer is over it.
#pragma once
#include "app/input_dispatcher.h"
#include "app/widget.h"

class Control : public Widget, public InputListener {
public:
    // The keys (null for none) name texts: the tooltip and the caption.
    Control(Widget* parent, const Rect& rect, const char* tooltipKey, const char* captionKey, bool modal);
    ~Control() override;

    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool on);
    virtual void onHighlightChanged() {}

    // Highlights the control under the pointer and makes it the tooltip's target.
    bool onMouseMove(const InputEvent& event) override;

    bool holdsCapture() const;
    // Takes the capture, or gives it back when this control holds it.
    void takeCapture();
    void releaseCapture();

    static InputDispatcher* dispatcher();

protected:
    bool highlighted_ = false;
};
