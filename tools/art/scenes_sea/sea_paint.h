// The painters of the boat chase: the sea and sky, the islands and their radar marks, the
// poachers' boat in thirteen directions, the clock and banners, and the actors' frames (the
// patrol boat's bow, the pilot's hand, the swimming seal). Each picture is painted from its name.
#pragma once
#include <string>

#include "tg/canvas.h"

namespace sea_art {

// A static picture or background at its declared size; false for a name it does not know.
bool paintPicture(const std::string& name, int width, int height, tg::Canvas& out);
// An actor's frame or pose "sea_<actor>_..."; its size is the family's own (the bow spans the
// screen, the hand reaches below it), whatever the caller proposes. False when unknown.
bool paintFrame(const std::string& name, int width, int height, int hotX, int hotY, tg::Canvas& out);

} // namespace sea_art
