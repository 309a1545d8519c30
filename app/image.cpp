/*
 * Frees the picture an image holds and draws both kinds, selecting the palette first if there is
 * one.
 */
#include "app/image.h"

Image::~Image() {
    if (picture_) ogFree(picture_);
}

void DibImage::draw(OgSurface* surface) const {
    if (palette_) ogSelectPalette(palette_);
    ogDrawDesc(surface, &header_);
}

void QibImage::draw(OgSurface* surface) const {
    if (palette_) ogSelectPalette(palette_);
    ogDrawPicture(surface, picture_);
}
