/*
 * Keeps named files in memory and builds grids, palettes and file lists on them. A DataFile
 * remembers the pack that was current when it was made; Load reads from that pack by swapping the
 * shared CurrentPack for the time of the call, and Unpacked inflates the result in place. The kRaw
 * flag marks plain bytes, and bytes_ and size_ change together, which the derived types rely on
 * for their bounds checks.
 */
#include "playlets/data_file.h"

#include <cstring>

#include "classlib/archive.h"
#include "classlib/text_file.h"
#include "playlets/imaging.h"
#include "playlets/map_string_to_object.h"

namespace playlets {

DataFile::DataFile() : fromDisk_(CurrentPack ? 0 : 1), pack_(CurrentPack) {}

DataFile::DataFile(CArchive& ar, bool readNow) : DataFile() {
    name_ = ar.ReadShortString();
    if (readNow && !ar.Failed() && !name_.IsEmpty()) Load();
}

DataFile::DataFile(const char* name) : DataFile() {
    name_ = CString(name);
    Load();
}

// The copy is tied to the pack open now, not to the source's pack.
DataFile::DataFile(const DataFile& other)
    : name_(other.name_), keep_(other.keep_), fromDisk_(CurrentPack ? 0 : 1), size_(other.size_), flags_(other.flags_),
      pack_(CurrentPack) {
    bytes_ = CopyBlock(other.bytes_.get(), other.size_);
    if (!bytes_) size_ = 0;
}

DataFile::~DataFile() = default;

void DataFile::Load() {
    if (name_.IsEmpty() || bytes_) return;
    OgPack* previous = CurrentPack;
    CurrentPack = pack_;
    uint32_t size = 0;
    int packed = 0;
    BlockPtr bytes = ReadDataFile(name_.c_str(), size, packed);
    CurrentPack = previous;
    if (!bytes) return;
    // Taken before the flag can change below. A file from a pack that was already marked raw is
    // inflated at once, so the mark stays true for the new bytes.
    const bool wasRaw = IsRaw();
    if (!packed) flags_ |= kRaw;
    if (packed && !FromDisk() && wasRaw) {
        size_t n = 0;
        bytes.reset(ogUnpack(bytes.get(), &n));
        size = uint32_t(n);
        if (!bytes) return;
    }
    bytes_ = std::move(bytes);
    size_ = bytes_ ? size : 0;
}

// Disk files and raw bytes are left as they are, and setting kRaw stops a second inflation. If
// inflating fails, the packed bytes are gone too and the size is 0.
void DataFile::Unpacked() {
    Load();
    if (!bytes_ || FromDisk() || IsRaw()) return;
    size_t n = 0;
    BlockPtr plain(ogUnpack(bytes_.get(), &n));
    bytes_ = std::move(plain);
    size_ = bytes_ ? uint32_t(n) : 0;
    if (bytes_) flags_ |= kRaw;
}

void DataFile::Release() {
    bytes_.reset();
    size_ = 0;
}

// Takes ownership and marks the bytes plain, so Unpacked will not try to inflate them.
void DataFile::Adopt(BlockPtr bytes, uint32_t size) {
    bytes_ = std::move(bytes);
    size_ = bytes_ ? size : 0;
    flags_ |= kRaw;
}

void DataFile::WriteName(CArchive& ar) const { ar.WriteShortString(name_); }

void DataFile::WriteListLine(CStdioFile& list) const { list.WriteString(name_ + CString("\n")); }

void DataFile::AddToSet(CMapStringToObject& set) const {
    // Upper case makes names that differ only in case share one entry.
    CString key = name_;
    key.MakeUpper();
    set[key] = 1;
}

// ---- AoGrid ----

CString AoGrid::GridName(const CString& pictureName) {
    const int dot = pictureName.ReverseFind('.');
    if (dot < 0) return CString();
    std::string s = pictureName.Str();
    // Digits turn into letters from 'a' and letters into 'g': "hero.012" gives "hero.abc" and
    // "hero.bmp" gives "hero.ggg".
    for (size_t i = size_t(dot) + 1; i < s.size(); ++i) s[i] = s[i] < ':' ? char(s[i] + 49) : 'g';
    return CString(std::move(s));
}

bool AoGrid::BuildTable(int32_t width, int32_t height) {
    // Cleared first, so a refused build leaves no columns or rows from an earlier size.
    columns_ = rows_ = 0;
    cell_ = AoCellSize;
    if (!bytes_ || cell_ == 0 || width <= 0 || height <= 0) return false;
    // Rounded up so that a partly covered edge gets a cell: width 100 with cells of 8 gives 13
    // columns.
    columns_ = int32_t((int64_t(width) + cell_ - 1) / cell_);
    rows_ = int32_t((int64_t(height) + cell_ - 1) / cell_);
    return true;
}

bool AoGrid::MakeEmpty(int32_t width, int32_t height) {
    cell_ = AoCellSize;
    if (cell_ == 0 || width <= 0 || height <= 0) return false;
    const int64_t c = (int64_t(width) + cell_ - 1) / cell_, r = (int64_t(height) + cell_ - 1) / cell_;
    if (c * r * 2 > INT32_MAX) return false;
    BlockPtr b(ogAlloc(size_t(c * r * 2)));
    if (!b) return false;
    Adopt(std::move(b), uint32_t(c * r * 2));
    fromDisk_ = 1;
    return BuildTable(width, height);
}

uint16_t AoGrid::AtCell(int32_t i, int32_t j) const {
    if (!HasTable() || i < 0 || j < 0 || i >= columns_ || j >= rows_) return 0;
    // Cells lie column by column, two bytes each, low byte first. With 10 rows, cell 2, 3 is at (2
    // * 10 + 3) * 2 = 46. The size is checked as well, because the block may be shorter than the
    // table implies.
    const uint64_t at = (uint64_t(i) * uint64_t(rows_) + uint64_t(j)) * 2;
    if (at + 2 > size_) return 0;
    return uint16_t(bytes_.get()[at] | bytes_.get()[at + 1] << 8);
}

uint16_t AoGrid::AtPixel(int32_t x, int32_t y) const {
    // Negative pixels are refused before the division, which would round -1 / 8 to 0 and hit the
    // first cell.
    if (!HasTable() || x < 0 || y < 0) return 0;
    return AtCell(x / cell_, y / cell_);
}

bool AoGrid::SetCell(int32_t i, int32_t j, uint16_t id) {
    if (!HasTable() || i < 0 || j < 0 || i >= columns_ || j >= rows_) return false;
    const uint64_t at = (uint64_t(i) * uint64_t(rows_) + uint64_t(j)) * 2;
    if (at + 2 > size_) return false;
    bytes_.get()[at] = uint8_t(id);
    bytes_.get()[at + 1] = uint8_t(id >> 8);
    return true;
}

// ---- PaletteFile ----

PaletteFile::PaletteFile(const char* name) {
    name_ = CString(name);
    Unpacked();
}

uint8_t* PaletteFile::ColourTable() {
    if (!bytes_) Unpacked();
    // 1024 bytes are 256 colours of 4 bytes; a shorter or still packed file gives null.
    return bytes_ && size_ >= 1024 && IsRaw() ? bytes_.get() : nullptr;
}

const OgPalette* PaletteFile::Table565() {
    // Converted on the first request and cached, 256 entries of 2 bytes.
    if (table565_) return reinterpret_cast<const OgPalette*>(table565_.get());
    const uint8_t* entries = ColourTable();
    if (!entries) return nullptr;
    table565_.reset(ogAlloc(512));
    if (!table565_) return nullptr;
    for (int i = 0; i < 256; ++i) {
        const uint16_t c = To565(entries + 4 * i);
        std::memcpy(table565_.get() + 2 * i, &c, 2);
    }
    return reinterpret_cast<const OgPalette*>(table565_.get());
}

// ---- DataFileList ----

bool DataFileList::Read(CArchive& ar) {
    files.clear();
    const uint32_t count = ar.ReadU32();
    if (!ar.Holds(count, 1)) return false;
    for (uint32_t i = 0; i < count && !ar.Failed(); ++i) files.push_back(std::make_unique<DataFile>(ar, false));
    // The list is read whole or left empty. Only names are read here; the files' bytes wait for a
    // later Load.
    if (ar.Failed()) files.clear();
    return !ar.Failed();
}

void DataFileList::Write(CArchive& ar) const {
    ar.WriteU32(uint32_t(files.size()));
    for (const auto& f : files) f->WriteName(ar);
}

} // namespace playlets
