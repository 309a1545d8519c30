// Shows the tooltip text of the control under the pointer once the pointer has rested on it for
// half a second, and hides it when the pointer leaves, a key or button message arrives, or the
// control goes. The frame step updates it every frame, so a shown tooltip stays over the widgets.
#pragma once
#include <string>
#include <vector>

#include "app/service.h"
#include "app/widget.h"

class Control;

class TooltipManager : public Widget, public Service<TooltipManager> {
public:
    TooltipManager();
    ~TooltipManager() override;

    // A different target hides a shown tooltip first.
    void setTarget(Control* control);
    Control* target() const { return target_; }
    // Called by a widget that goes: the tooltip stops pointing at it.
    void forgetTarget(const Widget* widget);

    void update() override;
    void draw() override;
    void onShow() override { markDirty(); }
    void onHide() override;
    // Lines and box for the target's text at the pointer.
    void layout();
    const std::vector<std::string>& lines() const { return lines_; }

    // Seconds of pointer stillness before a tooltip shows.
    static constexpr float kDelaySeconds = 0.5f;

private:
    Control* target_ = nullptr;
    std::vector<std::string> lines_;
};
