// Internal state of the graphics library shared by its source files, and the few internal entry
// points that tests and fuzz targets use (they link the static library).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "dirty_region.h"
#include "og/formats.h"
#include "og/ograf.h"
#include "sys/files.h"

namespace og {

inline constexpr int kWidth = 1024;
inline constexpr int kHeight = 768;
inline constexpr IRect kScreen{0, 0, kWidth - 1, kHeight - 1};
// Largest picture side and area a header may claim.
inline constexpr int64_t kMaxSide = 1 << 15;
inline constexpr int64_t kMaxArea = int64_t(1) << 28;

IRect intersect(const IRect& a, const IRect& b);

// ---- Blocks, fonts and packs that the library handed out ----
// A live block by its first byte; 0 when p is not one.
size_t blockSize(const void* p);
// Bytes held by all live blocks.
size_t liveBlockBytes();
// The bytes from p to the end of the open pack mapping, or to the header of the live block, that
// holds p; 0 when none does.
size_t bytesAvailableAt(const void* p);
void registerMapping(const OgPack* pack, const uint8_t* data, size_t size);
void unregisterMapping(const OgPack* pack);
void registerFont(OgFont* font);
bool isFont(const OgFont* font);
// Frees the font when it is one of ours; false otherwise.
bool freeFont(const void* font);

// ---- Pictures ----
// What a drawer needs of a picture: its header checked against the bytes behind its pixels.
struct PictureView {
    int x = 0, y = 0, width = 0, height = 0;
    uint32_t type = 0, flags = 0;
    const uint8_t* data = nullptr;
    size_t bytes = 0; // data size, checked to lie inside the available bytes
};
// Checks a disk-layout header against the bytes available for its pixel data.
bool checkHeader(const ogfmt::DiskHeader& h, size_t availableBytes);
// A whole picture block image (pixels, then the 32-byte header): true when it is a picture.
bool checkPictureBytes(const uint8_t* bytes, size_t size);
void drawPicture(OgSurface* s, const PictureView& v);
// A picture's pixels in 5-6-5 through the palette, rows top first, with the mask of the pixels it
// sets (RLE as it is drawn: runs end at the width, skips and keyed pixels are transparent).
struct Sampler {
    int w = 0, h = 0;
    std::vector<uint16_t> colour;
    std::vector<uint8_t> opaque;
};
// Larger pictures are not decoded (a scaled or rotated draw of them would be no sprite).
inline constexpr int64_t kMaxSampledArea = int64_t(1) << 24;
// False for a picture without pixels or one larger than that.
bool sample(const PictureView& v, const uint16_t* palette, Sampler& out);
int pictureIndexAt(const PictureView& v, int x, int y);

// ---- Palette ----
// The selected palette, and the count of selections that changed it when generation is given.
const uint16_t* selectedPalette(uint64_t* generation = nullptr);

// ---- Packs ----
// A pack read from bytes in memory (the bytes are copied), as the fuzz targets use it.
OgPack* openPackFromMemory(const uint8_t* data, size_t size);
// A font from the bytes of an .eft entry; null when they do not make one.
OgFont* parseFont(const uint8_t* data, size_t size);

// ---- Presentation, as tests check it ----
struct PresentRecord {
    int presents = 0;             // presents that uploaded something
    std::vector<IRect> lastRects; // what the last such present uploaded
};
const PresentRecord& presentRecord(const OgSurface* s);
// Whether the surface has drawing that the next present will upload.
bool hasDirty(const OgSurface* s);

} // namespace og

// ---- The library's objects ----

struct OgSurface {
    struct FreeAligned {
        void operator()(uint16_t* p) const;
    };
    sys::Window* window = nullptr;
    std::unique_ptr<uint16_t[], FreeAligned> pixels;
    og::IRect clip = og::kScreen;
    std::vector<og::IRect> clipStack;
    bool alphaOn = false;
    uint32_t alphaLevel = 255;
    int bracketDepth = 0;
    // The scenes library's blended and effect draws (ogSetBlend, ogSetEffect).
    float blend = 0.0f;
    float effectGain = 1.0f;
    og::DirtyRegion dirty;
    og::PresentRecord record;

    uint16_t* row(int y) { return pixels.get() + static_cast<size_t>(y) * og::kWidth; }
    // 255 when drawing is opaque.
    uint32_t level() const { return alphaOn ? alphaLevel : 255; }
};

struct OgPack {
    struct Entry {
        std::string name; // lower case
        uint8_t flags = 0;
        uint32_t offset = 0, stored = 0, unpacked = 0;
    };
    sys::FileMapping mapping;
    std::vector<uint8_t> memory; // the bytes when the pack was read from memory
    const uint8_t* data = nullptr;
    size_t size = 0;
    std::vector<Entry> entries;
    std::unordered_map<std::string, int> byName;
};

struct OgFont {
    struct Glyph {
        int advance = 0, bearing = 0, top = 0, width = 0, height = 0;
        uint32_t offset = 0; // into coverage
    };
    int lineHeight = 0;
    int ascent = 0;
    int maxAdvance = 0;
    Glyph glyphs[ogfmt::kFontGlyphs];
    std::vector<uint8_t> coverage;
};
