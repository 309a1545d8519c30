// The 2D graphics library that the game and the scenes library both draw through: one 1024x768
// 16-bit 5-6-5 surface, clipping, lines and fills, pictures in three packings, packs of
// resources, palettes and bitmap fonts. Colours of lines and fills are 0xRRGGBB; text colours are
// 5-6-5. Rectangles are inclusive. A null surface, pack, picture or font makes an operation a
// harmless no-op that returns 0, false or null.
#pragma once
#include <cstddef>
#include <cstdint>

#define OG_API __attribute__((visibility("default")))

namespace sys {
struct Window;
}

struct OgSurface;
struct OgPack;
struct OgFont;

// A picture is a block: its pixel data followed by a 32-byte header (the .qib layout). OgPicture
// points at the first pixel byte; the header at the block's end carries the position.
using OgPicture = uint8_t;
// A palette is a block of 256 5-6-5 colours (512 bytes).
using OgPalette = uint16_t;

// Packing types of a picture header.
inline constexpr uint32_t OG_TYPE_RLE = 0x52420000; // 8-bit, BMP RLE8 codes, bottom row first
inline constexpr uint32_t OG_TYPE_CMP = 0x43420000; // 8-bit raw, rows padded to 4 bytes, bottom row first
inline constexpr uint32_t OG_TYPE_565 = 0x43420565; // 16-bit 5-6-5 raw, rows of width pixels, bottom row first

// Header flag bits. The low byte holds the transparent index of an 8-bit picture.
inline constexpr uint32_t OG_FLAG_KEYED = 0x01000000;   // 8-bit: pixels equal to the low byte are transparent
inline constexpr uint32_t OG_FLAG_RLESKIP = 0x10000000; // RLE: skips and row ends are transparent
inline constexpr uint32_t OG_FLAG_KEY565 = 0x02000000;  // 16-bit: pixels equal to OG_KEY565 are transparent
inline constexpr uint16_t OG_KEY565 = 0xF81F;           // magenta

// The picture descriptor. On disk and inside a block it is 32 bytes, eight little-endian 32-bit
// fields, the pixels field 0; in memory the pixels field is a real pointer.
struct OgPictureHeader {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    const uint8_t* pixels = nullptr;
    uint32_t type = 0;
    int32_t dataSize = 0;
    uint32_t flags = 0;
};
inline constexpr size_t OG_HEADER_BYTES = 32;

// The text style record: seven words as their callers read them.
struct OgTextStyle {
    int32_t height = 0;       // 1: line height in pixels (the text is drawn from its top)
    int32_t originX = 0;      // 2: left offset of the first glyph's cell
    uint32_t colour = 0;      // 3: 5-6-5 text colour, set by callers before each draw
    OgFont* font = nullptr;   // 4
    int32_t maxWidth = 0;     // 5: the widest glyph's advance
    int32_t shadowColour = 0; // 6: caller's word (shadowed text is drawn by callers)
    int32_t shadowOffset = 1; // 7: caller's word
};

// ---- Display ----
inline constexpr uint32_t OG_CAP_SCREEN = 0x40000;
// (0, null) gives the capability bits; 0x2004 asks for exclusive mode and 0x200C windowed before
// the screen is made; 0x10 ends the display at shut-down.
OG_API uint32_t ogVideoMode(uint32_t flags, sys::Window* window);
OG_API OgSurface* ogCreateScreen(sys::Window* window, int x, int y, int width, int height, int flags);
OG_API void ogDestroyScreen(OgSurface* s);
// Shows what changed since the last present, then returns at the next frame time.
OG_API int ogPresent(OgSurface* s);
// Shows the whole surface again (after the window was uncovered); does not wait.
OG_API int ogRepaint(OgSurface* s, int x1, int y1, int x2, int y2);
OG_API bool ogIsExclusive(OgSurface* s);
// The pixels, for code that reads the surface back (screenshots, tests): 1024x768, pitch 1024.
OG_API uint16_t* ogSurfacePixels(OgSurface* s, int* width, int* height);

