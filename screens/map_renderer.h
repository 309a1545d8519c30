// Everything that lies on the map between its background picture and the floating panels: one
// density layer, the icons of the deals on the cells, the pictures, icons and labels of the map
// objects, the translucent strips of areas, the selected cells and the rectangle being dragged.
// What it shows is chosen by the layer flags, copied at the start of every frame.
#pragma once
#include <cstdint>

#include "world/layer_state.h"

struct MapCell;
class DealSelection;

namespace MapRenderer {

// Frame flags of the map-target mode.
inline constexpr uint32_t kTargetKeep = ~uint32_t(kLayerFilterGroup | kLayerRei | kLayerRsv);
inline constexpr uint32_t kTargetFrame = kLayerTargetFrame;

struct DensityRow {
    uint32_t blackMask; // cells with any of these flags are painted black
    float start[3];     // red, green, blue at 0
    float end[3];       // and at the maximum
};
inline constexpr int kDensityRows = 5;
const DensityRow& densityRow(int index);
// The value a row shows for a cell, and the value it is scaled by (1 when that is 0).
float densityValue(int index, const MapCell& cell);
float densityMaximum(int index);
// 0xRRGGBB of a row at w (not clamped; each channel is clamped to 0..255 before it is packed).
uint32_t densityColour(const DensityRow& row, float w);
// Row of the first density bit set, -1 for none.
int densityRowOf(uint32_t flags);

// The layer flags as the frame draws them: in map-target mode the deal filters give way to the
// layer of the deal being placed, and the map-target frame bit is set.
uint32_t frameFlags(uint32_t layers, const DealSelection* selection);

// Icons, strips, the label style and the reserve caption; drawAll draws nothing of them before.
void loadResources();
void releaseResources();
bool resourcesLoaded();

// The map content of one frame, inside the map view's clip.
void drawAll();
// The flags of the frame drawn last (or of the current state before the first frame).
uint32_t layerFlags();

} // namespace MapRenderer
