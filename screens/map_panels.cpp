/*
 * Draws the minimap, the density legend, the filter indicator and the year chart, and lets the
 * minimap steer the map camera. The minimap, legend and chart listen to shared world objects and
 * repaint or recompute when notified; the filter indicator does not listen and reads the
 * renderer's flags whenever it draws. Minimap input goes to MapCamera and the zoom button flips a
 * flag in LayerState, both of which the minimap listens to. Positions are fixed screen
 * coordinates, so rectangles, clips and text offsets have to be changed together.
 */
#include "screens/map_panels.h"

#include <algorithm>
#include <cmath>

#include "app/display.h"
#include "app/image.h"
#include "app/resource_manager.h"
#include "app/string_utils.h"
#include "app/system_utils.h"
#include "app/ui_feedback.h"
#include "og/ograf.h"
#include "screens/map_renderer.h"
#include "screens/screen_links.h"
#include "world/game_clock.h"
#include "world/layer_state.h"
#include "world/map_camera.h"
#include "world/map_grid.h"
#include "world/map_object_list.h"
#include "world/population_model.h"

namespace {

constexpr int kCursorMove = 2;

bool zoomedOut() {
    const LayerState* layers = LayerState::instance();
    return layers && layers->zoomedOut();
}

OgTextStyle* font(int id) { return ResourceManager::get().getFont(id); }

} // namespace

// ---- ZoomButton

ZoomButton::ZoomButton(Widget* parent) : PictureButton(parent, Rect{155, 149, 196, 185}, "tt_zoom", nullptr) {
    setPicture(8, 40);
}

bool ZoomButton::hitTest(const Point& p) const { return Rect{154, 147, 184, 177}.contains(p.x, p.y); }

// 0 is zoomed out and 1 is the normal view, with 2 added while pressed: a pressed button in the
// normal view gives 3.
int ZoomButton::visualState() const { return (zoomedOut() ? 0 : 1) + (pressed_ ? 2 : 0); }

// Redraws through the minimap because its frame picture is painted over its children; the button
// drawn alone would end up on top of that frame.
void ZoomButton::onPress() {
    if (parent_) parent_->drawIfVisible();
}

void ZoomButton::onRelease() {
    if (parent_) parent_->drawIfVisible();
}

void ZoomButton::onClick() { LayerState::get().toggle(kLayerZoomedOut); }

// ---- MiniMap

MiniMap::MiniMap(Widget* parent) : Control(parent, Rect{18, 16, 202, 199}, nullptr, nullptr, false) {
    overview_.reset(2);
    if (overview_) overview_->setPosition(18, 16);
    framePicture_.reset(3, Point{0, 0});
    zoom_ = make<ZoomButton>();
    listenTo(&LayerState::get());
    listenTo(&MapCamera::get());
    listenTo(&MapGrid::get());
    listenTo(&MapObjectList::get());
    // Gives frame_ a value before the first draw, since onLeftDown tests presses against it.
    frame_ = viewFrameFor(MapCamera::get().scroll(), zoomedOut());
    markDirty();
}

MiniMap::~MiniMap() {
    // If the minimap goes away in the middle of a drag, the cursor pushed by onLeftDown is still
    // on the stack and has to be popped here.
    if (!idle_) popCursorKind();
    releaseCapture();
    deleteChildren();
    stopListening(LayerState::instance());
    stopListening(MapCamera::instance());
    stopListening(MapGrid::instance());
    stopListening(MapObjectList::instance());
}

// Scales 2304 map units to 184 columns and 183 rows, then adds the minimap's corner (18, 16).
// Divisions truncate: a normal view scrolled to (576, 576) gives left 64, top 61, right 123,
// bottom 119.
Rect MiniMap::viewFrameFor(const Point& s, bool zoomedOut) {
    // Zoomed out the view shows the map from its corner at a third of its size, whatever the
    // scroll position of the normal view: the frame covers that part, not a normal view's worth.
    const Point at = zoomedOut ? Point{0, 0} : s;
    const int w = zoomedOut ? 751 * 3 : 751, h = zoomedOut ? 721 * 3 : 721;
    return Rect{at.x * 184 / 2304 + 18, at.y * 183 / 2304 + 16, (at.x + w) * 184 / 2304 + 18, (at.y + h) * 183 / 2304 + 16};
}

void MiniMap::notify(Observable*, int) { markDirty(); }

