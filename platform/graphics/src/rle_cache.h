// The prepared form of small RLE pictures: the opaque spans of each row with their pixels already
// in 5-6-5 for the selected palette, so that a picture drawn again (an actor's frames, frame
// after frame) is a few copies per row instead of a walk over its codes.
#pragma once
#include <cstddef>
#include <cstdint>

#include "internal.h"

namespace og {

// Draws the RLE picture v opaque over vis (its place on the surface, clipped) from its prepared
// form: true when it did. False leaves the drawing to the caller: a picture seen for the first
// time, one too big to keep, or while the prepared forms are off.
//
// A prepared form is used only for exactly the codes, size and key it was made from and the
// palette generation it was coloured with; anything else makes it again. The forms are kept up
// to a fixed budget, the least recently drawn going first, and go with the block or pack that
// held their codes.
bool drawPreparedRle(OgSurface* s, const PictureView& v, const IRect& vis, const uint16_t* palette,
                     uint64_t paletteGeneration);

// A freed block, or a closed pack's mapping: the forms made from codes there go.
void forgetPreparedRle(const void* block);
void forgetPreparedRleWithin(const void* start, size_t size);

struct PreparedRleStats {
    size_t entries = 0, bytes = 0;
    uint64_t draws = 0, builds = 0;
};
PreparedRleStats preparedRleStats();
// Tests and benchmarks compare with and without; off also lets every form go.
void setPreparedRleEnabled(bool on);

inline constexpr size_t kPreparedRleBudget = size_t(4) << 20;
inline constexpr int64_t kPreparedRleMaxArea = 256 * 256;

} // namespace og
