/*
 * Paints one frame of the map back to front. drawAll fixes the layer flags through frameFlags,
 * works out from the camera which cells to walk, and passes flags, zoom and cell range to the
 * drawing helpers, so a frame keeps to one set of them. Pictures, label style and caption live in
 * one static State that loadResources fills and releaseResources empties; a missing picture or
 * font skips that element. The density functions turn a cell's value into a colour through the row
 * table and serve outside callers as well.
 */
#include "screens/map_renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/display.h"
#include "app/image.h"
#include "app/resource_manager.h"
#include "app/ui_draw.h"
#include "og/ograf.h"
#include "world/area_selection.h"
#include "world/deal_operations.h"
#include "world/deal_selection.h"
#include "world/deal_types.h"
#include "world/layer_state.h"
#include "world/map_camera.h"
#include "world/map_grid.h"
#include "world/map_object_kinds.h"
#include "world/map_object_list.h"
#include "world/population_model.h"
#include "world/village.h"

namespace MapRenderer {
namespace {

// The map area of the screen, half-open.
constexpr int kLeft = kMapAreaRect.left, kTop = kMapAreaRect.top;
constexpr int kRight = kMapAreaRect.right, kBottom = kMapAreaRect.bottom;

// Tests a single point, an anchor or a label corner. An icon whose anchor passes may still reach
// over the border, where the clip pushed by the map view cuts it.
bool insideMap(int x, int y) { return x >= kLeft && x < kRight && y >= kTop && y < kBottom; }

// The row index is also the bit number in the layer flags (densityRowOf) and the case number in
// densityValue and densityMaximum, so reordering rows means changing all of them. A blackMask of 0
// matches no cell, so leopards and poaching never paint black.
constexpr DensityRow kRows[kDensityRows] = {
    {0, {255, 255, 255}, {156.666672f, 118, 12.666667f}}, // leopards
    {kCellMuskEpizootic, {255, 255, 255}, {37, 255, 142}}, // musk deer
    {kCellRoeEpizootic, {255, 255, 255}, {221, 0, 255}},   // roe deer
    {kCellDeerEpizootic, {255, 255, 255}, {175, 255, 37}}, // deer
    {0, {255, 255, 255}, {255, 55, 55}},                   // poaching
};

// Fifteen icons: the zoomed-out and the normal picture of each.
constexpr int kIconPictures[15][2] = {{84, 83}, {82, 81}, {78, 77}, {80, 79}, {86, 85}, {88, 87}, {90, 89}, {92, 91},
                                      {94, 93}, {96, 95}, {74, 73}, {76, 75}, {72, 71}, {100, 99}, {102, 101}};
// First index is the zoom set, second the mode given to drawArea: 0 a working reserve, 1 a picked
// one, 2 one that is not working, 3 a working event area.
constexpr int kStripPictures[2][4] = {{119, 120, 121, 122}, {115, 116, 117, 118}};

// frameFlag switches the row on for the frame. A cell with the running flag gets the opaque icon;
// one with only the planned flag gets a translucent icon, and only in map-target mode. A planned
// value of 0 means the row has no such form.
struct CellIconRow {
    uint32_t frameFlag, running, planned;
    int icon;
};
// All icons of a cell land on the same spot in table order, so where several rows apply the later
// one covers the earlier.
constexpr CellIconRow kCellIcons[] = {
    {kLayerFodSoy, kCellFodSoy, kCellFodSoyAllowed, 0}, {kLayerFodSol, kCellFodSol, kCellFodSolAllowed, 1},
    {kLayerFodRoe, kCellFodRoe, kCellFodRoeAllowed, 2}, {kLayerFodMus, kCellFodMus, kCellFodMusAllowed, 3},
    {kLayerFirPrp, kCellFirPrp, kCellFirPrpAllowed, 5}, {kLayerFirBrk, kCellFirBrk, kCellFirBrkAllowed, 6},
    {kLayerPoa, kCellPoa, kCellPoaAllowed, 12},         {kLayerRei, kCellRei, kCellReiAllowed, 13},
    {kLayerVac, kCellVaccinated, 0, 14},
};
// Gate tested by drawAll before it walks the cells. A row added above needs its layer in here, or
// it stays invisible while no other of these layers is on.
constexpr uint32_t kCellIconLayers = kLayerFilterGroup | kLayerRei | kLayerVac;

struct VillageIconRow {
    uint32_t frameFlag, villageFlags;
    int icon;
};
// Table order is the order from left to right under the village name. A new row also needs its
// layer in the mask below and its village flag in the mask tested by drawVillageIcons.
constexpr VillageIconRow kVillageIcons[] = {
    {kLayerPrk, kVilDeerPark, 8}, {kLayerEco, kVilEcotourism, 9},
    {kLayerEdu, kVilEducation, 10}, {kLayerEmp, kVilEmployment, 11}};
constexpr uint32_t kVillageIconLayers = kLayerPrk | kLayerEco | kLayerEdu | kLayerEmp;

struct State {
    bool loaded = false;
    PictureRef icons[2][15]; // [zoomed out, normal]
    PictureRef strips[2][4];
    OgTextStyle label{};
    // Set once the font was found. While false, names and captions are skipped and village icons
    // assume a text height of 0.
    bool hasLabel = false;
    std::string reserveCaption;
    // Meaningful only while drawn is true; layerFlags works the flags out afresh otherwise.
    uint32_t flags = 0;
    bool drawn = false;
};

// Built on the first call, so it does not depend on the order in which static objects are
// initialized. It lives until the program ends, hence the explicit releaseResources.
State& state() {
    static State s;
    return s;
}

// The cells the frame walks and where the first one lies on the screen.
struct Visible {
    // Both ends are inclusive. The default of 0 to -1 is an empty range, over which the loops do
    // nothing.
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    int left = kLeft, top = kTop;
    int size = 36;
    bool zoomedOut = false;
};

// Zoomed out, the whole grid starts at the corner of the map area and the scroll position is not
// read. Otherwise the range follows from the scroll position.
Visible visibleCells(const MapCamera& camera, bool zoomedOut) {
    Visible v;
    v.zoomedOut = zoomedOut;
    if (zoomedOut) {
        v.x0 = v.y0 = 0;
        v.x1 = v.y1 = kGridSize - 1;
        v.size = kCellPixelsOut;
        return v;
    }
    const Point s = camera.scroll();
    const Point first = pixelToCell(s);
    const Point last = pixelToCell(Point{s.x + 750, s.y + 720});
    // Clamping keeps every index valid for grid.cell: on a grid of 64, a computed column 64
    // becomes 63 and -1 becomes 0.
    v.x0 = std::clamp(first.x, 0, kGridSize - 1);
    v.y0 = std::clamp(first.y, 0, kGridSize - 1);
    v.x1 = std::clamp(last.x, 0, kGridSize - 1);
    v.y1 = std::clamp(last.y, 0, kGridSize - 1);
    // The corner is asked for the clamped cell, not taken from the scroll position, so fills and
    // cell icons line up with whatever else is placed through mapToScreen.
    const Point corner = camera.mapToScreen(Point{v.x0 * kCellPixels, v.y0 * kCellPixels});
    v.left = corner.x;
    v.top = corner.y;
    v.size = kCellPixels;
    return v;
}

// Each channel is rounded to the nearest integer and clamped before the shift, so an excess cannot
// spill into the next channel: 156.67 becomes 157, 300 becomes 255.
uint32_t packColour(float r, float g, float b) {
    auto channel = [](float c) { return uint32_t(std::clamp<long>(std::lrint(c), 0, 255)); };
    return channel(r) << 16 | channel(g) << 8 | channel(b);
}

// The last column and row are passed, not the ones beyond: a width of 36 at x 100 passes 100 and
// 135.
void fillCell(OgSurface* s, uint32_t colour, int x, int y, int w, int h) { ogFillRect(s, colour, x, y, x + w - 1, y + h - 1); }

// The row indexes the table unchecked, so the caller must rule out -1 first, as drawAll does.
// Plain mode fills each cell with one colour; smooth mode cuts it into nine patches blended with
// the eight neighbours.
void drawDensity(OgSurface* s, MapGrid& grid, const Visible& v, int row, bool smooth) {
    const DensityRow& d = kRows[row];
    const float maximum = densityMaximum(row);
    // The alpha setting outlasts the call, so each helper that changes it puts 0, 0 back before it
    // ends. An early return added between the two would tint whatever is drawn next.
    ogSetAlpha(s, 1, 196);
    // The patches cover the cell only if its size divides by three: 36 gives 12.
    const int q = v.size / 3;
    for (int cy = v.y0; cy <= v.y1; ++cy) {
        const int y = v.top + (cy - v.y0) * v.size;
        for (int cx = v.x0; cx <= v.x1; ++cx) {
            const int x = v.left + (cx - v.x0) * v.size;
            const MapCell& c = grid.cell(cx, cy);
            // Tested before the value, so a flagged cell is black even at zero density. Its value
            // still flows into the blend of its neighbours.
            if (c.flags & d.blackMask) {
                fillCell(s, 0, x, y, v.size, v.size);
                continue;
            }
            float value = densityValue(row, c);
            // The threshold applies to the unscaled value. A cell below it stays bare even in
            // smooth mode, so density does not bleed from a populated cell into an empty one.
            if (value < 0.01f) continue;
            value /= maximum;
            if (!smooth) {
                if (value != 0.0f) fillCell(s, densityColour(d, value), x, y, v.size, v.size);
                continue;
            }
            float n[8];
            // A missing neighbour at the border of the grid counts as 0, so the colour fades
            // towards that border.
            for (int i = 0; i < 8; ++i) n[i] = c.neighbours[i] ? densityValue(row, *c.neighbours[i]) / maximum : 0.0f;
            const float N = n[kNorth], NE = n[kNorthEast], E = n[kEast], SE = n[kSouthEast], S = n[kSouth],
                        SW = n[kSouthWest], W = n[kWest], NW = n[kNorthWest];
            const float third = 1.0f / 3.0f, twoThirds = 2.0f / 3.0f;
            const float twoNinths = 2.0f / 9.0f, ninth = 1.0f / 9.0f, fourNinths = 4.0f / 9.0f;
            // Listed row by row from the top left. The factors of each patch add up to 1, so an
            // even area stays even. With a value of 0.9 and empty neighbours, corners get 0.4,
            // sides 0.6 and the middle 0.9.
            const float weights[9] = {
                (N + W) * twoNinths + NW * ninth + value * fourNinths, N * third + value * twoThirds,
                (N + E) * twoNinths + NE * ninth + value * fourNinths, W * third + value * twoThirds,
                value,                                                 E * third + value * twoThirds,
                (W + S) * twoNinths + SW * ninth + value * fourNinths, S * third + value * twoThirds,
                (E + S) * twoNinths + SE * ninth + value * fourNinths,
            };
            // Index 5 is column 2, row 1; with patches of 12 it lies 24 right of and 12 below the
            // cell corner.
            for (int i = 0; i < 9; ++i)
                if (weights[i] != 0.0f) fillCell(s, densityColour(d, weights[i]), x + (i % 3) * q, y + (i / 3) * q, q, q);
        }
    }
    ogSetAlpha(s, 0, 0);
}

void drawIconAt(OgSurface* s, Image* icon, int x, int y) {
    if (!icon) return;
    icon->setPosition(x, y);
    icon->draw(s);
}

void drawCellIcons(OgSurface* s, MapGrid& grid, const Visible& v, uint32_t flags, bool target) {
    State& st = state();
    const int set = v.zoomedOut ? 0 : 1;
    Image* first = st.icons[set][0].get();
    const int w = first ? first->width() : 0, h = first ? first->height() : 0;
    // The offset comes from icon 0 and serves the whole set, so the icons need a common size to be
    // centred. A 24-pixel icon in a 36-pixel cell starts 6 pixels in; without icon 0 the others
    // start at the cell's middle.
    const int dx = (v.size - w) / 2, dy = (v.size - h) / 2;
    for (int cy = v.y0; cy <= v.y1; ++cy) {
        const int y = v.top + (cy - v.y0) * v.size + dy;
        for (int cx = v.x0; cx <= v.x1; ++cx) {
            const uint32_t cf = grid.cell(cx, cy).flags;
            const int x = v.left + (cx - v.x0) * v.size + dx;
            for (const CellIconRow& r : kCellIcons) {
                if (!(flags & r.frameFlag)) continue;
                Image* icon = st.icons[set][r.icon].get();
                // Running wins over planned, so a cell with both shows one opaque icon. Alpha is
                // on just for the single translucent draw, because the next row may need an opaque
                // one.
                if (cf & r.running) {
                    drawIconAt(s, icon, x, y);
                } else if (target && r.planned && (cf & r.planned)) {
                    ogSetAlpha(s, 1, 120);
                    drawIconAt(s, icon, x, y);
                    ogSetAlpha(s, 0, 0);
                }
            }
        }
    }
}

// The strip stacks square frames vertically, one for each outline code. For each cell the whole
// strip is shifted so that the wanted frame falls on the cell, and a row clip hides the rest. The
// mode must be 0 to 3.
void drawArea(OgSurface* s, const MapCamera& camera, const MapObject& object, int mode, bool zoomedOut) {
    Image* strip = state().strips[zoomedOut ? 0 : 1][mode].get();
    if (!strip) return;
    const int frame = zoomedOut ? kCellPixelsOut : kCellPixels;
    // A strip lower than one frame gives 0 and draws nothing. Otherwise this count bounds the
    // outline codes below.
    const int frames = strip->height() / frame;
    if (frames <= 0) return;
    ogSetAlpha(s, 1, 190);
    // cellValues runs parallel to cells by index but may be shorter; a cell without a value uses
    // code 0.
    for (size_t i = 0; i < object.cells.size(); ++i) {
        const Point corner = camera.cellToScreen(Point{object.cells[i].x, object.cells[i].y});
        // Skips only cells that lie wholly outside; one that is partly visible is drawn and cut by
        // the clip.
        if (corner.x >= kRight || corner.y >= kBottom || corner.x + frame <= kLeft || corner.y + frame <= kTop) continue;
        // An outline code outside the strip shows the plain frame rather than another cell's pixels.
        int code = i < object.cellValues.size() ? object.cellValues[i] : 0;
        if (code < 0 || code >= frames) code = 0;
        // With 36-pixel frames, code 5 moves the strip up by 180, which brings its sixth frame
        // onto the cell.
        strip->setPosition(corner.x, corner.y - code * frame);
        ogPushClipRows(s, corner.y, corner.y + frame - 1);
        strip->draw(s);
        ogPopClipRows(s);
    }
    ogSetAlpha(s, 0, 0);
}

// Writes the colour into the style it is given, which is the shared label, so the previous colour
// never carries over into a text drawn through here.
void drawText(OgSurface* s, OgTextStyle& style, uint16_t colour, const std::string& text, int x, int y) {
    style.colour = colour;
    ogDrawText(s, &style, text.c_str(), x, y);
}

void drawShadowed(OgSurface* s, OgTextStyle& style, uint16_t colour, const std::string& text, int x, int y) {
    // The shadow goes first so that the text covers it. Its offset comes from the loaded font and
    // its colour is the 0 set by loadResources.
    drawText(s, style, uint16_t(style.shadowColour), text, x + style.shadowOffset, y + style.shadowOffset);
    drawText(s, style, colour, text, x, y);
}

void drawVillageIcons(OgSurface* s, const MapCamera& camera, const MapObjectList& list, uint32_t flags, bool zoomedOut) {
    State& st = state();
    const int set = zoomedOut ? 0 : 1;
    // The width of icon 8, the first village icon, spaces all four of them.
    const int step = st.icons[set][8].width();
    const int fh = st.hasLabel ? st.label.height : 0;
    for (const auto& o : list.objects()) {
        // Cheap rejection of villages with none of the bits in the mask, before any position is
        // computed.
        if (!o || o->type != kObjVillage || !(o->flags() & 0xFF20800)) continue;
        const Point p = camera.mapToScreen(o->labelPos);
        if (!insideMap(p.x, p.y)) continue;
        int x = p.x;
        const int y = p.y + fh + 1;
        for (const VillageIconRow& r : kVillageIcons) {
            if (!(flags & r.frameFlag) || !(o->flags() & r.villageFlags)) continue;
            drawIconAt(s, st.icons[set][r.icon].get(), x, y);
            // Advances only after a matching row, so the icons close up without gaps.
            x += step;
        }
    }
}

// Only the first working object of the type in list order counts. If it lies outside the map area
// nothing is drawn, and later ones are not tried.
void drawObjectIcon(OgSurface* s, const MapCamera& camera, const MapObjectList& list, int type, int icon, bool zoomedOut) {
    MapObject* o = nullptr;
    for (const auto& p : list.objects())
        if (p && p->type == type && p->has(kObjWorking)) {
            o = p.get();
            break;
        }
    if (!o) return;
    Image* picture = state().icons[zoomedOut ? 0 : 1][icon].get();
    if (!picture) return;
    const Point c = camera.mapToScreen(o->pos);
    if (!insideMap(c.x, c.y)) return;
    drawIconAt(s, picture, c.x - picture->width() / 2, c.y - picture->height() / 2);
}

void drawReserves(OgSurface* s, const MapCamera& camera, const MapObjectList& list, bool target, bool zoomedOut) {
    State& st = state();
    for (const auto& o : list.objects()) {
        if (!o || o->type != kObjReserve) continue;
        // Map-target mode shows every reserve; otherwise those that are not working are left out.
        // Mode 2 below can therefore occur only in map-target mode.
        if (!target && !o->has(kObjWorking)) continue;
        const int mode = o->has(kObjPicked) ? 1 : o->has(kObjWorking) ? 0 : 2;
        drawArea(s, camera, *o, mode, zoomedOut);
        if (!st.hasLabel) continue;
        const Point p = camera.mapToScreen(o->labelPos);
        const int fh = st.label.height;
        const int w1 = ogTextWidth(&st.label, st.reserveCaption.c_str());
        const int w2 = ogTextWidth(&st.label, o->name.c_str());
        const int w = std::max(w1, w2);
        // Caption and name are each centred on the label point, one above the other, and appear
        // together or not at all. With widths 40 and 60 the box is 60 wide, the caption starts 20
        // and the name 30 to the left of the point.
        if (!insideMap(p.x - w / 2, p.y - fh - 1) || !insideMap(p.x - w / 2 + w, p.y + fh)) continue;
        drawText(s, st.label, 0x0A41, st.reserveCaption, p.x - w1 / 2, p.y - fh - 1);
        drawText(s, st.label, 0x0A41, o->name, p.x - w2 / 2, p.y);
    }
}

// A type other than kObjArea takes the village branch, so only areas and villages may be passed.
void drawLabels(OgSurface* s, const MapCamera& camera, const MapObjectList& list, int type, bool zoomedOut) {
    State& st = state();
    if (!st.hasLabel) return;
    const int fh = st.label.height;
    for (const auto& o : list.objects()) {
        if (!o || o->type != type) continue;
        uint16_t colour;
        if (type == kObjArea) {
            // An area carries a separate flag for each zoom level, so a name can show in one and
            // be absent from the other.
            if (!o->has(zoomedOut ? kAreaOnX1 : kAreaOnX3)) continue;
            colour = o->has(kAreaWater) ? 0x841F : 0xE71E;
        } else {
            if (o->has(kVilRecalled)) continue;
            // Picked takes precedence over evicted, so a chosen village stands out whatever its
            // condition.
            colour = o->has(kObjPicked) ? 0xFFBE : o->has(kVilEvicted) ? 0x6B4D : 0xFCD3;
        }
        const Point p = camera.mapToScreen(o->labelPos);
        const int w = ogTextWidth(&st.label, o->name.c_str());
        // The label point is the top left corner here, unlike the centred reserve labels. A name
        // that would cross the border is dropped whole.
        if (!insideMap(p.x, p.y) || !insideMap(p.x + w, p.y + fh)) continue;
        drawShadowed(s, st.label, colour, o->name, p.x, p.y);
    }
}

} // namespace

// An index out of range gives the nearest row, -1 the first and 9 the last, whereas densityValue
// answers 0 for it.
const DensityRow& densityRow(int index) { return kRows[std::clamp(index, 0, kDensityRows - 1)]; }

float densityValue(int index, const MapCell& c) {
    switch (index) {
    case 0: return c.leopard.value;
    case 1: return c.musk.value;
    case 2: return c.roe.value;
    case 3: return c.deer.value;
    case 4: return c.netPoaching;
    default: return 0.0f;
    }
}

// The result is never 0 or non-finite, so callers can divide by it. An unknown index or a missing
// grid also ends up as 1.
float densityMaximum(int index) {
    float m = 0.0f;
    if (index == 4) {
        m = populationModel().poachingScale();
    } else if (const MapGrid* grid = MapGrid::instance()) {
        // Translates row numbers to species, so the table does not rely on the values of the enum.
        static constexpr Species kSpecies[4] = {kLeopard, kMusk, kRoe, kDeer};
        if (index >= 0 && index < 4) m = grid->maximum(kSpecies[index]);
    }
    return m == 0.0f || !std::isfinite(m) ? 1.0f : m;
}

// Linear mix from start to end. Poaching at w 0.5 gives 255, 155, 155, which packs to 0xFF9B9B.
uint32_t densityColour(const DensityRow& row, float w) {
    const float u = 1.0f - w;
    return packColour(u * row.start[0] + w * row.end[0], u * row.start[1] + w * row.end[1], u * row.start[2] + w * row.end[2]);
}

// The lowest bit wins: flags 0x14 have bits 2 and 4 set and give row 2, so one density layer at
// most is painted.
int densityRowOf(uint32_t flags) {
    for (int i = 0; i < kDensityRows; ++i)
        if (flags & (1u << i)) return i;
    return -1;
}

uint32_t frameFlags(uint32_t layers, const DealSelection* selection) {
    if (!selection || !selection->mapTarget) return layers;
    const DealType* type = dealTypeById(selection->dealId);
    // The deal's layer is added after the mask, so it shows even if it belongs to the filters just
    // removed. An unknown deal id adds no layer but still sets the frame bit.
    return (layers & kTargetKeep) | (type ? type->layerBit : 0) | kTargetFrame;
}

void loadResources() {
    State& st = state();
    // Column 0 of the picture table goes to set 0, the zoomed-out one, which is why the helpers
    // index with zoomedOut ? 0 : 1.
    for (int i = 0; i < 15; ++i)
        for (int set = 0; set < 2; ++set) st.icons[set][i].reset(kIconPictures[i][set]);
    for (int set = 0; set < 2; ++set)
        for (int m = 0; m < 4; ++m) st.strips[set][m].reset(kStripPictures[set][m]);
    ResourceManager& resources = ResourceManager::get();
    if (OgTextStyle* font = resources.getFont(2)) {
        // Taken as a copy, so the colours set here and in drawText leave the resource manager's
        // own style alone.
        st.label = *font;
        st.label.shadowColour = 0;
        st.hasLabel = true;
    }
    st.reserveCaption = resources.getText("txt_rsv");
    st.loaded = true;
}

void releaseResources() {
    State& st = state();
    for (auto& set : st.icons)
        for (auto& icon : set) icon.reset();
    for (auto& set : st.strips)
        for (auto& strip : set) strip.reset();
    st.reserveCaption.clear();
    st.hasLabel = false;
    st.loaded = false;
    // Makes layerFlags read the current state again instead of a frame from before the release.
    st.drawn = false;
}

bool resourcesLoaded() { return state().loaded; }

// After a frame this returns the flags it was drawn with, even if the layers have changed since,
// so callers agree with what is on the screen.
uint32_t layerFlags() {
    const State& st = state();
    if (st.drawn) return st.flags;
    const LayerState* layers = LayerState::instance();
    return frameFlags(layers ? layers->flags() : 0, DealSelection::instance());
}

void drawAll() {
    State& st = state();
    OgSurface* s = screenSurface();
    const LayerState* layers = LayerState::instance();
    const DealSelection* selection = DealSelection::instance();
    const bool target = selection && selection->mapTarget;
    const uint32_t flags = frameFlags(layers ? layers->flags() : 0, selection);
    // Recorded before the check for surface, grid and camera, so layerFlags answers for this frame
    // even when nothing can be painted.
    st.flags = flags;
    st.drawn = true;
    MapGrid* grid = MapGrid::instance();
    const MapCamera* camera = MapCamera::instance();
    const MapObjectList* list = MapObjectList::instance();
    if (!s || !grid || !camera) return;
    const bool zoomedOut = (flags & kLayerZoomedOut) != 0;
    const Visible v = visibleCells(*camera, zoomedOut);

    // Burning fires and recalled villages come first, so density, icons and labels lie over their
    // pictures.
    if (list)
        for (const auto& o : list->objects()) {
            if (!o) continue;
            const bool fire = o->type == kObjFire && o->has(kObjWorking);
            const bool recalled = o->type == kObjVillage && o->has(kVilRecalled);
            if (!fire && !recalled) continue;
            if (Image* picture = o->pictures[zoomedOut ? 0 : 1].get()) {
                picture->setPosition(camera->mapToScreen(o->pos2));
                picture->draw(s);
            }
        }
    // Covers the background and the pictures drawn so far; everything after it stays unshaded.
    if (hasRecallObject()) ogShadeRect(s, 1, kLeft, kTop, kRight, kBottom);
    const int row = densityRowOf(flags);
    if (row >= 0) drawDensity(s, *grid, v, row, camera->smoothLayers());
    if (flags & kCellIconLayers) drawCellIcons(s, *grid, v, flags, target);
    // The order decides what covers what: areas and icons first, names last so that they stay
    // readable.
    if (list) {
        if (flags & kLayerFire)
            for (const auto& o : list->objects())
                if (o && o->type == kObjEventArea && o->has(kObjWorking)) drawArea(s, *camera, *o, 3, zoomedOut);
        if (flags & kVillageIconLayers) drawVillageIcons(s, *camera, *list, flags, zoomedOut);
        if (flags & kLayerFirTea) drawObjectIcon(s, *camera, *list, kObjFireBase, 4, zoomedOut);
        if (flags & kLayerRsv) drawReserves(s, *camera, *list, target, zoomedOut);
        if (flags & kLayerGen) drawObjectIcon(s, *camera, *list, kObjGenetic, 7, zoomedOut);
        if (flags & kLayerAreaLabels) drawLabels(s, *camera, *list, kObjArea, zoomedOut);
        if (flags & kLayerVillageLabels) drawLabels(s, *camera, *list, kObjVillage, zoomedOut);
    }

    // Selected cells are tinted after all layers, with alpha so that icons and names show through.
    ogSetAlpha(s, 1, 96);
    for (int cy = v.y0; cy <= v.y1; ++cy)
        for (int cx = v.x0; cx <= v.x1; ++cx)
            if (grid->cell(cx, cy).flags & kCellSelected)
                fillCell(s, 0xD7FFD7, v.left + (cx - v.x0) * v.size, v.top + (cy - v.y0) * v.size, v.size, v.size);
    ogSetAlpha(s, 0, 0);

    if (const AreaSelection* area = AreaSelection::instance(); area && !area->idle()) {
        const Rect r = area->pixelRect();
        // The right and bottom of the rectangle are exclusive, so the border runs on the last
        // pixels inside: 100 to 136 draws its right side at 135.
        const int x2 = r.right - 1, y2 = r.bottom - 1;
        ui::line(0xFFFFFF, r.left, r.top, x2, r.top);
        ui::line(0xFFFFFF, r.left, y2, x2, y2);
        ui::line(0xFFFFFF, r.left, r.top, r.left, y2);
        ui::line(0xFFFFFF, x2, r.top, x2, y2);
    }
}

} // namespace MapRenderer
