/*
 * Turns pointer positions into a rectangle of cells and, on release, into marks on the grid. A
 * press puts both corners on one cell, drags move the end corner, and a release orders the corners
 * and hands the rectangle to markRect. In single-cell mode both corners follow the pointer
 * together, and that mode ends with the next release or cancel.
 */
#include "world/area_selection.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/resource_manager.h"
#include "app/string_utils.h"
#include "world/deal_operations.h"
#include "world/map_camera.h"
#include "world/map_grid.h"
#include "world/population_model.h"
#include "world/save_slot.h"
#include "world/world_hooks.h"

namespace {

Point cellUnder(const Point& screen) {
    const MapCamera& camera = MapCamera::get();
    return camera.screenToCell(screen);
}

void clearMarks() {
    if (MapGrid* grid = MapGrid::instance())
        for (MapCell* c = grid->firstCell(); c; c = c->next) c->flags &= ~uint32_t(kCellSelected);
}

} // namespace

AreaSelection::AreaSelection() {
    efficiencyLabel_ = ResourceManager::get().getText("txt_poa_eff");
}

void AreaSelection::press(const Point& screen, bool keepMarks) {
    const Point cell = cellUnder(screen);
    startX_ = cell.x;
    startY_ = cell.y;
    endX_ = cell.x;
    endY_ = cell.y;
    pressPoint_ = screen;
    if (!keepMarks) clearMarks();
    // Outside single-cell mode a press alone does not end the idle state; the first drag does.
    if (singleCell_) idle_ = false;
    showEfficiency();
}

bool AreaSelection::drag(const Point& screen) {
    const Point cell = cellUnder(screen);
    idle_ = false;
    const bool changed = cell.x != endX_ || cell.y != endY_ || (singleCell_ && (cell.x != startX_ || cell.y != startY_));
    if (!changed) return false;
    endX_ = cell.x;
    endY_ = cell.y;
    if (singleCell_) {
        startX_ = cell.x;
        startY_ = cell.y;
    }
    showEfficiency();
    return true;
}

bool AreaSelection::release(const Point& screen) {
    const int64_t dx = int64_t(screen.x) - pressPoint_.x, dy = int64_t(screen.y) - pressPoint_.y;
    const bool single = singleCell_;
    idle_ = true;
    singleCell_ = false;
    // Compares squared distances: a move of (2, 2) gives 8 and counts as a click without marks,
    // while (3, 0) gives 9 and marks the rectangle.
    if (!single && dx * dx + dy * dy < 9) {
        showEfficiency();
        return false;
    }
    const Point cell = cellUnder(screen);
    endX_ = cell.x;
    endY_ = cell.y;
    if (single) {
        startX_ = cell.x;
        startY_ = cell.y;
    }
    // A drag up or to the left leaves start beyond end; from here on start is the top-left cell.
    if (startX_ > endX_) std::swap(startX_, endX_);
    if (startY_ > endY_) std::swap(startY_, endY_);
    // The marks follow the deal being picked: cells that allow it and do not carry it yet.
    markRect(CellRect{startX_, startY_, endX_, endY_});
    showEfficiency();
    return true;
}

void AreaSelection::cancel() {
    idle_ = true;
    singleCell_ = false;
}

int32_t AreaSelection::cellCount() const {
    // Both ends count and either corner may come first: columns 5 to 3 and rows 7 to 8 make 3 x 2
    // = 6 cells.
    return (std::abs(endX_ - startX_) + 1) * (std::abs(endY_ - startY_) + 1);
}

Rect AreaSelection::pixelRect() const {
    const MapCamera& camera = MapCamera::get();
    const Point a = camera.cellToScreen(Point{std::min(startX_, endX_), std::min(startY_, endY_)});
    // The corner of the cell one past the last is the bottom-right corner of the last cell.
    const Point b = camera.cellToScreen(Point{std::max(startX_, endX_) + 1, std::max(startY_, endY_) + 1});
    return Rect{a.x, a.y, b.x, b.y};
}

std::string AreaSelection::efficiencyText() const {
    const int32_t percent = std::min(100, roundShown(double(patrolAreaFactor(cellCount())) * 100.0));
    return efficiencyLabel_ + " " + std::to_string(percent) + "%";
}

void AreaSelection::showEfficiency() const {
    if (mapTargetDeal() == kDealPoa) showWorldMessage(efficiencyText());
}

void AreaSelection::serialize(SaveSlot& slot) {
    bool idle = idle_, single = singleCell_;
    int32_t r[4] = {startX_, startY_, endX_, endY_};
    slot.io(idle);
    slot.io(single);
    for (int32_t& v : r) slot.io(v);
    // The values were read into locals, so a load that fails or does not store leaves the current
    // rectangle untouched.
    if (!slot.loading()) return;
    for (int32_t v : r)
        if (v < 0 || v >= kGridSize) slot.fail();
    if (slot.failed() || !slot.storing()) return;
    idle_ = idle;
    singleCell_ = single;
    startX_ = r[0];
    startY_ = r[1];
    endX_ = r[2];
    endY_ = r[3];
}
