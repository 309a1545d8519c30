// Small drawing helpers of the widgets over the screen surface (colours 0xRRGGBB, inclusive
// corners), and a counted reference to a picture of the resource manager.
#pragma once
#include <cstdint>
#include <string>

#include "app/display.h"
#include "og/ograf.h"

class Image;

namespace ui {

inline void line(uint32_t colour, int x1, int y1, int x2, int y2) {
    ogLine(screenSurface(), colour, 0xFFFFFFFFu, x1, y1, x2, y2);
}
inline void fill(uint32_t colour, int x1, int y1, int x2, int y2) { ogFillRect(screenSurface(), colour, x1, y1, x2, y2); }
// Text with its top-left at (x, y) in a 5-6-5 colour; nothing without a style.
inline void text(OgTextStyle* style, uint16_t colour565, const std::string& s, int x, int y) {
    if (!style) return;
    style->colour = colour565;
    ogDrawText(screenSurface(), style, s.c_str(), x, y);
}
// Draws one frame of a vertical strip: the frame's rows only, its top at frameTop.
void drawFrame(Image* picture, int x, int frameTop, int frameHeight, int frame);
void drawAt(Image* picture, int x, int y);

} // namespace ui

// One reference to a cached picture, given back when it goes or is replaced.
class PictureRef {
public:
    PictureRef() = default;
    explicit PictureRef(int id) { reset(id); }
    ~PictureRef() { reset(); }
    PictureRef(const PictureRef&) = delete;
    PictureRef& operator=(const PictureRef&) = delete;

    void reset(int id = -1);
    Image* get() const { return image_; }
    Image* operator->() const { return image_; }
    explicit operator bool() const { return image_ != nullptr; }
    int id() const { return id_; }
    int width() const;
    int height() const;

private:
    int id_ = -1;
    Image* image_ = nullptr;
};
