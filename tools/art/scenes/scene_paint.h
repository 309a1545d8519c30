// The painters of the scene art: the animals and the mascot frame by frame, the markers of the
// habitat scheme, and the scenes' backgrounds and pictures. Each picture is painted from its name.
#pragma once
#include <string>

#include "tg/canvas.h"

namespace scenes_art {

using tg::Canvas;

// An actor's frame "<animal>_<action>_<frame>_<frames>.qib" at width x height, its feet at
// (hotX, hotY); false for a name the painter does not know.
bool paintFrame(const std::string& name, int width, int height, int hotX, int hotY, Canvas& out);
// A background tile or a static picture of the scenes at its declared size; false when unknown.
bool paintPicture(const std::string& name, int width, int height, Canvas& out);

} // namespace scenes_art