void MiniMap::draw() {
    OgSurface* s = screenSurface();
    ogPushClip(s, 18, 16, 202, 199);
    if (overview_) overview_->draw(s);
    ogDrawBracket(s, 1);
    const Rect f = viewFrameFor(MapCamera::get().scroll(), zoomedOut());
    // The frame is solid at rest and dotted during a drag, where the pattern has every second bit
    // set. This is why starting and ending a drag both mark the minimap dirty.
    const uint32_t dash = idle_ ? 0xFFFFFFFFu : 0x55555555u;
    ogLine(s, 0xFFFFFF, dash, f.left, f.top, f.right, f.top);
    ogLine(s, 0xFFFFFF, dash, f.left, f.bottom, f.right, f.bottom);
    ogLine(s, 0xFFFFFF, dash, f.left, f.top, f.left, f.bottom);
    ogLine(s, 0xFFFFFF, dash, f.right, f.top, f.right, f.bottom);
    Widget::draw();
    framePicture_.draw(s, 18, 16, 202, 199);
    ogDrawBracket(s, 0);
    ogPopClip(s);
    // Stored after drawing, so a press is tested against the frame last painted and not against a
    // scroll position still waiting for a repaint.
    frame_ = f;
}

// The order of the tests matters. The zoom button lies inside the minimap, so its area is given up
// first by returning false; then a press inside the frame starts a drag, and a press elsewhere on
// the minimap centres the view.
bool MiniMap::onLeftDown(const InputEvent& e) {
    const Point p{e.x, e.y};
    if (zoom_->hitTest(p)) return false;
    if (frame_.contains(p.x, p.y)) {
        idle_ = false;
        takeCapture();
        pushCursorKind(kCursorMove);
        last_ = p;
        markDirty();
        return true;
    }
    if (!hitTest(p)) return false;
    MapCamera::get().centreOn(Point{(p.x - 18) * 2304 / 184, (p.y - 18) * 2304 / 184}, true);
    return true;
}

bool MiniMap::onMouseMove(const InputEvent& e) {
    if (holdsCapture() && !idle_) {
        const Point p{e.x, e.y};
        MapCamera::get().scrollByPoint(Point{(p.x - last_.x) * 2304 / 184, (p.y - last_.y) * 2304 / 184}, false);
        // Each step is measured from the previous pointer position, so last_ must advance with
        // every move or the earlier distance would be scrolled again.
        last_ = p;
        return true;
    }
    return Control::onMouseMove(e);
}

// Undoes what onLeftDown set up for a drag. Setting idle_ also keeps the destructor from popping
// the cursor a second time. A release without a drag is not consumed.
bool MiniMap::onLeftUp(const InputEvent&) {
    if (!holdsCapture() || idle_) return false;
    idle_ = true;
    popCursorKind();
    releaseCapture();
    markDirty();
    return true;
}

// ---- FilterIndicator

FilterIndicator::FilterIndicator(Widget* parent) : Widget(parent, Rect{237, 14, 353, 95}) {
    picture_.reset(136);
    textStyle_ = font(1);
}

// The order of the table is the priority: with both kLayerFodSoy and kLayerFodSol set, the earlier
// row wins and the result is 6. Frame numbers follow the picture strip, not the rows.
int FilterIndicator::frameFor(uint32_t f) {
    static constexpr struct {
        uint32_t flag;
        int frame;
    } kFrames[] = {{kLayerPoa, 0},    {kLayerFodSoy, 6}, {kLayerFodSol, 1}, {kLayerFodRoe, 5},
                   {kLayerFodMus, 2}, {kLayerFirPrp, 3}, {kLayerFirBrk, 4}};
    for (const auto& r : kFrames)
        if (f & r.flag) return r.frame;
    return -1;
}

bool FilterIndicator::showsFilter() const { return frameFor(MapRenderer::layerFlags()) >= 0; }

void FilterIndicator::draw() {
    frame_ = frameFor(MapRenderer::layerFlags());
    if (frame_ >= 0) {
        ui::fill(0xFFE1BF, 237, 14, 352, 17);
        ui::fill(0xFFE1BF, 237, 91, 352, 94);
        ui::fill(0xFFE1BF, 237, 17, 239, 91);
        ui::fill(0xFFE1BF, 349, 17, 352, 91);
        if (picture_) {
            OgSurface* s = screenSurface();
            ogPushClipRows(s, 17, 91);
            // Frames are stacked 75 rows apart, so the strip is moved up until the wanted one
            // starts at row 17. Frame 2 puts the strip at y -133, and the row clip hides its
            // neighbours.
            picture_->setPosition(240, 17 - frame_ * 75);
            picture_->draw(s);
            ogPopClipRows(s);
        }
    }
    Widget::draw();
}

// ---- MapLegend

MapLegend::MapLegend(Widget* parent) : Widget(parent, Rect{602, 609, 890, 705}) {
    cornerLeft_.reset(52);
    cornerRight_.reset(53);
    textStyle_ = font(1);
    listenTo(&LayerState::get());
    listenTo(&MapGrid::get());
    // Sets visibility, colours and texts at once, without waiting for a first notification.
    refresh();
}

MapLegend::~MapLegend() {
    stopListening(LayerState::instance());
    stopListening(MapGrid::instance());
}