// ---- Clipping: the clip is an inclusive rectangle inside the surface ----
OG_API void ogSetClip(OgSurface* s, int x1, int y1, int x2, int y2);
OG_API void ogPushClip(OgSurface* s, int x1, int y1, int x2, int y2); // replaces the clip
OG_API void ogPopClip(OgSurface* s);
OG_API void ogPushClipRows(OgSurface* s, int y1, int y2); // keeps the columns, intersects the rows
OG_API void ogPopClipRows(OgSurface* s);

// ---- Primitives ----
// dash: a 32-bit pattern walked one bit per pixel from bit 31, -1 (all bits) solid.
OG_API void ogLine(OgSurface* s, uint32_t colour, uint32_t dash, int x1, int y1, int x2, int y2);
OG_API void ogFillRect(OgSurface* s, uint32_t colour, int x1, int y1, int x2, int y2);
OG_API void ogPutPixel(OgSurface* s, uint32_t colour, int x, int y);
// Darkens: mode 0 to a half, 1 to a quarter, 2 to three quarters of the colour.
OG_API void ogShadeRect(OgSurface* s, int mode, int x1, int y1, int x2, int y2);
// With on = 1, every following line, fill and picture is blended at level/255; (s, 0, 0) ends it.
OG_API void ogSetAlpha(OgSurface* s, int on, int level);
// Brackets a group of drawing (nested; no visible effect).
OG_API void ogDrawBracket(OgSurface* s, int open);

// ---- Pictures ----
OG_API void ogSetPos(OgPicture* p, int x, int y);
OG_API void ogMovePos(OgPicture* p, int dx, int dy);
OG_API void ogSetPosX(OgPicture* p, int x);
OG_API void ogSetPosY(OgPicture* p, int y);
OG_API int ogGetWidth(const OgPicture* p);
OG_API int ogGetHeight(const OgPicture* p);
// The picture's header with the pixels field pointing at the block. False for a null picture.
OG_API bool ogGetDesc(const OgPicture* p, OgPictureHeader* header);
// Writes the header into the block's last 32 bytes (the pixels field stored as 0).
OG_API bool ogPutDesc(OgPicture* p, const OgPictureHeader* header);
OG_API void ogDrawPicture(OgSurface* s, const OgPicture* p);
OG_API void ogDrawDesc(OgSurface* s, const OgPictureHeader* header);
// The pixel's palette index (8-bit) or 5-6-5 value (16-bit); negative where transparent or outside.
OG_API int ogGetPixel(const OgPicture* p, int x, int y);
// Checks that a header describes pixel data that lies inside the given bytes.
OG_API bool ogCheckDesc(const OgPictureHeader* header, size_t availableBytes);

// ---- Blocks (pictures, palettes, raw entries) and objects ----
// A block of n bytes (zeroed) that ogFree releases; null when memory runs out.
OG_API uint8_t* ogAlloc(size_t n);
OG_API size_t ogBlockSize(const void* block);
// Frees a block, a palette or a font; null and foreign pointers are ignored.
OG_API void ogFree(const void* object);

// ---- Packs ----
OG_API OgPack* ogOpenPack(const char* path, int flags);
OG_API void ogClosePack(OgPack* pack);
OG_API int ogFindEntry(OgPack* pack, const char* name); // -1 when missing (case-insensitive names)
OG_API int ogEntryCount(OgPack* pack);
OG_API OgPicture* ogLoadEntry(OgPack* pack, int id);    // a picture block; null when not a picture
OG_API bool ogIsPacked(OgPack* pack, int id);
// Reads the header of entry (id & 0xFFFFFF). With 0x4000000 in id, an unpacked entry's pixels field
// points into the open pack (valid until it closes); otherwise it is null.
inline constexpr int OG_DESC_IN_PACK = 0x4000000;
OG_API bool ogReadDesc(OgPack* pack, int id, OgPictureHeader* header);
// The entry's bytes (unpacked) in a new block; true when read.
OG_API bool ogReadEntry(OgPack* pack, int id, uint8_t** data, size_t* size);
OG_API OgPalette* ogLoadPalette(OgPack* pack, int id);
// The palette that 8-bit pictures are drawn through until the next selection; null keeps it.
OG_API void ogSelectPalette(const OgPalette* palette);
OG_API OgFont* ogLoadFont(OgPack* pack, const char* name);

