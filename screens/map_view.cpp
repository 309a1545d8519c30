/*
 * Turns pointer, wheel and key input on the map into selections, picks, zoom and scrolling by way
 * of one state variable. Dragging and hovering take the mouse capture and push a cursor kind, and
 * leave() gives both back; edge waiting and scrolling work without the capture and advance once a
 * frame in edgeStep. Results go into shared objects such as the camera and the layer state, whose
 * notifications mark the view dirty. Drawing then puts the map picture, the renderer's layers, the
 * panels and the frames on top of each other within one clip.
 */
#include "screens/map_view.h"

#include <cmath>

#include "app/cursor_manager.h"
#include "app/display.h"
#include "app/game_timer.h"
#include "app/image.h"
#include "app/ui_feedback.h"
#include "og/ograf.h"
#include "screens/game_screen.h"
#include "screens/map_panels.h"
#include "screens/map_renderer.h"
#include "screens/screen_links.h"
#include "sys/winconst.h"
#include "world/area_selection.h"
#include "world/deal_operations.h"
#include "world/deal_selection.h"
#include "world/deal_types.h"
#include "world/layer_state.h"
#include "world/map_camera.h"
#include "world/map_grid.h"
#include "world/map_object_list.h"

namespace {

constexpr int kCursorAreaSelection = 7;
constexpr int kCursorEdgeScroll = 9; // recorded only: the shown cursor stays until a direction is set
constexpr int kCursorScrollUp = 3, kCursorScrollDown = 4, kCursorScrollLeft = 5, kCursorScrollRight = 6;
// This deal makes onLeftDown limit the area selection to a single cell.
constexpr int kRaidDeal = 27;

bool shiftHeld(const InputEvent& e) { return (e.wParam & sys::MK_SHIFT) != 0; }

bool zoomedOut() {
    const LayerState* layers = LayerState::instance();
    return layers && layers->zoomedOut();
}

// The deal whose targets are being picked, or null.
const DealType* targetDeal() {
    const DealSelection* s = DealSelection::instance();
    // Also null when the deal id has no type; onLeftDown then starts a plain area selection.
    return s && s->mapTarget ? dealTypeById(s->dealId) : nullptr;
}

} // namespace

Point picturePosition(const Image* image) {
    if (!image) return Point{};
    OgPictureHeader h;
    // The position in the picture's header has priority; the image's own coordinates serve when
    // there is no picture or its header cannot be read.
    if (image->picture() && ogGetDesc(image->picture(), &h)) return Point{h.x, h.y};
    return Point{image->x(), image->y()};
}

bool transparentAt(const Image* image, const Point& p) {
    // A missing frame picture must not block the map below it, so it counts as transparent.
    if (!image) return true;
    const Point at = picturePosition(image);
    return image->isTransparentAt(p.x - at.x, p.y - at.y);
}

MapView::MapView(Widget* parent) : Control(parent, kMapAreaRect, nullptr, nullptr, false) {
    fullMap_.reset(0);
    overview_.reset(1);
    rightFrame_.reset(4, Point{kToolbarRect.left, 0});
    leftFrame_.reset(3, Point{0, 0});
    // onOpenMap uses all five panels without a null check, so they have to exist before any input
    // arrives.
    yearChart_ = make<YearChartPanel>();
    speedRuler_ = make<SpeedRuler>();
    legend_ = make<MapLegend>();
    statsButton_ = make<StatsButton>();
    filter_ = make<FilterIndicator>();
    listenTo(&LayerState::get());
    listenTo(&MapCamera::get());
    listenTo(&MapGrid::get());
    listenTo(&MapObjectList::get());
    markDirty();
}

MapView::~MapView() {
    // A view that goes in the middle of a drag or a hover gives back what it holds.
    if (state_ == kDragging || state_ == kOverCell || state_ == kOverObject || state_ == kEdgeScroll) popCursorKind();
    releaseCapture();
    stopListening(LayerState::instance());
    stopListening(MapCamera::instance());
    stopListening(MapGrid::instance());
    stopListening(MapObjectList::instance());
    // The panels go here, before the pictures and frames they are drawn over.
    deleteChildren();
}

// Source and code do not matter, because draw reads the current state of everything afresh.
void MapView::notify(Observable*, int) { markDirty(); }

void MapView::update() {
    Widget::update();
    edgeStep();
}

// The panels go over the map content, and the two side frames go last so that they cover the edges
// of both. Every push and bracket needs its counterpart at the end.
void MapView::draw() {
    OgSurface* s = screenSurface();
    const Rect& m = kMapAreaRect;
    ogPushClip(s, m.left, m.top, m.right, m.bottom);
    if (zoomedOut()) {
        ui::drawAt(overview_.get(), m.left, m.top);
    } else if (fullMap_) {
        const MapCamera& camera = MapCamera::get();
        // The large picture is placed where the map's origin falls on the screen, so scrolling
        // shifts it and the clip cuts it. The overview stays fixed at the corner.
        fullMap_->setPosition(camera.mapToScreen(Point{0, 0}));
        fullMap_->draw(s);
    }
    ogDrawBracket(s, 1);
    MapRenderer::drawAll();
    Widget::draw();
    leftFrame_.draw(s, m.left, m.top, m.right, m.bottom);
    rightFrame_.draw(s, m.left, m.top, m.right, m.bottom);
    ogDrawBracket(s, 0);
    ogPopClip(s);
}

