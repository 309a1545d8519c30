// The game screen's frame and controls: the left and right panels with their holes, the year
// chart's frame and season strips, the zoom button, the speed ruler, the buttons of both panels,
// the map icons, the area strips and the filter indicator.
#pragma once
#include <map>
#include <string>

#include "art_util.h"

namespace art {

// Every picture of the screen but the painted map, by pack member name.
std::map<std::string, Canvas> screenPictures(const Fonts& fonts);

// The shapes that two pictures share: the statistics button's disc, which the left panel and the
// year chart's frame leave open.
bool statsDiscAt(int screenX, int screenY);

} // namespace art
