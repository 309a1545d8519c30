/*
 * Two dragged controls turn a mouse position into a stepped value and back. A press takes the
 * mouse capture and calls dragTo, which centres the thumb or pointer on the mouse, clamps it to
 * the track and asks trackValue for the value; moves repeat this while the capture is held, and
 * the release ends it. Drawing goes the other way, with trackOffset placing the picture for the
 * stored value. The parent is told of a value only when it differs from the stored one, and after
 * it has been stored.
 */
#include "app/scroll_bar.h"

#include <algorithm>
#include <cstdint>

#include "app/image.h"

// The product of range and offset can exceed an int, hence the 64-bit arithmetic. Steps count from
// the minimum, and the last clamp catches rounding past the end: for 0 to 10, step 4 and offset
// 100 of 100, raw is 10, steps is 3 and the resulting 12 becomes 10.
int trackValue(int minimum, int maximum, int step, int offset, int span) {
    if (maximum <= minimum || span <= 0) return minimum;
    step = std::max(step, 1);
    offset = std::clamp(offset, 0, span);
    const int64_t range = int64_t(maximum) - minimum;
    // Nearest, then to the step: the middle of the track is the middle of the range.
    const int64_t raw = (range * offset + span / 2) / span;
    const int64_t steps = (raw + step / 2) / step;
    return static_cast<int>(std::clamp<int64_t>(minimum + steps * step, minimum, maximum));
}

// The division rounds down, so only the maximum reaches the full span: value 5 in 0 to 10 on 99
// pixels gives 49.
int trackOffset(int minimum, int maximum, int value, int span) {
    if (maximum <= minimum || span <= 0) return 0;
    const int64_t v = std::clamp<int64_t>(value, minimum, maximum) - minimum;
    return static_cast<int>(int64_t(span) * v / (int64_t(maximum) - minimum));
}

// ---- ScrollBar ----

ScrollBar::ScrollBar(Widget* parent, const Rect& rect, const char* tooltipKey)
    : Control(parent, Rect{rect.left, rect.top, rect.left + 22, rect.bottom}, tooltipKey, nullptr, false) {
    thumb_.reset(42);
    topEnd_.reset(43);
    bottomEnd_.reset(44);
}

// A reversed range shrinks to the minimum alone. The position is pulled inside without
// notifyParent, so an owner that needs the new value reads position() afterwards.
void ScrollBar::setRange(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = std::max(minimum, maximum);
    position_ = std::clamp(position_, minimum_, maximum_);
    markDirty();
}

void ScrollBar::setPosition(int value) {
    value = std::clamp(value, minimum_, std::max(minimum_, maximum_));
    if (value == position_) return;
    // Stored before the parent is told: a parent that answers by setting the same value meets the
    // early return above, and the calls do not loop.
    position_ = value;
    markDirty();
    notifyParent(position_);
}

int ScrollBar::thumbTop() const {
    const int span = std::max(0, bottom() - top() - thumbHeight() - 3);
    return top() + 1 + trackOffset(minimum_, maximum_, position_, span);
}

void ScrollBar::draw() {
    const int l = left(), t = top(), r = right(), b = bottom();
    ui::line(0xEBC8A3, l + 2, t, r - 3, t);
    ui::line(0xEBC8A3, l + 2, b - 2, r - 3, b - 2);
    ui::line(0xEBC8A3, l + 2, t, l + 2, b - 2);
    ui::line(0xEBC8A3, r - 3, t, r - 3, b - 2);
    ui::fill(0xFDCA93, l + 3, t + 1, r - 4, b - 3);
    ui::line(0xFFEFD5, r - 2, t, r - 2, b - 1);
    ui::line(0xFFEFD5, l + 2, b - 1, r - 2, b - 1);
    // Comes after the trough fill, which would otherwise cover the thumb.
    ui::drawAt(thumb_.get(), l + 1, thumbTop());
    Widget::draw();
}

