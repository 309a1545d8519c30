/*
 * Edits the caption in place, with caret_ as an index into it. beginEdit takes the capture, onChar
 * and onKeyDown then change the text and caret, and endEdit gives the capture back and tells the
 * parent. Outside editing the key handlers decline their events and the caret is -1.
 */
#include "app/edit_field.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "app/resource_manager.h"
#include "app/ui_draw.h"
#include "sys/text1252.h"
#include "sys/winconst.h"

// The height is always 30; the bottom of the given rectangle is ignored.
EditField::EditField(Widget* parent, const Rect& rect, const char* tooltipKey, const char* captionKey)
    : Control(parent, Rect{rect.left, rect.top, rect.right, rect.top + 30}, tooltipKey, captionKey, false),
      BlinkTimer(0.5f) {
    textStyle_ = ResourceManager::get().getFont(0);
}

EditField::~EditField() { releaseCapture(); }

void EditField::beginEdit() {
    editing_ = true;
    caret_ = static_cast<int>(caption_.size());
    takeCapture();
    markDirty();
    start();
}

// The parent is told last, when the field has already left editing and released the capture, so
// its handler finds a settled state.
void EditField::endEdit(EditFieldEvent how) {
    editing_ = false;
    caret_ = -1;
    releaseCapture();
    markDirty();
    notifyParent(how);
}

int32_t EditField::number() const {
    int64_t v = 0;
    for (char ch : caption_) {
        if (ch < '0' || ch > '9') continue;
        v = v * 10 + (ch - '0');
        // Tested after each digit, so v is at most INT32_MAX before the next multiplication and
        // the 64-bit value cannot overflow. "12a3" gives 123.
        if (v > INT32_MAX) return INT32_MAX;
    }
    return static_cast<int32_t>(v);
}

void EditField::update() {
    if (editing_) tick();
    Widget::update();
}

void EditField::draw() {
    const int state = !enabled_ ? 2 : editing_ ? 1 : 0;
    static constexpr uint32_t kFill[3] = {0xC3BC83, 0xC3BC83, 0xEFE0CB};
    static constexpr uint16_t kText[3] = {0, 0, 0x8410};
    const int l = left(), t = top(), r = right(), b = bottom();
    ui::line(0x000000, l, t, r - 1, t);
    ui::line(0x000000, l, t + 1, l, b - 2);
    ui::line(0xF0F0F0, l, b - 1, r - 1, b - 1);
    ui::line(0xF0F0F0, r - 1, t + 1, r - 1, b - 2);
    ui::fill(kFill[state], l + 1, t + 1, r - 2, b - 2);
    const int w = textWidth(caption_);
    // Centred unless the alignment is 0 (left) or 1 (right). With l = 100, r = 300 and a text 50
    // wide, x is 174, 108 or 241 respectively.
    int x = (r - 1 + l - w) / 2;
    if (alignment_ == 0) x = l + 8;
    else if (alignment_ == 1) x = r - 1 - w - 8;
    const int c = (b + t - fontHeight() - 1) / 2;
    ui::text(textStyle_, kText[state], caption_, x, c + 1);
    if (editing_ && isOn() && textStyle_) {
        // The caption may have become shorter since the caret was set, so the index is clamped
        // before substr.
        const size_t n = static_cast<size_t>(std::max(0, std::min(caret_, static_cast<int>(caption_.size()))));
        const int xc = textStyle_->originX + textWidth(caption_.substr(0, n)) + x;
        const int yc = c + fontHeight();
        ui::fill(0x000000, xc, yc - 3, xc + 8, yc);
    }
    Widget::draw();
}

bool EditField::onLeftDown(const InputEvent& event) {
    if (!enabled_) return false;
    // While editing, a press anywhere ends it, without a hit test, and is used up: it does not
    // also start something else.
    if (editing_) {
        endEdit(kEditLeft);
        return true;
    }
    if (!hitTest(Point{event.x, event.y})) return false;
    beginEdit();
    return true;
}

bool EditField::onRightDown(const InputEvent&) { return editing_; }

bool EditField::accepts(uint8_t c) const {
    if (digitsOnly_) return c >= '0' && c <= '9';
    // strchr also finds the terminating zero of its list, hence the separate test for 0.
    return sys::isCharAlphaNumeric(c) || (c != 0 && std::strchr(" .,-()/@", c) != nullptr);
}

bool EditField::onChar(const InputEvent& event) {
    if (!editing_) return false;
    // Dropped before the cast, which would turn 0x141 into 0x41, the letter A.
    if (event.wParam > 0xFF) return true;
    const uint8_t c = static_cast<uint8_t>(event.wParam);
    if (!accepts(c)) return true;
    const int maxAdvance = textStyle_ ? textStyle_->maxWidth : 0;
    // Room is kept for the widest character, whichever one was typed. With left 100, right 300 and
    // maxWidth 12, input stops once the text is 172 wide.
    if (maxAdvance + textWidth(caption_) + left() + 16 >= right()) return true;
    if (maxLength_ != -1 && static_cast<int>(caption_.size()) >= maxLength_) return true;
    const size_t at = static_cast<size_t>(std::max(0, std::min(caret_, static_cast<int>(caption_.size()))));
    caption_.insert(at, 1, static_cast<char>(c));
    caret_ = static_cast<int>(at) + 1;
    markDirty();
    start();
    return true;
}

bool EditField::onKeyDown(const InputEvent& event) {
    if (!editing_) return false;
    const int length = static_cast<int>(caption_.size());
    // The owner may have changed the text meanwhile.
    caret_ = std::clamp(caret_, 0, length);
    switch (event.wParam) {
    case sys::VK_BACK:
        if (caret_ > 0) {
            caption_.erase(static_cast<size_t>(caret_ - 1), 1);
            --caret_;
        }
        break;
    case sys::VK_RETURN: endEdit(kEditEntered); return true;
    case sys::VK_ESCAPE: endEdit(kEditLeft); return true;
    case sys::VK_END: caret_ = length; break;
    case sys::VK_HOME: caret_ = 0; break;
    case sys::VK_LEFT: caret_ = std::max(0, caret_ - 1); break;
    case sys::VK_RIGHT: caret_ = std::min(length, caret_ + 1); break;
    case sys::VK_DELETE:
        if (caret_ >= 0 && caret_ < length) caption_.erase(static_cast<size_t>(caret_), 1);
        break;
    // Other keys are left unhandled, without a redraw or a call to start().
    default: return false;
    }
    markDirty();
    start();
    return true;
}
