#include "app/tooltip_manager.h"

#include <algorithm>

#include "app/control.h"
#include "app/resource_manager.h"
#include "app/string_utils.h"
#include "app/text_utils.h"
#include "app/ui_draw.h"
#include "app/ui_feedback.h"
#include "app/widget_lifetime.h"

TooltipManager::TooltipManager() {
    visible_ = false;
    textStyle_ = ResourceManager::get().getFont(4);
}

TooltipManager::~TooltipManager() { target_ = nullptr; }

void TooltipManager::setTarget(Control* control) {
    if (control == target_) return;
    hide();
    target_ = control;
}

void TooltipManager::forgetTarget(const Widget* widget) {
    if (target_ && static_cast<const Widget*>(target_) == widget) setTarget(nullptr);
}

void TooltipManager::onHide() {
    // What the box covered is drawn again at the next safe point: this may run inside a
    // destructor, where drawing the tree is not safe.
    requestScreenRedraw();
}

void TooltipManager::update() {
    if (target_) {
        if (target_->hitTest(pointerPosition())) {
            if (!visible_ && pointerIdleSeconds() > kDelaySeconds) {
                layout();
                show();
            }
        } else {
            hide();
            target_ = nullptr;
        }
    }
    drawIfVisible();
}

void TooltipManager::layout() {
    lines_.clear();
    if (target_) splitString(target_->tooltipText(), "\n", lines_);
    int w = 0;
    for (const std::string& l : lines_) w = std::max(w, textWidth(l));
    const int h = static_cast<int>(lines_.size()) * (fontHeight() + 1);
    const Point p = pointerPosition();
    int x = p.x;
    // Near the right edge the box opens to the left of the pointer, near the bottom above it.
    if (x + w + 15 > 1015) x -= w + 16;
    int top = p.y + h >= 729 ? p.y - h - 12 : p.y + 20;
    // A very wide or tall text still starts on the screen.
    x = std::max(x, 0);
    top = std::max(top, 0);
    rect_ = Rect{x, top, x + w + 15, top + h + 11};
}

void TooltipManager::draw() {
    OgSurface* s = screenSurface();
    const int l = left(), t = top(), r = right(), b = bottom();
    ui::fill(0x5F5F5F, l, t, r, b);
    ogDrawBracket(s, 1);
    ui::line(0x969696, l, t, r, t);
    ui::line(0x969696, l, b, r, b);
    ui::line(0x969696, l, t, l, b);
    ui::line(0x969696, r, t, r, b);
    if (textStyle_) {
        textStyle_->colour = 0xFFFF;
        drawTextLines(s, textStyle_, l + 9, 0, t + 6, fontHeight() + 1, lines_);
    }
    ogDrawBracket(s, 0);
    Widget::draw();
}
