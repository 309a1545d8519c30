// Reader of .cur files (an icon directory of type 2 whose entries carry hot spots) and of .ico
// files (type 1, hot spot 0), each image a BMP without its file header (1, 4, 8, 24 or 32 bits)
// followed by its AND mask.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sys::cur {

struct Image {
    int width = 0, height = 0, hotX = 0, hotY = 0;
    std::vector<uint32_t> argb; // 0xAARRGGBB, rows top down
};

// False for anything that is not a readable cursor, or with icon set a readable icon (PNG images
// included); never reads past size.
bool decode(const uint8_t* data, size_t size, Image& out, bool icon = false);

} // namespace sys::cur
