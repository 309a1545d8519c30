/*
 * Draws pictures at a position or one frame out of a strip, and moves PictureRef's single
 * reference from one picture to the next, releasing the old before getting the new.
 */
#include "app/ui_draw.h"

#include "app/image.h"
#include "app/resource_manager.h"

namespace ui {

void drawFrame(Image* picture, int x, int frameTop, int frameHeight, int frame) {
    if (!picture || frameHeight <= 0) return;
    OgSurface* s = screenSurface();
    ogPushClipRows(s, frameTop, frameTop + frameHeight - 1);
    // The strip is shifted up behind the clip: frame 2 of height 20 at frameTop 100 puts it at 60,
    // and rows 100 to 119 show.
    picture->setPosition(x, frameTop - frame * frameHeight);
    picture->draw(s);
    ogPopClipRows(s);
}

void drawAt(Image* picture, int x, int y) {
    if (!picture) return;
    picture->setPosition(x, y);
    picture->draw(screenSurface());
}

} // namespace ui

void PictureRef::reset(int id) {
    if (image_) {
        // Pictures go back to the manager that gave them; at shut-down it may be gone already.
        if (ResourceManager* rm = ResourceManager::instance()) rm->releasePicture(id_);
        image_ = nullptr;
        id_ = -1;
    }
    if (id >= 0) {
        image_ = ResourceManager::get().getPicture(id);
        id_ = id;
    }
}

int PictureRef::width() const { return image_ ? image_->width() : 0; }
int PictureRef::height() const { return image_ ? image_->height() : 0; }
