// A point of two signed 32-bit integers, shared by the game model and the screens.
#pragma once
#include <algorithm>
#include <cstdint>

struct Point {
    int32_t x = 0;
    int32_t y = 0;

    void set(int32_t nx, int32_t ny) {
        x = nx;
        y = ny;
    }
    void add(int32_t dx, int32_t dy) {
        x += dx;
        y += dy;
    }
    void clamp(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY) {
        x = std::clamp(x, minX, std::max(minX, maxX));
        y = std::clamp(y, minY, std::max(minY, maxY));
    }
    friend bool operator==(const Point&, const Point&) = default;
};