// ---- Text (1252) ----
// Fills the style's font, height, origin and widest advance; words 3, 6 and 7 keep the caller's.
OG_API void ogInitTextStyle(OgFont* font, OgTextStyle* style);
// Draws one line with its top-left at (x, y) in the style's colour; returns the width drawn.
OG_API int ogDrawText(OgSurface* s, const OgTextStyle* style, const char* text, int x, int y);
OG_API int ogTextWidth(const OgTextStyle* style, const char* text);

// ---- What the scenes library calls besides ----

// The bytes from p to the end of the pixel data of the live block, or of the open pack, that
// holds p; 0 when nothing of the library's holds it. Lets callers check a header against them.
OG_API size_t ogAvailableBytes(const void* p);
// Bytes held by the library's live blocks.
OG_API size_t ogMemoryInUse();

// Blended and effect drawing. The blend level (0..1, values outside clamped; 0 ends blending) is
// the opacity with which ogDrawBlended and the two effect draws put a picture over what is
// there. Effect 1 (reflections) darkens the picture to half before blending; effect 2 passes
// each channel through the effect table, a gain of gain x scale / 1000 (1.0 and 1000.0 leave the
// colours as they are, which is also the table a surface starts with).
OG_API void ogSetBlend(OgSurface* s, float level);
OG_API void ogSetEffect(OgSurface* s, float gain, float scale);
OG_API void ogDrawBlended(OgSurface* s, const OgPicture* p);
OG_API void ogDrawDescEffect1(OgSurface* s, const OgPictureHeader* header);
OG_API void ogDrawDescEffect2(OgSurface* s, const OgPictureHeader* header);
// The picture stretched (nearest pixel) to width x height with its top-left at its position.
OG_API void ogDrawDescScaled(OgSurface* s, const OgPictureHeader* header, int width, int height);
// The width x height block turned about its centre by the angle whose sine and cosine are
// sinCos[0] and sinCos[1] (clockwise on the screen for a positive sine), its top-left at (x, y).
// flags is reserved (0).
OG_API void ogDrawRotated(OgSurface* s, const OgPicture* p, int flags, int x, int y, const float sinCos[2],
                          int width, int height);
// A copy of the surface as a new 16-bit picture block at 0, 0 (rows bottom-up).
OG_API OgPicture* ogGrabSurface(OgSurface* s);

// Pack entries as stored. Words of ogEntryInfo: the entry's size, its stored size, 1 when packed.
OG_API bool ogEntryInfo(OgPack* pack, int id, uint32_t info[3]);
// The stored bytes of an entry in a new block: for a packed entry its zlib stream, which
// ogUnpack turns into the entry's bytes; for any other the bytes themselves.
OG_API uint8_t* ogLoadPacked(OgPack* pack, int id);
// The inflated bytes of a block that ogLoadPacked gave, in a new block (its size in *size);
// null when the stream is corrupt or would inflate beyond 256 MB.
OG_API uint8_t* ogUnpack(const uint8_t* packed, size_t* size);
// A picture entry placed at (x, y).
OG_API OgPicture* ogLoadEntryEx(OgPack* pack, int id, int x, int y);

// Sets |count| entries of the palette that 8-bit pictures are drawn through, from first on; each
// entry is 4 bytes: blue, green, red and one not read (the order of the scenes' palette files).
// Entries beyond 255 are left out.
OG_API void ogSetPaletteEntries(int first, int count, const uint8_t* entries);
// The same for a device context: there is one display palette, so dc is not read.
OG_API void ogSetDCPalette(void* dc, int first, int count, const uint8_t* entries);

// 0xRRGGBB to 5-6-5 and back.
inline constexpr uint16_t ogRgbTo565(uint32_t rgb) {
    return static_cast<uint16_t>(((rgb >> 8) & 0xF800) | ((rgb >> 5) & 0x07E0) | ((rgb >> 3) & 0x001F));
}
inline constexpr uint32_t og565ToRgb(uint16_t c) {
    uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}
