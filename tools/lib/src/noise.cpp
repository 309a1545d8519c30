#include "tg/noise.h"

#include <algorithm>
#include <cmath>

namespace tg {

uint32_t hash32(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

uint32_t hash2d(int32_t x, int32_t y, uint32_t seed) {
    return hash32(uint32_t(x) * 0x9E3779B1u ^ hash32(uint32_t(y) + seed * 0x85EBCA77u));
}

uint32_t Random::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

float Random::unit() { return float(next() >> 8) / 16777216.0f; }
float Random::range(float lo, float hi) { return lo + (hi - lo) * unit(); }
int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    return lo + int(next() % uint32_t(hi - lo + 1));
}

float ValueNoise::lattice(int32_t x, int32_t y, int32_t period, uint32_t seed) const {
    if (period > 0) {
        x = ((x % period) + period) % period;
        y = ((y % period) + period) % period;
    }
    return float(hash2d(x, y, seed) >> 8) / 16777215.0f;
}

float ValueNoise::octave(float x, float y, int32_t period, uint32_t seed) const {
    const float fx = std::floor(x), fy = std::floor(y);
    const auto ix = int32_t(fx), iy = int32_t(fy);
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3.0f - 2.0f * tx);
    ty = ty * ty * (3.0f - 2.0f * ty);
    const float a = lattice(ix, iy, period, seed), b = lattice(ix + 1, iy, period, seed);
    const float c = lattice(ix, iy + 1, period, seed), d = lattice(ix + 1, iy + 1, period, seed);
    const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

float ValueNoise::at(float x, float y) const { return octave(x, y, period_, seed_); }

float ValueNoise::fractal(float x, float y, int octaves, float gain) const {
    float sum = 0, norm = 0, amplitude = 1, frequency = 1;
    int32_t period = period_;
    for (int o = 0; o < std::clamp(octaves, 1, 12); ++o) {
        sum += amplitude * octave(x * frequency, y * frequency, period, seed_ + uint32_t(o) * 1013u);
        norm += amplitude;
        amplitude *= gain;
        frequency *= 2;
        period *= 2;
    }
    return sum / norm;
}

void noiseFill(Canvas& canvas, int x, int y, int w, int h, Rgba dark, Rgba light, const ValueNoise& noise,
               float scale, int octaves) {
    if (scale <= 0) return;
    for (int j = std::max(y, 0); j < std::min(y + h, canvas.height()); ++j)
        for (int i = std::max(x, 0); i < std::min(x + w, canvas.width()); ++i)
            canvas.blendPixel(i, j, mix(dark, light, noise.fractal(float(i) / scale, float(j) / scale, octaves)));
}

void addGrain(Canvas& canvas, int x, int y, int w, int h, float amount, uint32_t seed) {
    for (int j = std::max(y, 0); j < std::min(y + h, canvas.height()); ++j)
        for (int i = std::max(x, 0); i < std::min(x + w, canvas.width()); ++i) {
            const float t = (float(hash2d(i, j, seed) >> 8) / 16777215.0f * 2.0f - 1.0f) * amount;
            Rgba& p = canvas.row(j)[i];
            p = lighten(p, t);
        }
}

} // namespace tg
