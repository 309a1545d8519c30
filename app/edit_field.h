// A one-line text input with a blinking caret. A click (or beginEdit) starts editing and takes the
// capture; Enter ends it with notifyParent(kEditEntered), Escape or any left press with
// notifyParent(kEditLeft). The text typed so far stays in the caption whichever way the editing ends.
#pragma once
#include <cstdint>

#include "app/blink_timer.h"
#include "app/control.h"

// What an edit field reports to its parent when the editing ends.
enum EditFieldEvent : int { kEditLeft = 0, kEditEntered = 1 };

class EditField : public Control, public BlinkTimer {
public:
    EditField(Widget* parent, const Rect& rect, const char* tooltipKey, const char* captionKey);
    ~EditField() override;

    void beginEdit();
    bool isEditing() const { return editing_; }
    int caret() const { return caret_; }

    void setAlignment(int a) {
        alignment_ = a;
        markDirty();
    }
    // Digits 0 to 9 only: the field holds a number that is never negative.
    void setDigitsOnly(bool on) { digitsOnly_ = on; }
    bool digitsOnly() const { return digitsOnly_; }
    // -1 for no limit.
    void setMaxLength(int n) { maxLength_ = n; }
    int maxLength() const { return maxLength_; }
    // The value of the digits in the caption (other characters ignored), 0 when there are none,
    // and the largest 32-bit value when it would be larger.
    int32_t number() const;

    void update() override;
    void draw() override;
    void onToggle() override { markDirty(); }
    bool onLeftDown(const InputEvent& event) override;
    bool onRightDown(const InputEvent& event) override;
    bool onChar(const InputEvent& event) override;
    bool onKeyDown(const InputEvent& event) override;

private:
    // Stops editing (caret gone, capture released); the parent hears the code.
    void endEdit(EditFieldEvent how);
    bool accepts(uint8_t c) const;

    int alignment_ = 0;
    bool editing_ = false;
    bool digitsOnly_ = false;
    int maxLength_ = -1;
    int caret_ = -1;
};
