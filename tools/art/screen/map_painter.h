// The painted map of the region: terrain by land type with forest canopies, fields and meadows,
// hill shading from the cells' heights, the sea and the lake with their shores, the gorge, the
// rivers, the roads and the villages, all placed from the one description of the region so that
// the picture matches the cells the game computes with.
#pragma once
#include "art_util.h"
#include "region/region.h"

namespace art {

// The map at cellPixels a cell (64 cells each way).
Canvas paintMap(const region::Region& region, int cellPixels);

} // namespace art