void MapLegend::notify(Observable*, int) { refresh(); }

// kTitles is indexed by density row, so its order must follow MapRenderer's rows. With no density
// layer on, the legend hides and keeps its previous colours and texts.
void MapLegend::refresh() {
    static constexpr const char* kTitles[MapRenderer::kDensityRows] = {"dt_leg_leo", "dt_leg_musk", "dt_leg_roe",
                                                                       "dt_leg_deer", "dt_leg_poach"};
    const LayerState* layers = LayerState::instance();
    const int row = MapRenderer::densityRowOf(layers ? layers->flags() : 0);
    if (row < 0) {
        hide();
        return;
    }
    row_ = row;
    show();
    setCaption(ResourceManager::get().getText(kTitles[row]));
    const MapRenderer::DensityRow& d = MapRenderer::densityRow(row);
    blackSwatch_ = d.blackMask != 0;
    blackText_ = blackSwatch_ ? ResourceManager::get().getText("txt_leg_black") : std::string();
    for (int i = 0; i < 10; ++i) {
        // t runs from 0 to 0.9, so the last swatch stops short of the end colour: a channel going
        // from 0 to 200 ends at 180. The clamp below keeps a channel from spilling into its
        // neighbour when the three are packed.
        const float t = 0.1f * float(i);
        const float u = 1.0f - t;
        auto channel = [&](int c) { return uint32_t(std::clamp<long>(std::lrint(u * d.start[c] + t * d.end[c]), 0, 255)); };
        colours_[i] = channel(0) << 16 | channel(1) << 8 | channel(2);
    }
    // A maximum that rounds to 0 is shown as 1, so the scale never reads from 0 to 0.
    const int32_t shown = roundShown(double(populationModel().densityScale()) * double(MapRenderer::densityMaximum(row)));
    maxText_ = intToString(shown == 0 ? 1 : shown);
    markDirty();
}

void MapLegend::draw() {
    ui::line(0, 631, 609, 861, 609);
    ui::line(0, 631, 637, 861, 637);
    ui::line(0, 603, 705, 889, 705);
    ui::line(0, 602, 638, 602, 705);
    ui::line(0, 890, 638, 890, 705);
    ui::fill(0xE1DAA1, 631, 610, 861, 636);
    ui::fill(0xEEE9C9, 603, 638, 889, bottom() - 1);
    ui::drawAt(cornerLeft_.get(), 602, 609);
    ui::drawAt(cornerRight_.get(), 862, 609);
    // A black swatch on a layer that paints nothing black explained nothing.
    if (blackSwatch_) ui::fill(0, 848, 655, 872, 677);
    // 1492 is 631 + 861, the two ends of the title bar, so halving what the text leaves over
    // centres it. A caption 100 wide starts at x 697.
    ui::text(textStyle_, 0xA302, caption_, (1492 - textWidth(caption_)) / 2 + 1, (1247 - fontHeight()) / 2 + 1);
    ui::line(0, 621, 650, 621, 682);
    ui::line(0, 848, 650, 848, 682);
    ui::line(0, 621, 655, 848, 655);
    ui::line(0, 621, 677, 848, 677);
    // Both edges come from the same formula, so neighbouring swatches meet without gaps although
    // their widths alternate between 22 and 23. The last one ends exactly at 847.
    for (int i = 0; i < 10; ++i) ui::fill(colours_[i], 622 + 225 * i / 10, 656, 622 + 225 * (i + 1) / 10, 676);
    ui::text(textStyle_, 0, "0", 622 - textWidth("0") / 2, 686);
    ui::text(textStyle_, 0, maxText_, 847 - textWidth(maxText_) / 2, 686);
    // The black swatch's meaning stands above it, apart from the maximum below the colours.
    if (blackSwatch_)
        ui::text(textStyle_, 0, blackText_, std::min(860 - textWidth(blackText_) / 2, 888 - textWidth(blackText_)),
                 std::max(639, 654 - fontHeight()));
    Widget::draw();
}

// ---- YearChartPanel

YearChartPanel::YearChartPanel(Widget* parent) : Control(parent, Rect{28, 534, 247, 691}, nullptr, nullptr, false) {
    future_.reset(5);
    past_.reset(6);
    frame_.reset(7);
    if (future_) future_->setPosition(28, 642);
    if (past_) past_->setPosition(28, 642);
    if (frame_) frame_->setPosition(28, 534);
    textStyle_ = font(0);
    listenTo(&GameClock::get());
}

YearChartPanel::~YearChartPanel() { stopListening(GameClock::instance()); }

void YearChartPanel::notify(Observable*, int code) {
    if ((code & kClockNewDay) || isClockResetOrLoad(code)) markDirty();
}

