// The vertical scroll bar and the horizontal slider: a thumb dragged over a track chooses a value
// between a minimum and a maximum in steps, reported with notifyParent(value). Both guard their
// divisions: an empty range, a step below one and a thumb as large as the bar all stay defined.
#pragma once
#include "app/control.h"
#include "app/ui_draw.h"

class ScrollBar : public Control {
public:
    // The bar is 22 pixels wide whatever the rectangle says.
    ScrollBar(Widget* parent, const Rect& rect, const char* tooltipKey = nullptr);

    void setRange(int minimum, int maximum);
    void setStep(int step) { step_ = step; }
    // Clamped; a change is drawn and reported.
    void setPosition(int value);
    int position() const { return position_; }
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    int step() const { return step_; }
    // Top of the thumb for the current position.
    int thumbTop() const;
    int thumbHeight() const { return thumb_.height(); }

    void draw() override;
    bool onLeftDown(const InputEvent& event) override;
    bool onMouseMove(const InputEvent& event) override;
    bool onLeftUp(const InputEvent& event) override;

private:
    void dragTo(int y);

    int minimum_ = 0;
    int maximum_ = 1;
    int position_ = 0;
    int step_ = 1;
    PictureRef thumb_;
    PictureRef topEnd_;
    PictureRef bottomEnd_;
};

class Slider : public Control {
public:
    // The slider is 58 pixels high whatever the rectangle says.
    Slider(Widget* parent, const Rect& rect, const char* tooltipKey = nullptr);

    void setRange(int minimum, int maximum);
    void setStep(int step) { step_ = step; }
    // Clamped and drawn; the owner's own changes are not reported back to it.
    void setValue(int value);
    int value() const { return value_; }
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    // Left of the pointer for the current value.
    int pointerLeft() const;
    int pointerWidth() const { return pointer_.width(); }

    void draw() override;
    bool onLeftDown(const InputEvent& event) override;
    bool onMouseMove(const InputEvent& event) override;
    bool onLeftUp(const InputEvent& event) override;

private:
    void dragTo(int x);

    int minimum_ = 0;
    int maximum_ = 100;
    int value_ = 0;
    int step_ = 1;
    PictureRef ramp_;
    PictureRef pointer_;
    PictureRef leftEnd_;
    PictureRef rightEnd_;
};

// The value whose place on a track of `span` pixels is `offset` pixels from its start, rounded to
// the step and clamped to the range (span 0, an empty range or a step below one give the minimum's
// side safely).
int trackValue(int minimum, int maximum, int step, int offset, int span);
// The pixel offset on a track of `span` pixels of a value in the range (0 for an empty range).
int trackOffset(int minimum, int maximum, int value, int span);
