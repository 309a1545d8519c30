// The selection marks of every cell, kept aside while an automatic selection uses the marks and
// put back afterwards.
#pragma once
#include <array>
#include <cstdint>

#include "app/service.h"
#include "world/map_grid.h"

class CellMarkSnapshot : public Service<CellMarkSnapshot> {
public:
    CellMarkSnapshot() = default;
    virtual ~CellMarkSnapshot() = default;

    void save();
    void restore();

private:
    std::array<uint8_t, kGridCells> marks_{};
};