bool MapView::onOpenMap(const Point& p) const {
    // Frames are tested by pixel, so the map can still be reached through their transparent parts.
    if (!transparentAt(leftFrame_.get(), p) || !transparentAt(rightFrame_.get(), p)) return false;
    if (yearChart_->hitTest(p) || speedRuler_->hitTest(p) || statsButton_->hitTest(p)) return false;
    if (legend_->isVisible() && legend_->hitTest(p)) return false;
    // The indicator only covers the map while it shows a filter.
    if (filter_->isVisible() && filter_->showsFilter() && filter_->hitTest(p)) return false;
    return true;
}

// Pops a cursor kind unconditionally, so it may be called only from a state that pushed one:
// dragging or one of the two hovers.
void MapView::leave() {
    state_ = kIdle;
    releaseCapture();
    popCursorKind();
}

bool MapView::onMouseMove(const InputEvent& e) {
    const Point p{e.x, e.y};
    // With the capture held only the current state is served. Ending a hover also consumes the
    // event, so a new hover starts with the next move at the earliest.
    if (holdsCapture()) {
        switch (state_) {
        case kDragging:
            if (AreaSelection::get().drag(p)) markDirty();
            return true;
        case kOverCell:
            // Leaving the open map ends the hover too, so the panels beside the map get the pointer back.
            if (!isCellSelectedAt(p) || !hitTest(p) || !onOpenMap(p)) leave();
            return true;
        case kOverObject:
            if (!pickableObjectAt(p) || !hitTest(p) || !onOpenMap(p)) leave();
            return true;
        default: break;
        }
    }
    if (state_ == kIdle && !holdsCapture() && hitTest(p) && onOpenMap(p)) {
        // A selected cell takes precedence over an object at the same point.
        if (isCellSelectedAt(p)) state_ = kOverCell;
        else if (pickableObjectAt(p)) state_ = kOverObject;
        if (state_ != kIdle) {
            // With the capture, moves beyond the map still arrive here, which is how the end of
            // the hover gets noticed.
            takeCapture();
            pushCursorKind(kCursorFinger);
            return true;
        }
    }
    return Control::onMouseMove(e);
}

bool MapView::onLeftDown(const InputEvent& e) {
    const Point p{e.x, e.y};
    if (holdsCapture() && state_ == kOverCell) {
        // Leaving first means the state is idle and the capture free by the time the information
        // opens.
        leave();
        openTerrainInfo();
        return true;
    }
    if (holdsCapture() && state_ == kOverObject) {
        leave();
        // In map-target mode a click toggles the object's pick and never opens the village
        // information. For target kind 2, which is not chosen by picking objects, it merely ends
        // the hover.
        if (const DealSelection* s = DealSelection::instance(); s && s->mapTarget) {
            const DealType* type = dealTypeById(s->dealId);
            if (type && type->targetKind != 2 && togglePickAt(p, shiftHeld(e))) markDirty();
        } else if (MapObject* o = pickableObjectAt(p); o && o->type == kObjVillage) {
            openVillageInfo(o);
        }
        return true;
    }
    InputDispatcher* d = dispatcher();
    // Refused while any widget holds the capture, while an edge wait or scroll is on, or where a
    // frame or panel covers the map.
    if ((d && d->capture()) || state_ != kIdle || !hitTest(p) || !onOpenMap(p)) return false;
    const DealType* type = targetDeal();
    // For a deal that targets objects, a click on empty map clears the picks and starts no drag.
    // With Shift held the picks stay, so a missed click does not lose them.
    if (type && type->targetKind != 2) {
        if (!shiftHeld(e)) {
            clearObjectPicks();
            markDirty();
        }
        return true;
    }
    AreaSelection& area = AreaSelection::get();
    if (type && type->id == kRaidDeal) area.setSingleCell(true);
    state_ = kDragging;
    takeCapture();
    pushCursorKind(kCursorAreaSelection);
    area.press(p, shiftHeld(e));
    markDirty();
    return true;
}

bool MapView::onLeftUp(const InputEvent& e) {
    // Only a running drag is ended here. The release after a click on a hovered cell passes
    // through, since leave() already ran on the press.
    if (!holdsCapture() || state_ != kDragging) return false;
    leave();
    AreaSelection::get().release(Point{e.x, e.y});
    markDirty();
    return true;
}

