// Pictograms drawn from shapes in a unit box, for the buttons, the map icons and the filter
// indicator: animals, the deals' symbols and the controls' symbols.
#pragma once
#include "art_util.h"

namespace art {

enum class Glyph {
    Leopard, MuskDeer, RoeDeer, Deer, Crosshair, Flame, Pin, Clipboard, Book, Gear, Menu,
    Soy, Salt, Hay, Sprig, Helmet, FireShield, FireBreak, Dna, Fence, Binoculars, Cap, Hammer,
    Star, Handcuffs, Syringe, Paw, Reserve, Heart, House, People, Coin, Chart, Back, ZoomIn, ZoomOut,
    Snowflake, Sun,
};

// The glyph in colour fg; bg is the colour of what lies under it, for the cut-out details.
void drawGlyph(Canvas& c, const Box& box, Glyph g, Rgba fg, Rgba bg);

} // namespace art
