/*
 * Copies each cell's selection flag into a flat array and back, pairing cells by their order in
 * the grid's list; a restore without an earlier save clears the marks.
 */
#include "world/cell_mark_snapshot.h"

void CellMarkSnapshot::save() {
    const MapGrid* grid = MapGrid::instance();
    if (!grid) return;
    size_t i = 0;
    for (const MapCell* c = grid->firstCell(); c && i < marks_.size(); c = c->next) marks_[i++] = (c->flags & kCellSelected) ? 1 : 0;
}

void CellMarkSnapshot::restore() {
    MapGrid* grid = MapGrid::instance();
    if (!grid) return;
    size_t i = 0;
    for (MapCell* c = grid->firstCell(); c && i < marks_.size(); c = c->next) {
        if (marks_[i++]) c->flags |= kCellSelected;
        else c->flags &= ~uint32_t(kCellSelected);
    }
}
