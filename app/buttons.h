// The toolkit's buttons. A PictureButton is drawn from a vertical strip of frames (0 normal,
// 1 pressed or checked, 2 disabled); ColorButton and its kin draw a bevelled face by lines. Every
// button reports a click to its parent with notifyParent(0).
#pragma once
#include <cstdint>

#include "app/control.h"
#include "app/ui_draw.h"

class Image;

class PictureButton : public Control {
public:
    PictureButton(Widget* parent, const Rect& rect, const char* tooltipKey, const char* captionKey);

    // Takes the strip from the resource manager; the button becomes one frame and 4 pixels high.
    void setPicture(int pictureId, int frameHeight);
    Image* picture() const { return picture_.get(); }
    int frameHeight() const { return frameHeight_; }
    bool isPressed() const { return pressed_; }

    virtual int visualState() const;
    virtual void onPress() {}
    virtual void onRelease() {}
    virtual void onClick() {}

    void draw() override;
    bool onLeftDown(const InputEvent& event) override;
    bool onLeftUp(const InputEvent& event) override;

protected:
    PictureRef picture_;
    int frameHeight_ = 0;
    int frameTop_ = 0;
    bool pressed_ = false;
};

class ToggleButton : public PictureButton {
public:
    using PictureButton::PictureButton;
    void setChecked(bool on);
    bool isChecked() const { return checked_; }
    int visualState() const override;
    void onClick() override;

protected:
    bool checked_ = false;
};

// A 13-pixel box with a check mark and a caption; only the top-left corner of the rectangle counts.
class CheckBox : public ToggleButton {
public:
    CheckBox(Widget* parent, const Rect& rect, const char* tooltipKey, const char* captionKey);
    void draw() override;
    void onCaptionChanged() override;
};

class ColorButton : public PictureButton {
public:
    ColorButton(Widget* parent, const Rect& rect, const char* tooltipKey, const char* captionKey);
    void draw() override;
    virtual void drawFace(int x1, int y1, int x2, int y2) { (void)x1, (void)y1, (void)x2, (void)y2; }
    uint32_t faceColour() const { return faceColour_; }
    void setFaceColour(uint32_t c) {
        faceColour_ = c;
        markDirty();
    }

protected:
    uint32_t faceColour_ = 0xFFE1BF;
};

// A 30-pixel high bevelled button showing its caption, or else its picture's frame for the state.
class CaptionButton : public ColorButton {
public:
    CaptionButton(Widget* parent, const Rect& rect, const char* tooltipKey, const char* captionKey);
    void drawFace(int x1, int y1, int x2, int y2) override;

protected:
    // The picture drawn when there is no caption: the strip, or an attached image.
    virtual Image* facePicture() const { return picture_.get(); }
};

// Shows an attached image (not owned), always its first frame.
class ZoomPictureButton : public CaptionButton {
public:
    ZoomPictureButton(Widget* parent, const Rect& rect);
    void setImage(Image* image);
    int visualState() const override { return 0; }

protected:
    Image* facePicture() const override { return image_; }

private:
    Image* image_ = nullptr;
};
