// A small world for the fuzz targets: fresh services, round coefficients and a 20 by 20 block of
// land, made once per process and rebuilt per input where the input may have changed it.
#pragma once
#include "app/game_timer.h"
#include "world/game_clock.h"
#include "world/game_session.h"
#include "world/map_grid.h"
#include "world/population_model.h"

namespace fuzzworld {

inline MathTable table() {
    MathTable t;
    for (PreyCoefficients* p : {&t.musk, &t.roe, &t.deer}) *p = PreyCoefficients{10, 20, 0.5f, 0.6f, 0.3f, 1.3f, 1.2f, 1.1f, 0.9f};
    t.leo = {0.5f, 0.5f, 20.0f, 0.95f, 1.05f, 0.85f};
    t.poa.poa = 0.12f;
    t.poa.hun = 0.08f;
    t.poa.rsv = 0.2f;
    return t;
}

inline GridPictures pictures() {
    GridPictures p;
    for (int i = 0; i < kGridPictureCount; ++i) {
        p[size_t(i)].pixels.assign(kGridCells, 0);
        for (int y = 10; y < 30; ++y)
            for (int x = 30; x < 50; ++x) p[size_t(i)].pixels[size_t(y) * kGridSize + size_t(x)] = uint16_t(((x + y * 3 + i) % 64) << 5);
    }
    return p;
}

} // namespace fuzzworld
