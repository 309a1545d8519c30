// Deterministic randomness for generated art: hashes, a small generator and value noise. The same
// seed gives the same picture on every machine, so the data set is reproducible.
#pragma once
#include <cstdint>

#include "tg/canvas.h"

namespace tg {

uint32_t hash32(uint32_t x);
uint32_t hash2d(int32_t x, int32_t y, uint32_t seed);

// A small generator (xorshift with a hashed seed) for scattering objects.
class Random {
public:
    explicit Random(uint32_t seed) : state_(hash32(seed) | 1u) {}
    uint32_t next();
    float unit();                   // [0, 1)
    float range(float lo, float hi); // [lo, hi)
    int range(int lo, int hi);       // lo..hi inclusive

private:
    uint32_t state_;
};

// Smooth value noise in 0..1 on a lattice of unit cells. With a period, the lattice repeats every
// period cells, so a texture of period x scale pixels tiles without a seam.
class ValueNoise {
public:
    explicit ValueNoise(uint32_t seed, int period = 0) : seed_(seed), period_(period > 0 ? period : 0) {}
    float at(float x, float y) const;
    // Octaves of doubling frequency and falling amplitude (gain), normalised to 0..1.
    float fractal(float x, float y, int octaves, float gain = 0.5f) const;

private:
    float lattice(int32_t x, int32_t y, int32_t period, uint32_t seed) const;
    float octave(float x, float y, int32_t period, uint32_t seed) const;
    uint32_t seed_;
    int period_;
};

// Fills the rectangle with dark..light chosen by fractal noise at (x / scale, y / scale).
void noiseFill(Canvas& canvas, int x, int y, int w, int h, Rgba dark, Rgba light, const ValueNoise& noise,
               float scale, int octaves);
// Brightens or darkens each pixel at random by up to amount (0..1); alpha kept.
void addGrain(Canvas& canvas, int x, int y, int w, int h, float amount, uint32_t seed);

} // namespace tg
