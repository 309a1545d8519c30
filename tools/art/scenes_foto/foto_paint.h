// The photo safari's pictures, each painted from its name: the wrapping panorama and its
// crosshair, the four close-ups with the things an animal can hide behind, the result table with
// the enlarged photo's frame, and the camera's viewfinder, icon and counter digits; the height
// gauge's frames.
#pragma once
#include <string>

#include "tg/canvas.h"

namespace foto_art {

// A background tile or a static picture at its declared size; false for a name it does not know.
bool paintPicture(const std::string& name, int width, int height, tg::Canvas& out);
// An actor's frame "<what>_<action>_<frame>_<frames>.qib"; false for a name it does not know.
bool paintFrame(const std::string& name, int width, int height, int hotX, int hotY, tg::Canvas& out);

} // namespace foto_art
