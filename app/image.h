// The program's one picture type: an outside picture with a position, a size and an optional
// palette that is selected before each draw.
#pragma once
#include "app/point.h"
#include "og/ograf.h"

class Image {
public:
    Image(OgPicture* picture, const OgPalette* palette) : picture_(picture), palette_(palette) {}
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    virtual void setX(int x) = 0;
    virtual void setY(int y) = 0;
    virtual int x() const = 0;
    virtual int y() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void moveX(int dx) = 0;
    virtual void moveY(int dy) = 0;
    virtual void moveBy(int dx, int dy) = 0;
    virtual int pixelAt(int x, int y) const = 0;
    virtual bool isTransparentAt(int x, int y) const = 0;
    virtual void draw(OgSurface* surface) const = 0;
    void setPosition(const Point& p) {
        setX(p.x);
        setY(p.y);
    }
    virtual void setPosition(int x, int y) {
        setX(x);
        setY(y);
    }

    OgPicture* picture() const { return picture_; }
    const OgPalette* palette() const { return palette_; }

protected:
    OgPicture* picture_;
    const OgPalette* palette_;
};

// A pack member whose name holds ".dib": drawn from a header kept in the object, whose pixels
// may lie in the open pack (then the picture handle is null). It has no transparency.
class DibImage : public Image {
public:
    DibImage(OgPicture* picture, const OgPalette* palette, const OgPictureHeader& header)
        : Image(picture, palette), header_(header) {}
    void setX(int x) override { header_.x = x; }
    void setY(int y) override { header_.y = y; }
    int x() const override { return header_.x; }
    int y() const override { return header_.y; }
    int width() const override { return header_.width; }
    int height() const override { return header_.height; }
    void moveX(int dx) override { header_.x += dx; }
    void moveY(int dy) override { header_.y += dy; }
    void moveBy(int dx, int dy) override {
        header_.x += dx;
        header_.y += dy;
    }
    int pixelAt(int, int) const override { return 0; }
    bool isTransparentAt(int, int) const override { return false; }
    void draw(OgSurface* surface) const override;
    const OgPictureHeader& header() const { return header_; }

private:
    OgPictureHeader header_;
};

// Any other picture: its position lives in the picture itself, and x() and y() report 0.
class QibImage : public Image {
public:
    using Image::Image;
    using Image::setPosition;
    void setX(int x) override { ogSetPosX(picture_, x); }
    void setY(int y) override { ogSetPosY(picture_, y); }
    int x() const override { return 0; }
    int y() const override { return 0; }
    int width() const override { return ogGetWidth(picture_); }
    int height() const override { return ogGetHeight(picture_); }
    void moveX(int dx) override { ogMovePos(picture_, dx, 0); }
    void moveY(int dy) override { ogMovePos(picture_, 0, dy); }
    void moveBy(int dx, int dy) override { ogMovePos(picture_, dx, dy); }
    int pixelAt(int x, int y) const override { return ogGetPixel(picture_, x, y); }
    bool isTransparentAt(int x, int y) const override { return ogGetPixel(picture_, x, y) < 0; }
    void draw(OgSurface* surface) const override;
    void setPosition(int x, int y) override { ogSetPos(picture_, x, y); }
};
