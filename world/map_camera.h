// Which part of the 2304 by 2304 pixel map the view shows, its eased scrolling, and the
// conversions between screen points, map pixels and cells.
#pragma once
#include <cstdint>

#include "app/display.h"
#include "app/observable.h"
#include "app/point.h"
#include "app/service.h"
#include "world/world_types.h"

// The map area of the screen and the map's geometry.
inline constexpr int32_t kMapViewLeft = kMapAreaRect.left;
inline constexpr int32_t kMapViewTop = kMapAreaRect.top;
inline constexpr int32_t kMapPixels = 2304;
inline constexpr int32_t kCellPixels = 36;
inline constexpr int32_t kCellPixelsOut = 12;
inline constexpr int32_t kScrollMaxX = 1553;
inline constexpr int32_t kScrollMaxY = 1583;

// The cell of a map pixel.
Point pixelToCell(const Point& mapPoint);

class MapCamera : public Service<MapCamera>, public Observable, public Tickable, public Serializable {
public:
    MapCamera();
    ~MapCamera() override = default;

    void scrollBy(int32_t dx, int32_t dy, bool smooth);
    void scrollByPoint(const Point& delta, bool smooth) { scrollBy(delta.x, delta.y, smooth); }
    void centreOn(const Point& mapPoint, bool smooth);
    void tick() override;

    Point mapToScreen(const Point& mapPoint) const;
    Point screenToCell(const Point& screenPoint) const;
    Point cellToScreen(const Point& cell) const;

    const Point& scroll() const { return scroll_; }
    bool moving() const { return moving_; }
    const Point& target() const { return to_; }
    bool smoothNav() const { return smoothNav_; }
    bool smoothLayers() const { return smoothLayers_; }
    void setSmoothNav(bool on) { smoothNav_ = on; }
    void setSmoothLayers(bool on) { smoothLayers_ = on; }

    void serialize(SaveSlot& slot) override;

private:
    void moveTo(Point target, bool smooth);
    static Point clamped(Point p);

    Point scroll_;
    int64_t start_ = 0;
    float duration_ = 0.6f;
    Point from_;
    Point to_;
    bool moving_ = false;
    bool smoothNav_ = true;
    bool smoothLayers_ = true;
};
