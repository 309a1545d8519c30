// What the fuzz targets share: one memory surface to draw on, reused between inputs.
#pragma once
#include <cstdint>

#include "og/ograf.h"

namespace ogfuzz {

inline OgSurface* surface() {
    static OgSurface* s = ogCreateScreen(nullptr, 0, 0, 1024, 768, 0);
    ogSetClip(s, 0, 0, 1023, 767);
    ogSetAlpha(s, 0, 0);
    return s;
}

// Draws the block at positions that put it inside, across the edges of, and outside the surface,
// opaque and blended, and looks up pixels around and inside it.
inline void exercisePicture(OgPicture* p) {
    OgSurface* s = surface();
    ogDrawPicture(s, p);
    // The header's size, whatever it claims (the drawer decides whether it is valid).
    const int w = ogGetWidth(p), h = ogGetHeight(p);
    const int hw = int(int64_t(w) / 2 % 100000), hh = int(int64_t(h) / 2 % 100000);
    const int places[][2] = {{0, 0}, {-hw, -hh}, {1024 - hw, 768 - hh}, {5000, 5000}, {-2147483647, 3}};
    for (const auto& at : places) {
        ogSetPos(p, at[0], at[1]);
        ogDrawPicture(s, p);
    }
    ogSetAlpha(s, 1, 100);
    ogSetPos(p, 10, 10);
    ogDrawPicture(s, p);
    ogSetAlpha(s, 0, 0);
    OgPictureHeader h2;
    if (ogGetDesc(p, &h2)) {
        ogPushClip(s, 3, 3, 40, 40);
        ogDrawDesc(s, &h2);
        ogPopClip(s);
    }
    for (int y = -1; y <= h && y < 40; ++y)
        for (int x = -1; x <= w && x < 40; ++x) ogGetPixel(p, x, y);
}

} // namespace ogfuzz
