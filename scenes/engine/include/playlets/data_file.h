// Data files of scenes: a name and bytes read on demand from the pack that was current when the
// data file was made (or from the disk); the object-identifier grid of a picture; palettes.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "classlib/byte_string.h"
#include "og/ograf.h"
#include "playlets/engine.h"

class CArchive;
class CStdioFile;

namespace playlets {

class CMapStringToObject;

class DataFile {
public:
    enum Flags : uint32_t { kRaw = 2 }; // the bytes are plain, not the pack's stored form

    DataFile();
    // The archive form: the name's length (one byte) and its characters; with readNow the bytes
    // are read at once (when there is a name).
    DataFile(CArchive& ar, bool readNow);
    // Reads the bytes at once.
    explicit DataFile(const char* name);
    // Same name and size; a new block with the other file's loaded bytes.
    DataFile(const DataFile& other);
    DataFile& operator=(const DataFile&) = delete;
    virtual ~DataFile();

    // Reads the bytes when there is a name and none are held, through the data file's own pack.
    virtual void Load();
    // Loads, and turns stored (packed) bytes into plain ones.
    void Unpacked();
    void Release();

    const CString& Name() const { return name_; }
    void SetName(const CString& name) { name_ = name; }
    const uint8_t* Bytes() const { return bytes_.get(); }
    uint8_t* MutableBytes() { return bytes_.get(); }
    uint32_t Size() const { return size_; }
    bool FromDisk() const { return fromDisk_ != 0; }
    bool IsRaw() const { return (flags_ & kRaw) != 0; }
    int32_t Keep() const { return keep_; }
    void SetKeep(int32_t keep) { keep_ = keep; }
    OgPack* Pack() const { return pack_; }
    // Takes bytes made elsewhere (plain ones).
    void Adopt(BlockPtr bytes, uint32_t size);
    // Marks bytes still to be read as plain, so stored ones are unpacked as they are read.
    void PresetRaw() { flags_ |= kRaw; }

    // The archive form.
    void WriteName(CArchive& ar) const;
    // The list forms of the data tools: a line of a text list, an upper-cased key of a set.
    void WriteListLine(CStdioFile& list) const;
    void AddToSet(CMapStringToObject& set) const;

protected:
    CString name_;
    int32_t keep_ = 0;
    int32_t fromDisk_ = 1;
    BlockPtr bytes_;
    uint32_t size_ = 0;
    uint32_t flags_ = 0;
    OgPack* pack_ = nullptr;
};

// The object identifiers of a picture's regions: one 16-bit identifier per cell of AoCellSize
// pixels, column-major. Reads outside the grid or the bytes it holds give 0.
class AoGrid : public DataFile {
public:
    AoGrid() = default;
    // The grid's file name: the picture's name with each character after the last '.' replaced
    // (a digit by that digit plus 49, so '0' becomes 'a'; any other by 'g'). Empty for a name
    // without a '.', which would otherwise name the picture itself.
    static CString GridName(const CString& pictureName);

    // Builds the column table for a picture of that size; false (and no table) without bytes or
    // with a zero cell size.
    bool BuildTable(int32_t width, int32_t height);
    // Zeroed identifiers for a picture of that size, with the table.
    bool MakeEmpty(int32_t width, int32_t height);
    bool HasTable() const { return columns_ > 0; }
    int32_t Columns() const { return columns_; }
    int32_t Rows() const { return rows_; }
    int32_t CellSize() const { return cell_; }
    uint16_t AtCell(int32_t i, int32_t j) const;
    // The cell that holds the pixel; 0 outside the grid and for negative coordinates.
    uint16_t AtPixel(int32_t x, int32_t y) const;
    bool SetCell(int32_t i, int32_t j, uint16_t id);

private:
    int32_t columns_ = 0, rows_ = 0, cell_ = 0;
};

// A palette file: 256 entries of blue, green, red and a byte not read, and the 5-6-5 table made
// from them: (red >> 3) << 11 | (green & 0xFC) << 3 | blue >> 3.
class PaletteFile : public DataFile {
public:
    PaletteFile() = default;
    explicit PaletteFile(const char* name);
    // The 1024 bytes of entries, null when the file holds fewer.
    uint8_t* ColourTable();
    // The 5-6-5 table (a block of 512 bytes, as ogSelectPalette takes it), made on first use.
    const OgPalette* Table565();
    static uint16_t To565(const uint8_t* entry) {
        return uint16_t((entry[2] >> 3) << 11 | (entry[1] & 0xFC) << 3 | entry[0] >> 3);
    }

private:
    BlockPtr table565_;
};

// The list of a scene's data files (names only).
class DataFileList {
public:
    // A 32-bit count, then that many data file records; false for a short or corrupt list.
    bool Read(CArchive& ar);
    void Write(CArchive& ar) const;
    std::vector<std::unique_ptr<DataFile>> files;
};

} // namespace playlets
