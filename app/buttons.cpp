/*
 * Turns left presses and releases into button states, callbacks and drawing. A press inside takes
 * the mouse capture, and a release counts as a click only if the button still holds the capture
 * and the pointer is over it. Drawing picks its frame or colours by visualState, which the
 * subclasses override; ColorButton draws the bevel and leaves the inside to drawFace.
 */
#include "app/buttons.h"

#include "app/image.h"
#include "app/resource_manager.h"
#include "app/ui_feedback.h"

// ---- PictureButton ----

PictureButton::PictureButton(Widget* parent, const Rect& rect, const char* tooltipKey, const char* captionKey)
    : Control(parent, rect, tooltipKey, captionKey, false) {}

void PictureButton::setPicture(int pictureId, int frameHeight) {
    picture_.reset(pictureId);
    frameHeight_ = frameHeight;
    // The height given at construction is replaced: top 100 with frames of 20 gives bottom 124.
    rect_.bottom = rect_.top + frameHeight + 4;
    markDirty();
}

int PictureButton::visualState() const {
    if (!enabled_) return 2;
    return pressed_ ? 1 : 0;
}

void PictureButton::draw() {
    frameTop_ = rect_.top;
    ui::drawFrame(picture_.get(), rect_.left, frameTop_, frameHeight_, visualState());
    Widget::draw();
}

bool PictureButton::onLeftDown(const InputEvent& event) {
    if (!enabled_ || !hitTest(Point{event.x, event.y})) return false;
    takeCapture();
    // A second press without a release between them neither repeats the sound nor calls onPress
    // again.
    if (!pressed_) {
        pressed_ = true;
        onPress();
        playUiSound(kClickSound);
        markDirty();
    }
    return true;
}

bool PictureButton::onLeftUp(const InputEvent& event) {
    if (event.captured != static_cast<InputListener*>(this)) return false;
    // Capture and pressed state are cleared before onClick, so whatever the click opens does not
    // find this button still holding the mouse.
    releaseCapture();
    if (pressed_) {
        pressed_ = false;
        onRelease();
        markDirty();
    }
    if (hitTest(Point{event.x, event.y})) {
        // The click may close the dialog that holds this button: nothing of it is touched after.
        WidgetGuard alive(this);
        onClick();
        if (alive) notifyParent(0);
    }
    return true;
}

// ---- ToggleButton ----

void ToggleButton::setChecked(bool on) {
    // Setting the state from code neither calls onClick nor notifies the parent, so a parent can
    // use it while handling a notification.
    if (checked_ == on) return;
    checked_ = on;
    markDirty();
}

int ToggleButton::visualState() const {
    if (!enabled_) return 2;
    // While held, the button shows the look it will have after the click: a checked one shows 0,
    // an unchecked one 1.
    if (pressed_) return checked_ ? 0 : 1;
    return checked_ ? 1 : 0;
}

void ToggleButton::onClick() {
    // Runs before notifyParent, so the parent reads the new state.
    checked_ = !checked_;
    markDirty();
}

// ---- CheckBox ----

CheckBox::CheckBox(Widget* parent, const Rect& rect, const char* tooltipKey, const char* captionKey)
    : ToggleButton(parent, Rect{rect.left, rect.top, rect.left + 13, rect.top + 13}, tooltipKey, captionKey) {
    picture_.reset(37);
    frameHeight_ = 13;
    textStyle_ = ResourceManager::get().getFont(1);
    // A virtual call made while the base constructors run cannot reach this class's override, and
    // the font was not set then, so the size is worked out here.
    onCaptionChanged();
}

void CheckBox::onCaptionChanged() {
    int w = 13;
    // The caption starts 24 pixels from the left edge. A text 40 wide gives a width of 65, so the
    // rectangle covers the caption and a click on it counts.
    if (!caption_.empty()) w += textWidth(caption_) + 12;
    rect_.right = rect_.left + w;
    rect_.bottom = rect_.top + 13;
}

void CheckBox::draw() {
    static constexpr uint32_t kLight[3] = {0xF0F0F0, 0xF0F0F0, 0xDBD2CA};
    static constexpr uint32_t kInside[3] = {0xFFFFFF, 0xFFE8C7, 0xE0D8CF};
    const int x = rect_.left, y = rect_.top;
    const int state = visualState();
    ui::line(0x000000, x, y, x + 12, y);
    ui::line(0x000000, x, y + 1, x, y + 11);
    ui::line(kLight[state], x, y + 12, x + 12, y + 12);
    ui::line(kLight[state], x + 12, y + 1, x + 12, y + 11);
    ui::fill(kInside[state], x + 1, y + 1, x + 11, y + 11);
    if (checked_) ui::drawFrame(picture_.get(), x, y, 13, state);
    // Centres the text on the box: with y 100 and font height 10 it starts at 102.
    ui::text(textStyle_, 0, caption_, x + 24, (2 * y - fontHeight() + 12) / 2 + 1);
    Widget::draw();
}

