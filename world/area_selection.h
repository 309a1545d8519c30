// The rectangle of cells that the player drags on the map, and the marks it leaves on the cells.
#pragma once
#include <cstdint>
#include <string>

#include "app/point.h"
#include "app/rect.h"
#include "app/service.h"
#include "world/world_types.h"

// The poa deal, whose coverage the readout shows while its area is dragged.
inline constexpr int32_t kDealPoa = 1;

class AreaSelection : public Service<AreaSelection>, public Serializable {
public:
    AreaSelection();
    ~AreaSelection() override = default;

    void press(const Point& screen, bool keepMarks);
    // True when the end cell changed.
    bool drag(const Point& screen);
    // True when cells were marked: outside single-cell mode the pointer must have moved at least
    // three pixels from the press.
    bool release(const Point& screen);
    void cancel();

    // From the first cell's top-left to the last cell's bottom-right corner, on the screen.
    Rect pixelRect() const;
    // While the poa deal's area is being picked, the message line shows its coverage.
    void showEfficiency() const;
    // The coverage text of the rectangle being dragged.
    std::string efficiencyText() const;

    void setSingleCell(bool on) { singleCell_ = on; }
    bool singleCell() const { return singleCell_; }
    bool idle() const { return idle_; }
    Point start() const { return Point{startX_, startY_}; }
    Point end() const { return Point{endX_, endY_}; }
    // Cells in the rectangle from start to end (either corner first).
    int32_t cellCount() const;

    void serialize(SaveSlot& slot) override;

private:
    bool idle_ = true;
    bool singleCell_ = false;
    int32_t startX_ = 0, startY_ = 0, endX_ = 0, endY_ = 0;
    Point pressPoint_;
    std::string efficiencyLabel_;
};
