// The pictures of the talks and the office scenes, each painted from its name: the sponsors'
// rooms and the two offices, the people in them frame by frame, the talk window's frame pieces
// and icons, the adviser's card with its portraits, the exit pointer and the banker's painting.
#pragma once
#include <string>

#include "tg/canvas.h"

namespace talks_art {

// A background tile or a static picture at its declared size; false for a name it does not know.
bool paintPicture(const std::string& name, int width, int height, tg::Canvas& out);
// A person's frame "<who>_<action>_<frame>_<frames>.qib", its feet at (hotX, hotY); false for a
// name it does not know.
bool paintFrame(const std::string& name, int width, int height, int hotX, int hotY, tg::Canvas& out);

} // namespace talks_art
