// Packs (.pak): a header, the entries on 16-byte boundaries, then the index of lower-case names.
// The writer makes the game's packs; the reader checks every count and offset against the bytes
// it has and is what the tests read packs back with.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tg {

std::string lowerAscii(std::string_view s);

class PackWriter {
public:
    // Adds an entry; packed asks for zlib, kept only when it makes the entry smaller. False (and
    // nothing added) for an empty name, one over 255 bytes or holding a NUL, or one already present
    // in any case.
    bool add(std::string_view name, std::vector<uint8_t> data, bool packed, std::string* error = nullptr);
    size_t size() const { return items_.size(); }
    // The whole file.
    std::vector<uint8_t> build() const;

private:
    struct Item {
        std::string name; // lower-case
        std::vector<uint8_t> stored;
        uint32_t size;
        bool packed;
    };
    std::vector<Item> items_;
};

class PackReader {
public:
    struct Entry {
        std::string name;
        bool packed = false;
        uint32_t offset = 0, storedSize = 0, size = 0;
    };
    // False with the reason when the bytes are not a well-formed pack.
    bool open(std::vector<uint8_t> bytes, std::string* error = nullptr);
    const std::vector<Entry>& entries() const { return entries_; }
    // Index of the first entry of that name in any case, or -1.
    int find(std::string_view name) const;
    // The entry's bytes, unpacked; false when the index is out of range or the data are corrupt.
    bool read(size_t index, std::vector<uint8_t>& out, std::string* error = nullptr) const;

private:
    std::vector<uint8_t> bytes_;
    std::vector<Entry> entries_;
};

} // namespace tg