// With top 0, bottom 120, a thumb 20 high and a range of 0 to 10 in steps of 1, y 60 gives d 1, e
// 99 and c 50: offset 49 of 98, so position 5.
void ScrollBar::dragTo(int y) {
    const int d = top() + 1;
    // When the thumb fills the bar the end falls back to the start: the clamp below keeps valid
    // bounds, and span 0 makes trackValue return the minimum.
    const int e = std::max(d, bottom() - thumbHeight() - 1);
    const int c = std::clamp(y - thumbHeight() / 2, d, e);
    const int p = trackValue(minimum_, maximum_, step_, c - d, e - d);
    if (p == position_) return;
    position_ = p;
    markDirty();
    notifyParent(p);
}

bool ScrollBar::onLeftDown(const InputEvent& event) {
    if (!enabled_ || !hitTest(Point{event.x, event.y})) return false;
    takeCapture();
    dragTo(event.y);
    return true;
}

bool ScrollBar::onMouseMove(const InputEvent& event) {
    // No hitTest here: while the bar holds the capture, the thumb follows the mouse even outside
    // the bar.
    if (event.captured != static_cast<InputListener*>(this)) return Control::onMouseMove(event);
    dragTo(event.y);
    return true;
}

bool ScrollBar::onLeftUp(const InputEvent& event) {
    if (event.captured != static_cast<InputListener*>(this)) return false;
    releaseCapture();
    return true;
}

// ---- Slider ----

Slider::Slider(Widget* parent, const Rect& rect, const char* tooltipKey)
    : Control(parent, Rect{rect.left, rect.top, rect.right, rect.top + 58}, tooltipKey, nullptr, false) {
    ramp_.reset(38);
    pointer_.reset(39);
    leftEnd_.reset(40);
    rightEnd_.reset(41);
}

void Slider::setRange(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = std::max(minimum, maximum);
    value_ = std::clamp(value_, minimum_, maximum_);
    markDirty();
}

void Slider::setValue(int value) {
    value_ = std::clamp(value, minimum_, std::max(minimum_, maximum_));
    markDirty();
}

// With left 0, right 200, a pointer 10 wide and value 50 of 0 to 100, the track starts at 19, the
// span is 151 and the result is 94.
int Slider::pointerLeft() const {
    const int a = left() + 19;
    const int span = std::max(0, right() - pointerWidth() - a - 20);
    return a + trackOffset(minimum_, maximum_, value_, span);
}

void Slider::draw() {
    const int l = left(), t = top(), r = right(), b = bottom();
    const int a = l + 19, e = r - 20;
    ui::fill(0xFFE1BF, a, t + 18, e, b - 1);
    ui::fill(0x000000, a, t + 38, e, t + 39);
    ui::fill(0xC7A988, a, t + 40, e, t + 43);
    ui::fill(0xE7C9A8, a, t + 44, e, t + 45);
    // The pictures are shared by every slider: each is placed when it is drawn.
    ui::drawAt(leftEnd_.get(), l, t + 32);
    // Placed by its own width, so that its right edge meets the slider's.
    ui::drawAt(rightEnd_.get(), r - rightEnd_.width(), t + 32);
    ui::drawAt(ramp_.get(), r - ramp_.width() - 9, t);
    ui::drawAt(pointer_.get(), pointerLeft(), t + 18);
    Widget::draw();
}

void Slider::dragTo(int x) {
    const int d = left() + 19;
    const int e = std::max(d, right() - pointerWidth() - 19);
    const int c = std::clamp(x - pointerWidth() / 2, d, e);
    const int v = trackValue(minimum_, maximum_, step_, c - d, e - d);
    // Moves that stay within one step cause neither a redraw nor a report.
    if (v == value_) return;
    value_ = v;
    markDirty();
    notifyParent(v);
}

bool Slider::onLeftDown(const InputEvent& event) {
    if (!enabled_ || !hitTest(Point{event.x, event.y})) return false;
    takeCapture();
    dragTo(event.x);
    return true;
}

bool Slider::onMouseMove(const InputEvent& event) {
    if (event.captured != static_cast<InputListener*>(this)) return Control::onMouseMove(event);
    dragTo(event.x);
    return true;
}

bool Slider::onLeftUp(const InputEvent& event) {
    if (event.captured != static_cast<InputListener*>(this)) return false;
    releaseCapture();
    return true;
}
