/*
 * Holds the scroll offset of the map view and changes it at once or eased over duration_ seconds.
 * scrollBy and centreOn both go through moveTo, which clamps the target and then either sets
 * scroll_ or records a move for tick to play out. The conversions use scroll_ only when zoomed in.
 */
#include "world/map_camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/application.h"
#include "app/game_timer.h"
#include "world/layer_state.h"
#include "world/save_slot.h"

namespace {

bool zoomedOut() {
    const LayerState* layers = LayerState::instance();
    return layers && layers->zoomedOut();
}

bool settingOn(const ProfileFile& ini, const char* key) {
    // An absent key counts as on.
    return !ini.hasKey("settings", key) || ini.readInt("settings", key) != 0;
}

} // namespace

Point pixelToCell(const Point& p) { return Point{p.x / kCellPixels, p.y / kCellPixels}; }

MapCamera::MapCamera() {
    if (Application* app = Application::current()) {
        smoothNav_ = settingOn(app->ini(), "smooth_nav");
        smoothLayers_ = settingOn(app->ini(), "smooth_lay");
    }
}

Point MapCamera::clamped(Point p) {
    p.clamp(0, 0, kScrollMaxX, kScrollMaxY);
    return p;
}

void MapCamera::moveTo(Point target, bool smooth) {
    target = clamped(target);
    if (smooth && smoothNav_) {
        if (target == scroll_) {
            moving_ = false;
            return;
        }
        const GameTimer& timer = GameTimer::get();
        start_ = timer.frameTicks();
        // A move begun during another starts from the position reached so far and gets the full
        // duration again.
        from_ = scroll_;
        to_ = target;
        moving_ = true;
        return;
    }
    moving_ = false;
    to_ = target;
    if (target == scroll_) return;
    scroll_ = target;
    notify(kObservableChanged);
}

void MapCamera::scrollBy(int32_t dx, int32_t dy, bool smooth) {
    // While an eased move runs, a further scroll continues from where that move is heading.
    Point p = moving_ ? to_ : scroll_;
    p.add(dx, dy);
    moveTo(p, smooth);
}

void MapCamera::centreOn(const Point& mapPoint, bool smooth) {
    // The largest scroll leaves 2304 - 1553 = 751 by 721 map pixels, so these offsets put the
    // point near the middle, except where moveTo clamps at the map's edge.
    moveTo(Point{mapPoint.x - 375, mapPoint.y - 360}, smooth);
}

void MapCamera::tick() {
    if (!moving_) return;
    const GameTimer& timer = GameTimer::get();
    const float elapsed = timer.seconds(timer.frameTicks() - start_);
    const float t = duration_ > 0.0f ? elapsed / duration_ : 1.0f;
    Point p;
    if (t >= 1.0f) {
        p = to_;
        moving_ = false;
    } else {
        // The sine starts fast and slows towards the target: at half the time k is about 0.71, so
        // a 100 pixel move stands at 71.
        const float k = std::sin(t * std::numbers::pi_v<float> / 2.0f);
        p.x = from_.x + int32_t(std::lrint(float(to_.x - from_.x) * k));
        p.y = from_.y + int32_t(std::lrint(float(to_.y - from_.y) * k));
    }
    // The last frame of a move always tells, so those who wait for the move's end hear of it.
    if (p == scroll_ && moving_) return;
    scroll_ = p;
    notify(kObservableChanged);
}

Point MapCamera::mapToScreen(const Point& p) const {
    if (zoomedOut()) return Point{p.x / 3 + kMapViewLeft, p.y / 3 + kMapViewTop};
    return Point{p.x - scroll_.x + kMapViewLeft, p.y - scroll_.y + kMapViewTop};
}

Point MapCamera::screenToCell(const Point& s) const {
    Point map = zoomedOut() ? Point{s.x * 3 - 3 * kMapViewLeft, s.y * 3 - 3 * kMapViewTop}
                            : Point{s.x - kMapViewLeft + scroll_.x, s.y - kMapViewTop + scroll_.y};
    Point cell = pixelToCell(map);
    // A point beyond the map gives the nearest edge cell.
    cell.clamp(0, 0, 63, 63);
    return cell;
}

Point MapCamera::cellToScreen(const Point& cell) const {
    return mapToScreen(Point{cell.x * kCellPixels, cell.y * kCellPixels});
}

void MapCamera::serialize(SaveSlot& slot) {
    int32_t x = scroll_.x, y = scroll_.y;
    slot.io(x);
    slot.io(y);
    if (!slot.loading()) return;
    // A scroll out of range fails the load instead of being clamped.
    if (slot.failed() || x < 0 || y < 0 || x > kScrollMaxX || y > kScrollMaxY) {
        slot.fail();
        return;
    }
    if (!slot.storing()) return;
    // A move still running would make the next tick overwrite the loaded position.
    moving_ = false;
    scroll_ = Point{x, y};
    to_ = scroll_;
    notify(kObservableChanged);
}
