// A picture that is mostly transparent, such as the frames round the map: it is drawn only inside
// the extent of its opaque pixels, found once for each band of rows. The pixels are those of one
// draw of the whole picture; the empty part of its rows is not walked every frame.
#pragma once
#include <vector>

#include "app/point.h"
#include "app/ui_draw.h"

struct OgSurface;

class FramePicture {
public:
    // The cached picture, placed at the position, and its bands.
    void reset(int pictureId, const Point& position);
    Image* get() const { return picture_.get(); }
    // Inside the rectangle (inclusive corners), which must lie inside the surface's current clip.
    void draw(OgSurface* surface, int x1, int y1, int x2, int y2) const;

private:
    struct Band {
        int y1, y2, x1, x2; // screen pixels, inclusive
    };
    PictureRef picture_;
    std::vector<Band> bands_;
};
