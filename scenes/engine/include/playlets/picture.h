// Picture: the data file of one QIB picture with its scene position, identifier, stored size and
// object-identifier grid; TilePicture: the kind the background tiles are.
//
// The bytes the data file holds and the decoded image are kept apart: a picture whose bytes are a
// pack's stored form is unpacked into an image of its own for drawing and that image is released
// after the draw, while the stored bytes stay, so the next draw unpacks valid bytes again.
#pragma once
#include <cstdint>

#include "classlib/geometry.h"
#include "playlets/data_file.h"

namespace playlets {

class DrawAttributes;

class Picture : public DataFile {
public:
    Picture();
    // Uses the caller's descriptor, which stays the caller's.
    explicit Picture(const OgPictureHeader* descriptor);
    // Takes a descriptor and its block.
    explicit Picture(DescPtr descriptor);
    // With descOnly and a pack current, only the descriptor is read from the pack; otherwise
    // the picture is loaded at once.
    Picture(const char* name, bool descOnly);
    // The archive form: name, x, y, identifier, width and height (project version 2 on), the
    // grid's name. Nothing is loaded unless descOnly (descriptor only) or the version is below 2.
    Picture(CArchive& ar, bool descOnly);
    ~Picture() override;

    virtual void Save(CArchive& ar);
    // x or y -1 means the picture's own coordinate. Mode 0 plain (turned by a non-zero angle,
    // scaled by the owner's scale), 1 a reflection below it, 2 half-transparent.
    virtual void Draw(int x, int y, int mode, int angle);
    // Loads the bytes and makes the descriptor when there is none with pixels.
    virtual void LoadImage();
    // The size, loading the descriptor; 8-bit pictures take the descriptor's size as their own.
    virtual CPoint GetSize();

    const OgPictureHeader* Descriptor() const { return desc_; }
    bool HasImage() const { return desc_ && desc_->pixels; }
    // Frees the decoded image and the descriptor (the stored bytes stay).
    void ReleaseImage();
    // The release after a draw: a picture read from a pack in its stored form lets its image go.
    void ReleaseAfterDraw();
    // Shows the other picture's image (which must outlive this one) and holds no bytes of its own.
    void BorrowImage(const Picture& other);

    int32_t x = 0, y = 0;
    uint16_t id = 0;
    int32_t width = 0, height = 0;
    DrawAttributes* owner = nullptr;
    AoGrid grid;

    // Builds the grid's column table from its bytes; false without them.
    bool SetAOIds();
    uint16_t GetAoId(int32_t px, int32_t py) const { return grid.AtPixel(px, py); }
    uint16_t GetAoIdAtCell(int32_t i, int32_t j) const { return grid.AtCell(i, j); }
    bool Contains(int32_t px, int32_t py) const;
    // Whether the scene point hits an opaque pixel of the picture at its own position.
    bool HitTest(int32_t px, int32_t py);
    bool Collides(Picture& other);
    // Converts an 8-bit picture to RLE or raw; the converted pixels become the picture's bytes.
    void SetPacking(bool rle);
    int IsRle();
    void Reset(const char* name, int32_t px, int32_t py);

    // ---- The data tools' editing (rectangles are x, y, width, height in picture pixels) ----
    // The whole picture as the raw file "<folder of the name><base>.dib"; the path or "".
    std::string CutToFile(const char* base);
    // Colour index 13 over the rectangle of a raw 8-bit picture.
    void FillRect(int32_t rx, int32_t ry, int32_t w, int32_t h);
    void CopyRectFrom(Picture& from, int32_t rx, int32_t ry, int32_t w, int32_t h, int32_t fromX, int32_t fromY);
    // A zeroed grid for the stored size, named after the picture.
    bool MakeAoGrid();
    // The cell under the pixel, or the cells of the rectangle (clamped to the grid).
    void SetAoCell(int32_t px, int32_t py, uint16_t aoId);
    void FillAoRect(int32_t rx, int32_t ry, int32_t w, int32_t h, uint16_t aoId);
    // Replaces the image by its upside-down copy.
    void FlipInPlace();

protected:
    // A picture made from a descriptor and its block: the block becomes the picture's bytes.
    void takeDescriptor(DescPtr d);
    void readArchive(CArchive& ar, bool descOnly);
    bool readDescriptorOnly();

    const OgPictureHeader* desc_ = nullptr; // ownDesc_, or the caller's descriptor
    std::unique_ptr<OgPictureHeader> ownDesc_;
    BlockPtr image_; // the unpacked image of stored bytes
};

class TilePicture : public Picture {
public:
    TilePicture() = default;
    explicit TilePicture(DescPtr d) : Picture(std::move(d)) {}
    TilePicture(const char* name, bool descOnly) : Picture(name, descOnly) {}
    TilePicture(CArchive& ar, bool descOnly) : Picture(ar, descOnly) {}
    // The same fields, without writing the tile's bytes to a file.
    void Save(CArchive& ar) override;
    // Drawn with its own coordinate for -1, and never released.
    void Draw(int x, int y, int mode, int angle) override;
    CPoint GetStoredSize() const { return CPoint{width, height}; }
};

} // namespace playlets
