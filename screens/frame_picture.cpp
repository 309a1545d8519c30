/*
 * Measures which columns the opaque pixels span in each band of rows, then draws the picture
 * clipped to those spans. The bands hold screen positions, so reset has to run again when the
 * picture or its place changes.
 */
#include "screens/frame_picture.h"

#include <algorithm>

#include "app/image.h"
#include "og/ograf.h"
#include "screens/map_view.h"

namespace {
constexpr int kBandRows = 32;
}

void FramePicture::reset(int pictureId, const Point& position) {
    picture_.reset(pictureId);
    bands_.clear();
    Image* image = picture_.get();
    if (!image) return;
    image->setPosition(position);
    const Point at = picturePosition(image);
    const int w = image->width(), h = image->height();
    for (int top = 0; top < h; top += kBandRows) {
        // An x2 of -1 survives only when no opaque pixel was found, and such a band is left out.
        int x1 = w, x2 = -1;
        // The last band may be shorter: 70 rows give 0 to 31, 32 to 63 and 64 to 69.
        const int bottom = std::min(h, top + kBandRows);
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < w; ++x)
                if (!image->isTransparentAt(x, y)) {
                    x1 = std::min(x1, x);
                    x2 = std::max(x2, x);
                }
        if (x2 < 0) continue;
        const Band band{at.y + top, at.y + bottom - 1, at.x + x1, at.x + x2};
        // Neighbouring bands of the same extent are drawn as one.
        if (!bands_.empty() && bands_.back().y2 + 1 == band.y1 && bands_.back().x1 == band.x1 && bands_.back().x2 == band.x2)
            bands_.back().y2 = band.y2;
        else bands_.push_back(band);
    }
}

void FramePicture::draw(OgSurface* s, int x1, int y1, int x2, int y2) const {
    Image* image = picture_.get();
    if (!image) return;
    for (const Band& b : bands_) {
        const int bx1 = std::max(b.x1, x1), bx2 = std::min(b.x2, x2), by1 = std::max(b.y1, y1), by2 = std::min(b.y2, y2);
        if (bx1 > bx2 || by1 > by2) continue;
        // The whole picture is drawn once per band, so the clip must be popped before the next.
        ogPushClip(s, bx1, by1, bx2, by2);
        image->draw(s);
        ogPopClip(s);
    }
}
