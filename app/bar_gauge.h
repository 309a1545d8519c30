// A horizontal bar that shows a value between a minimum and a maximum, with an optional caption.
#pragma once
#include <cstdint>

#include "app/control.h"

class BarGauge : public Control {
public:
    BarGauge(Widget* parent, const Rect& rect, const char* tooltipKey = nullptr);

    // All three 0xRRGGBB.
    void setColors(uint32_t background, uint32_t bar, uint32_t text);
    void setRange(float minimum, float maximum);
    void setValue(float value);
    void setScale(float scale) { scale_ = scale; }
    float value() const { return value_; }
    float minimum() const { return minimum_; }
    float maximum() const { return maximum_; }
    float scale() const { return scale_; }
    // Pixels of the bar for the current value: 0 to the inner width.
    int barLength() const;

    void draw() override;

private:
    float minimum_ = 0.0f;
    float maximum_ = 0.0f;
    float value_ = 0.0f;
    float scale_ = 1.0f;
    uint32_t background_ = 0x007F00;
    uint32_t bar_ = 0x00FF00;
    uint32_t text_ = 0xFFFFFF;
};
