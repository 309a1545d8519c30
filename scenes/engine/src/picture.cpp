/*
 * Keeps a scene picture's header, pixels, position and cell grid together, and loads, draws,
 * hit-tests, converts and saves them. Stored bytes sit in bytes_; LoadImage unpacks them into
 * image_ where needed and points desc_ at a checked header. Methods that need pixels load them on
 * demand, and drawing may drop the unpacked copy again. Conversions build a new descriptor from
 * desc_, which takeDescriptor then installs in place of the old image. The grid table is built
 * from width and height, so these must be known first.
 */
#include "playlets/picture.h"

#include <algorithm>

#include "classlib/archive.h"
#include "playlets/imaging.h"
#include "playlets/picture_packing.h"
#include "playlets/scene_object.h"

namespace playlets {

namespace {

const char* entryName(const CString& path) {
    // ReverseFind gives -1 when there is no separator, so slash + 1 is 0 and the whole path is the
    // name. For "a/b.cmp" the slash is at 1 and the name starts at 2.
    const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    return path.c_str() + (slash + 1);
}

// The block of a tool's result, which then no longer frees it.
BlockPtr takeBlock(DescPtr& d, OgPictureHeader& header) {
    header = *d;
    BlockPtr b(const_cast<uint8_t*>(d->pixels));
    d->pixels = nullptr;
    d.reset();
    return b;
}

bool isEightBit(const OgPictureHeader* d) { return d && (d->type == OG_TYPE_RLE || d->type == OG_TYPE_CMP); }

} // namespace

Picture::Picture() = default;

// The descriptor is borrowed: ownDesc_ stays empty, so it and its pixels must outlive this
// picture. kRaw keeps ReleaseAfterDraw from dropping a pointer that could not be rebuilt.
Picture::Picture(const OgPictureHeader* descriptor) {
    desc_ = descriptor;
    flags_ |= kRaw;
    if (desc_) {
        width = desc_->width;
        height = desc_->height;
    }
}

Picture::Picture(DescPtr descriptor) { takeDescriptor(std::move(descriptor)); }

// Without an open pack, descOnly has no effect and the whole image is loaded.
Picture::Picture(const char* name, bool descOnly) {
    name_ = CString(name);
    if (descOnly && CurrentPack) {
        flags_ |= kRaw;
        readDescriptorOnly();
    } else {
        LoadImage();
    }
    if (desc_) {
        width = desc_->width;
        height = desc_->height;
    }
}

Picture::Picture(CArchive& ar, bool descOnly) { readArchive(ar, descOnly); }

Picture::~Picture() = default;

// Callers must finish reading desc_ before this call, because the old image is released first. A
// null descriptor therefore leaves the picture without an image.
void Picture::takeDescriptor(DescPtr d) {
    ReleaseImage();
    if (!d) return;
    OgPictureHeader h;
    BlockPtr block = takeBlock(d, h);
    // The size has to be read before the block is moved away.
    const uint32_t n = uint32_t(ogBlockSize(block.get()));
    Adopt(std::move(block), n);
    h.pixels = bytes_.get();
    ownDesc_ = std::make_unique<OgPictureHeader>(h);
    desc_ = ownDesc_.get();
    width = h.width;
    height = h.height;
}

bool Picture::readDescriptorOnly() {
    OgPictureHeader h;
    const int entry = CurrentPack ? ogFindEntry(CurrentPack, entryName(name_)) : -1;
    if (entry < 0 || !ogReadDesc(CurrentPack, entry | OG_DESC_IN_PACK, &h)) return false;
    ownDesc_ = std::make_unique<OgPictureHeader>(h);
    desc_ = ownDesc_.get();
    return true;
}

// Reads the fields in the order Save writes them. Projects below version 2 carry no size, so the
// image itself is loaded to learn it. The grid comes last because SetAOIds needs width and height.
void Picture::readArchive(CArchive& ar, bool descOnly) {
    name_ = ar.ReadShortString();
    x = ar.ReadI32();
    y = ar.ReadI32();
    id = ar.ReadU16();
    if (ProjectVersion >= 2) {
        width = ar.ReadI32();
        height = ar.ReadI32();
    }
    const CString gridName = ar.ReadShortString();
    if (ar.Failed()) return;
    if (descOnly) {
        flags_ |= kRaw;
        readDescriptorOnly();
    }
    if (ProjectVersion < 2) {
        LoadImage();
        if (desc_) {
            width = desc_->width;
            height = desc_->height;
        }
    }
    grid.SetName(gridName);
    if (!gridName.IsEmpty()) {
        grid.PresetRaw();
        grid.Load();
        SetAOIds();
    }
}

void Picture::Save(CArchive& ar) {
    ar.WriteShortString(name_);
    ar.WriteI32(x);
    ar.WriteI32(y);
    ar.WriteU16(id);
    ar.WriteI32(width);
    ar.WriteI32(height);
    ar.WriteShortString(grid.Name());
    // Only data that came from disk is written out as a file.
    if (FromDisk() && bytes_ && !name_.IsEmpty()) WriteDataFile(name_.c_str(), bytes_.get(), size_);
    if (grid.FromDisk() && grid.Bytes() && !grid.Name().IsEmpty())
        WriteDataFile(grid.Name().c_str(), grid.Bytes(), grid.Size());
}

void Picture::LoadImage() {
    if (HasImage()) return;
    DataFile::Load();
    if (!bytes_) return;
    const uint8_t* block = bytes_.get();
    // Bytes from disk or marked raw are used as they are; others are packed and get unpacked into
    // image_.
    if (!FromDisk() && !IsRaw()) {
        size_t n = 0;
        image_.reset(ogUnpack(bytes_.get(), &n));
        block = image_.get();
    }
    OgPictureHeader h;
    // The header's claims are checked against the block before desc_ is set, so a damaged file
    // leaves no descriptor behind.
    if (!block || !ogGetDesc(block, &h) || !ogCheckDesc(&h, ogAvailableBytes(block))) {
        image_.reset();
        ShowMessage("Can't open file", name_.c_str());
        return;
    }
    ownDesc_ = std::make_unique<OgPictureHeader>(h);
    desc_ = ownDesc_.get();
}

// bytes_ is left alone, so LoadImage can build the image from it again.
void Picture::ReleaseImage() {
    desc_ = nullptr;
    ownDesc_.reset();
    image_.reset();
}

void Picture::ReleaseAfterDraw() {
    // Only stored bytes can be unpacked again; anything else would be lost.
    if (!FromDisk() && !keep_ && !IsRaw() && bytes_) ReleaseImage();
}

// Only the pointer is shared: the other picture must keep its image for as long as this one uses
// it. Width and height are not taken over.
void Picture::BorrowImage(const Picture& other) {
    ReleaseImage();
    Release();
    desc_ = other.desc_;
    flags_ |= kRaw;
}

CPoint Picture::GetSize() {
    if (!HasImage()) LoadImage();
    if (desc_ && desc_->type != OG_TYPE_565) {
        width = desc_->width;
        height = desc_->height;
    }
    return CPoint{width, height};
}

void Picture::Draw(int dx, int dy, int mode, int angle) {
    // -1 stands for the picture's own coordinate. The 64-bit sums below cannot overflow near the
    // int32 limits.
    const int64_t px = dx == -1 ? x : dx, py = dy == -1 ? y : dy;
    const CRect& v = ViewportRect;
    // Outside the view: nothing to load or draw. A picture starting at the right or bottom edge
    // counts as outside.
    if (px >= v.right || py >= v.bottom || px + width <= v.left || py + height <= v.top) return;
    if (!HasImage()) LoadImage();
    if (!HasImage()) return;
    if (desc_->type != OG_TYPE_565) SetQIBPalette(owner ? owner->GetPalette() : nullptr);
    const int ix = int(px), iy = int(py);
    if (mode == 1) {
        DescPtr flipped = FlipVertical(desc_);
        // The mirrored copy starts 30 pixels below the picture: at py 100 with height 40 it is
        // drawn at 170.
        if (flipped) DrawPictureEffect(flipped.get(), 1, ix, int(py + desc_->height + 30));
        return;
    }
    if (mode == 2) {
        // Half-transparent at the level set here, through the first effect table.
        OgSurface* s = TargetSurface();
        if (s) {
            ogSetBlend(s, 0.35f);
            ogSetEffect(s, 1.0f, 1000.0f);
            // The copy takes the position relative to the view, leaving desc_ unchanged. It still
            // points at the same pixels, so the image may be released only after the draw.
            OgPictureHeader c = *desc_;
            c.x = int32_t(px - v.left);
            c.y = int32_t(py - v.top);
            ogDrawDescEffect2(s, &c);
            ReleaseAfterDraw();
            // The blend level is surface state and would otherwise carry over into later drawing.
            ogSetBlend(s, 0.0f);
            ogSetEffect(s, 1.0f, 1000.0f);
        }
        return;
    }
    if (angle != 0) {
        DrawPictureRotated(desc_, angle, ix, iy);
    } else {
        const float scale = owner ? owner->GetScale() : 1.0f;
        if (scale == 1.0f)
            DrawPictureAt(desc_, ix, iy);
        else
            DrawPictureScaled(desc_, ix, iy, scale);
    }
    ReleaseAfterDraw();
}

bool Picture::SetAOIds() {
    grid.Unpacked();
    return grid.BuildTable(width, height);
}

// Right and bottom edges are exclusive: x 10 with width 5 covers 10 to 14.
bool Picture::Contains(int32_t px, int32_t py) const {
    return px >= x && py >= y && int64_t(px) < int64_t(x) + width && int64_t(py) < int64_t(y) + height;
}

bool Picture::HitTest(int32_t px, int32_t py) {
    if (!Contains(px, py)) return false;
    if (!HasImage()) LoadImage();
    if (!HasImage()) return false;
    const int rx = px - x, ry = py - y;
    if (desc_->type == OG_TYPE_565) {
        // The stored width and height can exceed the descriptor's, and GetPixel565 answers 0 out
        // there, which is no real pixel.
        if (rx >= desc_->width || ry >= desc_->height) return false;
        return !((desc_->flags & OG_FLAG_KEY565) && GetPixel565(desc_, rx, ry) == OG_KEY565);
    }
    // The colours are the owner's: its palette decides which index is the white of the picture.
    uint8_t* saved = PaletteTable;
    PaletteFile* pal = owner ? owner->GetPalette() : nullptr;
    // GetPictureIndex finds its transparent index through the global PaletteTable, so the owner's
    // table is swapped in for both lookups and must be put back before returning.
    if (uint8_t* table = pal ? pal->ColourTable() : nullptr) PaletteTable = table;
    const int index = GetPictureIndex(desc_, rx, ry);
    const int white = NearestPaletteIndex(255, 255, 255);
    PaletteTable = saved;
    // Decode stores the transparent index in the low byte of flags, so such pixels miss even if
    // the palette has changed since.
    return index != white && index != int(desc_->flags & 0xFF);
}

bool Picture::Collides(Picture& other) {
    if (!HasImage()) LoadImage();
    if (!other.HasImage()) other.LoadImage();
    return PicturesOverlap(desc_, other.desc_, x, y, other.x, other.y) != 0;
}

void Picture::SetPacking(bool rle) {
    if (!HasImage()) LoadImage();
    if (!isEightBit(desc_)) {
        ShowMessage("Picture packing", "Not RLE/CMP format");
        return;
    }
    if ((desc_->type == OG_TYPE_RLE) == rle) return;
    DescPtr converted = rle ? Encode(desc_) : Decode(desc_);
    // If the conversion fails, the picture keeps its old packing.
    if (converted) takeDescriptor(std::move(converted));
}

int Picture::IsRle() {
    if (!HasImage()) LoadImage();
    if (desc_ && desc_->type == OG_TYPE_CMP) return 0;
    if (!isEightBit(desc_)) ShowMessage("Picture packing", "Not RLE/CMP format");
    return 1;
}

void Picture::Reset(const char* name, int32_t px, int32_t py) {
    name_ = CString(name);
    ReleaseImage();
    Release();
    // A leftover kRaw would make LoadImage skip unpacking, so the flags are cleared before it
    // runs.
    flags_ = 0;
    LoadImage();
    x = px;
    y = py;
    if (desc_) {
        width = desc_->width;
        height = desc_->height;
    }
}

std::string Picture::CutToFile(const char* base) {
    if (!HasImage()) LoadImage();
    if (!HasImage() || !base) return std::string();
    const int slash = std::max(name_.ReverseFind('\\'), name_.ReverseFind('/'));
    // Keeps the folder of name_: "pics/a.cmp" with base "b" gives "pics/b.dib".
    const std::string path = name_.Left(size_t(slash + 1)).Str() + base + ".dib";
    const uint32_t type = desc_->type == OG_TYPE_565 ? OG_TYPE_565 : OG_TYPE_CMP;
    return CutPicture(desc_, 0, 0, desc_->width, desc_->height, path.c_str(), false, type);
}

void Picture::FillRect(int32_t rx, int32_t ry, int32_t w, int32_t h) {
    if (!HasImage()) LoadImage();
    // The width goes before the position and the height after it.
    if (HasImage()) SetPictureRect(desc_, w, rx, ry, h, 13);
}

void Picture::CopyRectFrom(Picture& from, int32_t rx, int32_t ry, int32_t w, int32_t h, int32_t fromX,
                           int32_t fromY) {
    if (!HasImage()) LoadImage();
    if (!from.HasImage()) from.LoadImage();
    if (HasImage() && from.HasImage()) CopyPictureRect(desc_, w, rx, ry, h, from.desc_, fromX, fromY);
}

bool Picture::MakeAoGrid() {
    if (!grid.MakeEmpty(width, height)) return false;
    grid.SetName(AoGrid::GridName(name_));
    return true;
}

void Picture::SetAoCell(int32_t px, int32_t py, uint16_t aoId) {
    // Division truncates towards zero, so without this check -5 with cell size 16 would land in
    // column 0.
    if (grid.CellSize() <= 0 || px < 0 || py < 0) return;
    if (grid.SetCell(px / grid.CellSize(), py / grid.CellSize(), aoId)) MarkProjectChanged();
}

void Picture::FillAoRect(int32_t rx, int32_t ry, int32_t w, int32_t h, uint16_t aoId) {
    const int32_t c = grid.CellSize();
    if (c <= 0 || w <= 0 || h <= 0 || !grid.HasTable()) return;
    const int64_t i0 = std::max<int64_t>(rx / c, 0), j0 = std::max<int64_t>(ry / c, 0);
    // The last cell is inclusive: with cell size 16, rx 10 and w 30 reach pixel 39, so columns 0
    // to 2 are filled.
    const int64_t i1 = std::min<int64_t>((int64_t(rx) + w - 1) / c, grid.Columns() - 1);
    const int64_t j1 = std::min<int64_t>((int64_t(ry) + h - 1) / c, grid.Rows() - 1);
    for (int64_t i = i0; i <= i1; ++i)
        for (int64_t j = j0; j <= j1; ++j) grid.SetCell(int32_t(i), int32_t(j), aoId);
    MarkProjectChanged();
}

void Picture::FlipInPlace() {
    if (!HasImage()) LoadImage();
    if (!HasImage()) return;
    DescPtr flipped = FlipVertical(desc_);
    if (flipped) takeDescriptor(std::move(flipped));
}

// Writes the same fields in the same order as Picture::Save, but no data files.
void TilePicture::Save(CArchive& ar) {
    ar.WriteShortString(name_);
    ar.WriteI32(x);
    ar.WriteI32(y);
    ar.WriteU16(id);
    ar.WriteI32(width);
    ar.WriteI32(height);
    ar.WriteShortString(grid.Name());
}

// Mode and angle are ignored, and the image stays loaded after drawing.
void TilePicture::Draw(int dx, int dy, int, int) {
    if (!HasImage()) LoadImage();
    if (HasImage()) DrawPictureAt(desc_, dx == -1 ? x : dx, dy == -1 ? y : dy);
}

} // namespace playlets
