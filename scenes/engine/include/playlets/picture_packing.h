// The scene engine's picture packings and tools. Pictures are QIB blocks of the graphics library
// (pixels, then the 32-byte header) in three packings:
//   CMP (OG_TYPE_CMP): one palette index per pixel, rows bottom-up at a stride of the width
//       rounded up to 4, so pixel (x, y from the top) is at (height - 1 - y) * stride + x;
//   RLE (OG_TYPE_RLE): the CMP rows, bottom first, in RLE8 codes: (n, v) a run, (0, 0) row end,
//       (0, 1) picture end, (0, 2, dx, dy) skip, (0, n >= 3) n literal bytes padded to an even
//       offset;
//   16-bit (OG_TYPE_565): 5-6-5 words, rows bottom-up of width pixels each.
// A tool reads the descriptor it is given (its pixels must lie in a live block or an open pack)
// and hands a new picture back as a DescPtr, or null after a message box. Nothing is read or
// written outside the pictures' bytes, whatever their headers claim.
#pragma once
#include <cstdint>
#include <string>

#include "classlib/geometry.h"
#include "og/ograf.h"
#include "playlets/engine.h"

namespace playlets {

// The first entry of PaletteTable whose red, green and blue are 255; 0 without one or a table.
int TransparentIndex();

// RLE to CMP: rows up to the height rounded up to 4, the transparent index in the flags.
DescPtr Decode(const OgPictureHeader* rle);
// CMP to RLE, without literal groups: transparent pixels become skips, other pixels runs of at
// most 255; flags 0x100000FF.
DescPtr Encode(const OgPictureHeader* cmp);

// Writes the rectangle of the picture (clipped to it on all sides) as a .qib file, RLE-packed
// when asked (8-bit only). type is OG_TYPE_CMP for an 8-bit source (an RLE source is unpacked
// first) and OG_TYPE_565 for a 16-bit one. The path, or "" when nothing was written.
std::string CutPicture(const OgPictureHeader* source, int x, int y, int width, int height, const char* path,
                       bool rle, uint32_t type);
// Cuts the part of the rectangle (whole picture when null) that is not background to the file,
// RLE-packed, and returns where that box begins. Background pixels are overwritten with the
// transparent index, in the given pixels for a CMP picture held in a block.
CPoint TrimPicture(const OgPictureHeader* picture, const CRect* rect, const char* path);
// Fills a rectangle of a CMP picture held in a block with one index.
void SetPictureRect(const OgPictureHeader* cmp, int width, int x, int y, int height, uint8_t index);
// Copies source pixels at (x + sourceX, y + sourceY) into the destination rectangle (both CMP,
// the destination in a block), clipped to both pictures. Returns the source's stride.
int CopyPictureRect(const OgPictureHeader* dest, int width, int x, int y, int height, const OgPictureHeader* source,
                    int sourceX, int sourceY);

// The palette index of a pixel of an RLE or CMP picture (the transparent index where the codes
// set nothing and outside the picture); an RLE picture gives what its Decode holds.
int GetPictureIndex(const OgPictureHeader* picture, int x, int y);
// The 5-6-5 value of a pixel of a 16-bit picture; 0 for other types and outside it.
int GetPixel565(const OgPictureHeader* picture, int x, int y);

// Mirrored left to right, and upside down: CMP and 16-bit pictures row by row, RLE pictures
// code by code.
DescPtr ReverseImage(const OgPictureHeader* picture);
DescPtr FlipVertical(const OgPictureHeader* picture);
DescPtr FlipVerticalRle(const OgPictureHeader* rle);
DescPtr FlipVerticalCmp(const OgPictureHeader* cmp);

// 1 when the two pictures placed at their positions share an opaque pixel. With rectA only that
// part of A (in A's coordinates) takes part.
int PicturesOverlap(const OgPictureHeader* a, const OgPictureHeader* b, int ax, int ay, int bx, int by,
                    const CRect* rectA = nullptr);

// A 256 x 256 CMP square with the RLE picture unpacked into its centre (index 0 transparent);
// null for a picture larger than the square.
DescPtr MakeRotationSquare(const OgPictureHeader* rle);

// A new descriptor for a block that holds a picture (header included); null when it holds none.
DescPtr DescOfBlock(BlockPtr block);

} // namespace playlets