// A year moves the strip 420 columns to the left. When the first copy would end at or before the
// panel's left edge, 28, the start moves on by one width: for a strip 420 wide, day 179 gives -392
// and returns 28. A width of 0 skips this step.
int YearChartPanel::stripStart(int dayOfYear, int width) {
    int x0 = -185 - (dayOfYear + 1) * 420 / 365;
    if (width > 0 && x0 + width <= 28) x0 += width;
    return x0;
}

// The split is normally column 142. If that column falls on a marker, which covers 28 strip
// columns, the split moves just past it so the marker is not cut in two. For x0 -186, column 142
// is strip column 328, the start of a marker, and the result is 170.
int YearChartPanel::splitColumn(int x0) {
    static constexpr int kMarkers[] = {115, 170, 223, 281, 328, 386, 427, 484};
    int s = 142;
    for (int m : kMarkers)
        if (m <= 142 - x0 && 142 - x0 <= m + 27) s = m + x0 + 28;
    return s;
}

// The first filled column appears at day count 62, as 63 * 176 / 10950 is 1, and the bar is full
// from 10949 on.
int YearChartPanel::progressWidth(int totalDays) { return std::clamp((totalDays + 1) * 176 / 10950, 0, 176); }

// Zero leopards lie on row 608 and the goal on row 544, so half the goal gives 576. Twice the goal
// would be row 480 and is held at 535. The negated comparison also sends NaN there.
int YearChartPanel::curveRow(float leopards, float goal) {
    const float y = 608.0f - 64.0f / goal * leopards;
    // Far above the goal (or a broken record) would leave the chart; the row is kept on it.
    if (!(y >= 535.0f)) return 535;
    return int(std::lrint(std::min(y, 628.0f)));
}

void YearChartPanel::drawStrip(Image* picture, int x0) {
    if (!picture) return;
    const int w = picture->width();
    // A strip without width would never reach the right edge.
    if (w <= 0) return;
    OgSurface* s = screenSurface();
    for (int x = x0; x <= 247; x += w) {
        if (x + w <= 27) continue;
        picture->setPosition(x, 642);
        picture->draw(s);
    }
    // The loop leaves the picture at its last copy, so its position is set back to the strip's
    // start.
    picture->setPosition(x0, 642);
}

void YearChartPanel::drawCurve() {
    const YearChartSource& source = yearChartSource();
    if (!source.decadeLeopards || !source.leopardGoal) return;
    const float goal = source.leopardGoal();
    // curveRow divides by the goal, so zero, negative and NaN goals end here.
    if (!(goal > 0.0f)) return;
    const GameClock& clock = GameClock::get();
    const int decades = clock.decadeCount();
    int previous = 0;
    for (int x = 31; x <= 206; ++x) {
        // Spreads 1096 records over 176 columns, about six per column: x 32 reads record 6 and x
        // 206 reads record 1089. The curve stops at the first column whose record lies beyond the
        // clock's decade count.
        const int record = (x - 31) * 1096 / 176;
        if (record > decades) break;
        const int y = curveRow(source.decadeLeopards(record), goal);
        // Jumps of more than two rows are bridged by a vertical line so the curve does not break
        // up. The first column has no previous row to join.
        if (x == 31 || std::abs(y - previous) <= 2) ogPutPixel(screenSurface(), 0x64DCB0, x, y);
        else ui::line(0x64DCB0, x, previous, x, y);
        previous = y;
    }
}

void YearChartPanel::draw() {
    OgSurface* s = screenSurface();
    const GameClock& clock = GameClock::get();
    // Both strips share a start computed from the future picture's width, so they line up at the
    // split only while the past picture is equally wide.
    const int width = future_ ? future_->width() : 0;
    const int x0 = stripStart(clock.dayOfYear(), width);
    ogPushClip(s, 28, 534, 247, 691);
    ui::fill(0x000078, 30, 535, 210, 628);
    drawCurve();
    ogLine(s, 0x64C8B0, 0x55555555u, 31, 608, 207, 608);
    const int split = splitColumn(x0);
    ogPushClip(s, 28, 534, split, 691);
    drawStrip(past_.get(), x0);
    ogPopClip(s);
    ogPushClip(s, split, 534, 247, 691);
    drawStrip(future_.get(), x0);
    ogPopClip(s);
    if (frame_) frame_->draw(s);
    // From kGameYears on the bar is drawn full without consulting the day count.
    if (clock.year() >= kGameYears) {
        ui::fill(0xBAFF00, 30, 633, 206, 636);
    } else {
        const int p = progressWidth(clock.totalDays());
        if (p < 176) ui::fill(0x000000, p + 30, 633, 206, 636);
        if (p > 0) ui::fill(0xBAFF00, 30, 633, p + 30, 636);
    }
    ui::text(textStyle_, 0xCE5B, clock.dateText(), 34, 612);
    ogPopClip(s);
    Widget::draw();
}