// ---- ColorButton ----

ColorButton::ColorButton(Widget* parent, const Rect& rect, const char* tooltipKey, const char* captionKey)
    : PictureButton(parent, rect, tooltipKey, captionKey) {}

void ColorButton::draw() {
    static constexpr uint32_t kOuter[3] = {0x945A12, 0x945A12, 0x8E7F6C};
    static constexpr uint32_t kInner[3] = {0xAC722A, 0xAC722A, 0xA1927F};
    static constexpr uint32_t kFill[3] = {0xEFA03F, 0xE79840, 0xC4AF98};
    const int state = visualState();
    // The right and bottom edges are turned into the last pixel inside the rectangle.
    int x1 = rect_.left, y1 = rect_.top, x2 = rect_.right - 1, y2 = rect_.bottom - 1;
    if (pressed_) {
        // The face moves one pixel right and down.
        ++x1, ++y1, ++x2, ++y2;
    }
    ui::line(kOuter[state], x1, y1, x2, y1);
    ui::line(kOuter[state], x1, y2, x2, y2);
    ui::line(kOuter[state], x1, y1, x1, y2);
    ui::line(kOuter[state], x2, y1, x2, y2);
    ui::line(kInner[state], x1 + 1, y1 + 1, x2 - 1, y1 + 1);
    ui::line(kInner[state], x1 + 1, y2 - 1, x2 - 1, y2 - 1);
    ui::line(kInner[state], x1 + 1, y1 + 1, x1 + 1, y2 - 1);
    ui::line(kInner[state], x2 - 1, y1 + 1, x2 - 1, y2 - 1);
    if (pressed_) {
        // Fills the row and column that the shifted face has left, so the unpressed edge does not
        // show through.
        ui::line(faceColour_, x1 - 1, y1 - 1, x2 - 1, y1 - 1);
        ui::line(faceColour_, x1 - 1, y1 - 1, x1 - 1, y2 - 1);
    } else {
        // The shadow lies one pixel beyond the face, on pixels that the pressed face moves onto,
        // so each state paints over the other.
        ui::line(0x000000, x1 + 1, y2 + 1, x2 + 1, y2 + 1);
        ui::line(0x000000, x2 + 1, y1 + 1, x2 + 1, y2);
    }
    ui::fill(kFill[state], x1 + 2, y1 + 2, x2 - 2, y2 - 2);
    // Gets the shifted corners, so the caption or picture moves with the face.
    drawFace(x1, y1, x2, y2);
    Widget::draw();
}

// ---- CaptionButton ----

CaptionButton::CaptionButton(Widget* parent, const Rect& rect, const char* tooltipKey, const char* captionKey)
    : ColorButton(parent, Rect{rect.left, rect.top, rect.right, rect.top + 30}, tooltipKey, captionKey) {
    textStyle_ = ResourceManager::get().getFont(0);
}

void CaptionButton::drawFace(int x1, int y1, int x2, int y2) {
    const int state = visualState();
    if (!caption_.empty()) {
        // These colours are already 16-bit 565 values, unlike the 0xRRGGBB ones passed to fill and
        // line.
        ui::text(textStyle_, state == 2 ? 0x8410 : 0x79C0, caption_, (x1 + x2 - textWidth(caption_)) / 2 + 1,
                 (y1 + y2 - fontHeight()) / 2 + 1);
        return;
    }
    Image* picture = facePicture();
    if (!picture || frameHeight_ <= 0) return;
    const int t = (y1 + y2 - frameHeight_) / 2 + 1;
    ui::drawFrame(picture, (x1 + x2 - picture->width()) / 2 + 1, t, frameHeight_, state);
}

// ---- ZoomPictureButton ----

ZoomPictureButton::ZoomPictureButton(Widget* parent, const Rect& rect)
    : CaptionButton(parent, rect, "tt_zoom_pic", nullptr) {}

void ZoomPictureButton::setImage(Image* image) {
    image_ = image;
    // The whole image counts as one frame. With null the height is 0 and drawFace draws nothing.
    // The image is not owned, so it must outlive its use here.
    frameHeight_ = image ? image->height() : 0;
    markDirty();
}
