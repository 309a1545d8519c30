/*
 * Draws a value as a filled part of a bordered bar, with a centred caption on top. The setters
 * only store and mark the widget dirty; the length is worked out from the range at each draw.
 */
#include "app/bar_gauge.h"

#include <algorithm>
#include <cmath>

#include "app/resource_manager.h"
#include "app/string_utils.h"
#include "app/ui_draw.h"

BarGauge::BarGauge(Widget* parent, const Rect& rect, const char* tooltipKey)
    : Control(parent, rect, tooltipKey, nullptr, false) {
    textStyle_ = ResourceManager::get().getFont(1);
}

void BarGauge::setColors(uint32_t background, uint32_t bar, uint32_t text) {
    background_ = background;
    bar_ = bar;
    text_ = text;
    markDirty();
}

void BarGauge::setRange(float minimum, float maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
    markDirty();
}

void BarGauge::setValue(float value) {
    value_ = value;
    markDirty();
}

int BarGauge::barLength() const {
    // The fill leaves 2 pixels free at each side.
    const int inner = std::max(0, width() - 4);
    const float v = std::min(value_, maximum_);
    // An empty range is full once the value reaches it, else empty; NaN draws nothing.
    if (!(maximum_ > minimum_)) return v >= maximum_ && v == v ? inner : 0;
    // With range 0 to 200, value 50 and width 104, the fraction is 0.25 and the bar 25 of 100
    // pixels.
    const float fraction = (v - minimum_) / (maximum_ - minimum_);
    // Negated so that NaN also ends here, before the rounding.
    if (!(fraction > 0.0f)) return 0;
    return std::clamp(roundShown(double(fraction) * double(inner)), 0, inner);
}

void BarGauge::draw() {
    const int l = left(), t = top(), r = right(), b = bottom();
    ui::fill(background_, l, t, r, b);
    const int length = barLength();
    if (length > 0) ui::fill(bar_, l + 2, t + 3, l + length + 2, b - 3);
    if (!caption_.empty())
        ui::text(textStyle_, ogRgbTo565(text_), caption_, (l + r - textWidth(caption_)) / 2, (t + b - fontHeight()) / 2 + 1);
    Widget::draw();
}