bool MapView::onRightDown(const InputEvent& e) {
    if (!holdsCapture()) return false;
    const Point p{e.x, e.y};
    if (state_ == kOverCell) {
        leave();
        openTerrainInfo();
        return true;
    }
    if (state_ == kOverObject) {
        leave();
        // The hover remembers no object, so it is looked up again at the click. Unlike the left
        // button, this opens the village information in map-target mode too.
        if (MapObject* o = pickableObjectAt(p); o && o->type == kObjVillage) openVillageInfo(o);
        return true;
    }
    return false;
}

bool MapView::onWheel(const InputEvent& e) {
    // The hover ends first because zooming changes what lies under the pointer. It also makes the
    // state idle, which the zoom below requires.
    if (holdsCapture() && (state_ == kOverCell || state_ == kOverObject)) leave();
    if (state_ == kIdle) {
        const int delta = sys::wheelDelta(e.wParam);
        const bool out = zoomedOut();
        // The layer state only offers a toggle, so the direction is checked against the current
        // zoom: turning up zooms in only from the overview, and turning down zooms out only from
        // the normal view.
        if ((delta > 0 && out) || (delta < 0 && !out)) LayerState::get().toggle(kLayerZoomedOut);
    }
    return false;
}

bool MapView::onKeyDown(const InputEvent& e) {
    const uint32_t key = uint32_t(e.wParam);
    // Shift is exempt because it modifies the click on a hovered object. Any other key ends the
    // hover, so an arrow key can scroll at once.
    if (holdsCapture() && (state_ == kOverCell || state_ == kOverObject) && key != sys::VK_SHIFT) leave();
    const int step = zoomedOut() ? kScrollStepOut : kScrollStep;
    int dx = 0, dy = 0;
    switch (key) {
    case sys::VK_TAB:
        if (state_ == kIdle) LayerState::get().toggle(kLayerZoomedOut);
        return true;
    case sys::VK_LEFT: dx = -step; break;
    case sys::VK_UP: dy = -step; break;
    case sys::VK_RIGHT: dx = step; break;
    case sys::VK_DOWN: dy = step; break;
    default: return false;
    }
    // Tab and the arrows are consumed even when a drag or edge scroll keeps them from having an
    // effect.
    if (state_ == kIdle) MapCamera::get().scrollBy(dx, dy, false);
    return true;
}

// Moves from idle through a wait to scrolling while the pointer stays at an edge, and back to idle
// as soon as that is no longer allowed. Drags and hovers own the state variable, so they are left
// alone.
void MapView::edgeStep() {
    if (state_ == kDragging || state_ == kOverCell || state_ == kOverObject) return;
    const Point p = pointerPosition();
    const bool atEdge = !(p.x >= 2 && p.x < 1022 && p.y >= 2 && p.y < 766);
    const InputDispatcher* d = dispatcher();
    // No edge scrolling while any widget holds the capture or while the whole map is shown.
    const bool allowed = atEdge && !(d && d->capture()) && !zoomedOut();
    const GameTimer& timer = GameTimer::get();
    const int64_t now = timer.frameTicks();
    const float elapsed = float(now - edgeTime_) * timer.secondsPerTick();
    switch (state_) {
    case kIdle:
        if (allowed) {
            state_ = kEdgeWait;
            edgeTime_ = now;
            // The wait of 0.4 seconds keeps a pointer that merely brushes the edge from scrolling
            // the map.
            edgeDelay_ = 0.4f;
        }
        break;
    case kEdgeWait:
        if (!allowed) {
            state_ = kIdle;
        } else if (elapsed >= edgeDelay_) {
            state_ = kEdgeScroll;
            edgeTime_ = now;
            // From here on this is no longer a wait but the time in which the map moves 64 pixels.
            edgeDelay_ = 0.08f;
            pushCursorKind(kCursorEdgeScroll);
        }
        break;
    case kEdgeScroll: {
        if (!allowed) {
            state_ = kIdle;
            popCursorKind();
            break;
        }
        // Scales with the time since the last step, so the speed of 800 pixels a second hardly
        // depends on the frame rate: 0.02 seconds give 16 pixels.
        const int step = int(std::lrint(elapsed / edgeDelay_ * 64.0f));
        int dx = 0, dy = 0;
        if (p.x < 2) {
            dx = -step;
            CursorManager::setKind(kCursorScrollLeft, false);
        } else if (p.x > 1022) {
            dx = step;
            CursorManager::setKind(kCursorScrollRight, false);
        }
        // Handled after the horizontal direction, so in a corner the map moves diagonally and the
        // vertical cursor is the one set last. Nothing is pushed here, so a single pop on leaving
        // is enough.
        if (p.y < 2) {
            dy = -step;
            CursorManager::setKind(kCursorScrollUp, false);
        } else if (p.y > 766) {
            dy = step;
            CursorManager::setKind(kCursorScrollDown, false);
        }
        MapCamera::get().scrollByPoint(Point{dx, dy}, false);
        edgeTime_ = now;
        break;
    }
    default: break;
    }
}
