// Reading and writing data files, the draw target, the palette and the drawing entries.
#include "playlets/imaging.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "classlib/byte_string.h"
#include "classlib/file.h"
#include "playlets/data_file.h"
#include "playlets/picture_packing.h"
#include "sys/files.h"
#include "sys/window.h"

namespace playlets {

CRect ViewportRect{0, 0, 1023, 767};
CGsys* DrawTarget = nullptr;
uint8_t* PaletteTable = nullptr;
OgPack* CurrentPack = nullptr;

namespace {

// The name of a pack entry: the text after the last backslash (or slash).
const char* entryName(const char* path) {
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/') name = p + 1;
    return name;
}

// A copy of the descriptor moved by the viewport.
OgPictureHeader placed(const OgPictureHeader* d, int x, int y) {
    // Only the copy is moved, so the caller's descriptor keeps its place: x 100 with a viewport
    // left of 40 gives 60.
    OgPictureHeader c = *d;
    c.x = int32_t(int64_t(x) - ViewportRect.left);
    c.y = int32_t(int64_t(y) - ViewportRect.top);
    return c;
}

bool empty(const OgPictureHeader* d) { return !d || d->width == 0 || d->height == 0; }

} // namespace

// While CurrentPack is set, files come from it alone, with no fallback to the disk. A packed value
// of 1 means the block is still compressed and must be unpacked, as ReadPlainDataFile does.
// Failures show a message and return null with size 0.
BlockPtr ReadDataFile(const char* path, uint32_t& size, int& packed) {
    size = 0;
    packed = 0;
    if (!path) return nullptr;
    if (CurrentPack) {
        const int id = ogFindEntry(CurrentPack, entryName(path));
        uint32_t info[3];
        if (id < 0 || !ogEntryInfo(CurrentPack, id, info)) {
            ShowMessage("Can't read file from library", path);
            return nullptr;
        }
        BlockPtr bytes;
        if (ogIsPacked(CurrentPack, id)) {
            bytes.reset(ogLoadPacked(CurrentPack, id));
            packed = 1;
        } else {
            // The entry's bytes whatever they are (a scene archive is no picture).
            uint8_t* data = nullptr;
            size_t n = 0;
            if (ogReadEntry(CurrentPack, id, &data, &n)) bytes.reset(data);
        }
        if (!bytes) {
            packed = 0;
            ShowMessage("Can't read file from library", path);
            return nullptr;
        }
        size = info[0];
        return bytes;
    }
    CFile f;
    if (!f.Open(ResolveDataPath(path).c_str(), CFile::modeRead | CFile::typeBinary)) {
        ShowMessage("function ReadFile", CString::Format("Can't read %s", path).c_str());
        return nullptr;
    }
    const uint64_t length = f.GetLength();
    // The limit keeps the length within the 32-bit size, which then receives the bytes actually
    // read, possibly fewer.
    BlockPtr bytes(length < UINT32_MAX ? ogAlloc(size_t(length)) : nullptr);
    if (!bytes) {
        ShowMessage("Not enough memory", "function ReadFile");
        return nullptr;
    }
    size = uint32_t(f.Read(bytes.get(), size_t(length)));
    return bytes;
}

// Makes the same pack lookup as ReadDataFile but shows no message: the result is the entry's
// number, or -1 with size 0. A null pack means CurrentPack.
int GetEntrySize(const char* name, uint32_t& size, OgPack* pack) {
    size = 0;
    if (!pack) pack = CurrentPack;
    if (!name || !pack) return -1;
    const int id = ogFindEntry(pack, entryName(name));
    uint32_t info[3];
    if (id < 0 || !ogEntryInfo(pack, id, info)) return -1;
    size = info[0];
    return id;
}

bool WriteDataFile(const char* path, const void* bytes, size_t size) {
    if (!path) return false;
    return sys::writeWholeFile(ResolveDataPath(path), bytes, size);
}

// Taking the block by value is what frees it, as the parameter is destroyed when the call ends.
void FreeDataBlock(BlockPtr) {}

void SetDrawTarget(CGsys* target) { DrawTarget = target; }

OgSurface* TargetSurface() { return DrawTarget ? DrawTarget->surface : nullptr; }

// PaletteTable borrows the palette's table here, so the palette must outlive that use.
void SetQIBPalette(PaletteFile* palette) {
    if (!palette) return;
    uint8_t* table = palette->ColourTable();
    const OgPalette* p565 = table ? palette->Table565() : nullptr;
    if (!table || !p565) {
        ShowMessage("SetQIBPalette", "Can't set NULL palette");
        return;
    }
    // Tested before PaletteTable changes, because afterwards PaletteTableIsOwn would answer false
    // and the fades' table would stay allocated.
    if (PaletteTableIsOwn() && PaletteTable != table) FreeOwnPaletteTable();
    PaletteTable = table;
    ogSelectPalette(p565);
}

// Returns 1 whether or not anything was drawn, so the result says nothing about failure.
int DrawPictureAt(const OgPictureHeader* d, int x, int y) {
    OgSurface* s = TargetSurface();
    if (!s || !d) return 1;
    const OgPictureHeader c = placed(d, x, y);
    ogDrawDesc(s, &c);
    return 1;
}

int DrawPictureAtOrZero(const OgPictureHeader* d, int x, int y) {
    return DrawPictureAt(d, x == -1 ? 0 : x, y == -1 ? 0 : y);
}

int DrawPictureScaled(const OgPictureHeader* d, int x, int y, float factor) {
    OgSurface* s = TargetSurface();
    // NaN would slip through the range tests below, since comparisons with it are false; hence the
    // finite check.
    if (!s || !d || !std::isfinite(factor)) return 1;
    const OgPictureHeader c = placed(d, x, y);
    // Truncated toward zero, as the sizes of scaled pictures have always been.
    const double w = std::trunc(double(d->width) * double(factor)), h = std::trunc(double(d->height) * double(factor));
    // A width of 101 at factor 0.5 becomes 50. Results under one pixel or over a million are not
    // drawn, which also keeps the conversion to int in range.
    if (w < 1 || h < 1 || w > 1e6 || h > 1e6) return 1;
    ogDrawDescScaled(s, &c, int(std::lrint(w)), int(std::lrint(h)));
    return 1;
}

int DrawPictureDesc(const OgPictureHeader* d, int x, int y) {
    OgSurface* s = TargetSurface();
    if (!s || empty(d)) return 1;
    // This type is encoded into a temporary first; if Encode gives null, nothing is drawn.
    if (d->type == OG_TYPE_CMP) {
        DescPtr rle = Encode(d);
        if (rle) DrawPictureAt(rle.get(), x, y);
        return 1;
    }
    return DrawPictureAt(d, x, y);
}

int DrawPictureEffect(const OgPictureHeader* d, int mode, int x, int y) {
    OgSurface* s = TargetSurface();
    if (!s || empty(d)) return 1;
    const OgPictureHeader c = placed(d, x, y);
    // The blend is set on the surface, so it goes back to 0 afterwards or later drawing could
    // inherit it. Modes other than 1 and 2 draw nothing.
    ogSetBlend(s, 0.15f);
    if (mode == 1) ogDrawDescEffect1(s, &c);
    if (mode == 2) ogDrawDescEffect2(s, &c);
    ogSetBlend(s, 0.0f);
    return 1;
}

void DrawPictureRotated(const OgPictureHeader* d, int angle, int x, int y) {
    OgSurface* s = TargetSurface();
    if (!s || empty(d)) return;
    DescPtr rle;
    if (d->type == OG_TYPE_CMP) {
        // rle has to live until the drawing is done, since d now points at what it owns.
        rle = Encode(d);
        d = rle.get();
    }
    DescPtr square = MakeRotationSquare(d);
    if (!square) return;
    const float a = float(angle) * 0.017453294f;
    const float sinCos[2] = {std::sin(a), std::cos(a)};
    // The picture sits in the middle of a 256-pixel square, so the square starts further left and
    // up: x 300, width 100 and viewport left 0 give 300 - 78 = 222.
    const int64_t sx = int64_t(x) - (256 - d->width) / 2 - ViewportRect.left;
    const int64_t sy = int64_t(y) - (256 - d->height) / 2 - ViewportRect.top;
    ogDrawRotated(s, square->pixels, 0, int(sx), int(sy), sinCos, 256, 256);
}

int PictureWidth(const OgPictureHeader* d) { return d ? d->width : 0; }

int PictureHeight(const OgPictureHeader* d) { return d ? d->height : 0; }

// Needs an exact match, and 0 can mean either entry 0 or no match. Table entries are stored blue,
// green, red.
int FindPaletteIndex(int red, int green, int blue) {
    if (!PaletteTable) return 0;
    for (int i = 0; i < 256; ++i) {
        const uint8_t* e = PaletteTable + 4 * i;
        if (e[2] == red && e[1] == green && e[0] == blue) return i;
    }
    return 0;
}

int ColourDistance(int index, int red, int green, int blue) {
    // 765 is 3 * 255, the greatest distance two byte colours can have, so an invalid index never
    // looks nearer than a real entry.
    if (!PaletteTable || index < 0 || index > 255) return 765;
    const uint8_t* e = PaletteTable + 4 * index;
    return std::abs(e[2] - red) + std::abs(e[1] - green) + std::abs(e[0] - blue);
}

int NearestPaletteIndex(int red, int green, int blue) {
    if (!PaletteTable) return 0;
    int best = 765, at = 0;
    for (int i = 0; i < 256; ++i) {
        const int d = ColourDistance(i, red, green, blue);
        // The strict comparison keeps the lowest index among equally near entries.
        if (d < best) {
            best = d;
            at = i;
        }
    }
    return at;
}

void CloseScenePack() {
    ogClosePack(CurrentPack);
    CurrentPack = nullptr;
}

BlockPtr ReadPlainDataFile(const char* path, uint32_t& size) {
    int packed = 0;
    BlockPtr bytes = ReadDataFile(path, size, packed);
    if (bytes && packed) {
        size_t n = 0;
        // ogUnpack runs before reset frees the packed block, so its source is still there. size
        // then changes from the directory's figure to the unpacked length.
        bytes.reset(ogUnpack(bytes.get(), &n));
        size = uint32_t(n);
    }
    return bytes;
}

DescPtr LoadDescriptor(const char* path) {
    uint32_t size = 0;
    return DescOfBlock(ReadPlainDataFile(path, size));
}

void DrawMaskedBitmap(sys::Dc* dc, const uint32_t* rgb, int width, int height, int x, int y, uint32_t transparent) {
    // The product is taken in 64 bits and capped at 2^26 pixels, so 8192 by 8192 is the largest
    // square accepted.
    if (!dc || !rgb || width <= 0 || height <= 0 || int64_t(width) * height > (int64_t(1) << 26)) return;
    std::vector<uint8_t> mask(size_t(width) * size_t(height));
    // The top byte is ignored, so a pixel that differs from transparent only there is masked out
    // too.
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = (rgb[i] & 0xFFFFFF) == (transparent & 0xFFFFFF) ? 1 : 0;
    sys::dcMaskedCopy(dc, x, y, rgb, width, height, mask.data());
}

} // namespace playlets
