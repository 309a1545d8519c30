// The save archive: one slot file and the stream through which every model object moves its
// fields. The same serialize routine writes in save mode and reads in load mode. Fields travel as
// little-endian bytes without tags or sizes, after a 24-byte header.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

struct SaveHeader {
    uint32_t magic1 = 0;
    uint32_t magic2 = 0;
    int32_t reserved = 0; // the game's level + 1; 0 when the level is not known
    int32_t leopards = 0;
    int32_t month = 0;
    int32_t year = 0;
};

inline constexpr size_t kSaveHeaderBytes = 24;

// Faults that tests make happen on the way to the disk.
struct SaveWriteFaults {
    int64_t failWriteAt = -1; // the write stops after this many bytes (-1: never)
    bool failFlush = false;
    bool failRename = false;
};

class SaveSlot {
public:
    // kCheck reads like kLoad but the objects keep what they have: a file is walked through once
    // before anything of the game in play is changed.
    enum Mode : int32_t { kClosed = 0, kSave = 1, kLoad = 2, kCheck = 3 };

    // index 0..5; the file is "<program folder>save/slotNN.sav" with NN = index + 1.
    SaveSlot(int32_t index, const std::string& programFolder);
    // A save file anywhere (the headless driver's --save and --load); index -1.
    explicit SaveSlot(const std::string& path);
    ~SaveSlot();
    SaveSlot(const SaveSlot&) = delete;
    SaveSlot& operator=(const SaveSlot&) = delete;

    // Save: a fresh buffer that starts with the header of the current game (leopard counter,
    // clock and level). Load: the file's bytes, whose header must carry the magic and a level
    // that can be. False when not ready.
    bool open(bool save);
    // Load mode over bytes in memory instead of the file (the same checks as open).
    bool openBytes(const uint8_t* data, size_t size);
    // Save: the buffer replaces the file (written under a temporary name, flushed, then renamed,
    // with the folder made when missing). Returns whether the file was written; a failed save
    // leaves the old file as it was. Load: the bytes are let go. The slot is closed afterwards.
    bool close();
    // Back to the first byte after the header, in load or check mode; false without loaded bytes.
    bool rewind(Mode mode);

    // The one archive operation: save appends n bytes, load copies the next n bytes. A load that
    // would pass the end zeroes the destination and marks the slot failed.
    void transfer(void* data, size_t n);
    // Typed fields, each little-endian on disk whatever the host.
    void io(uint32_t& v) {
        // The grid alone moves some 150,000 fields: words go straight to and from the bytes.
        if (mode_ == kSave) {
            const size_t n = buffer_.size();
            buffer_.resize(n + 4);
            for (int i = 0; i < 4; ++i) buffer_[n + size_t(i)] = uint8_t(v >> (8 * i));
        } else if (mode_ >= kLoad) {
            if (size_ - cursor_ < 4) {
                v = 0;
                overrun();
                return;
            }
            const uint8_t* p = data_ + cursor_;
            v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
            cursor_ += 4;
        }
    }
    void io(int32_t& v) {
        uint32_t u = uint32_t(v);
        io(u);
        v = int32_t(u);
    }
    void io(float& v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        io(u);
        std::memcpy(&v, &u, 4);
    }
    void io(uint8_t& v);
    void io(bool& v);
    // Bulk parts. Load: the next n bytes of the file, read in place (null, and the slot failed,
    // when fewer are left). Save: n new bytes at the end of the buffer, to be filled.
    const uint8_t* take(size_t n) {
        if (!loading() || size_ - cursor_ < n) {
            if (loading()) overrun();
            return nullptr;
        }
        const uint8_t* p = data_ + cursor_;
        cursor_ += n;
        return p;
    }
    uint8_t* grow(size_t n) {
        if (mode_ != kSave) return nullptr;
        const size_t at = buffer_.size();
        buffer_.resize(at + n);
        return buffer_.data() + at;
    }

    Mode mode() const { return mode_; }
    // Reading the file: a load or the check before it. Readers validate in both.
    bool loading() const { return mode_ == kLoad || mode_ == kCheck; }
    // A load whose values the objects take over (not the check).
    bool storing() const { return mode_ == kLoad; }
    bool checking() const { return mode_ == kCheck; }
    // A load whose bytes a check pass has just read from end to end without a fault: readers
    // may skip the value checks that are costly on large parts (the counts they still need).
    bool verified() const { return mode_ == kLoad && verified_; }
    bool saving() const { return mode_ == kSave; }
    // A reader met the end of the file or a value that cannot be: the load is not to be trusted.
    bool failed() const { return failed_; }
    void fail() {
        if (!failed_) failPosition_ = cursor_;
        failed_ = true;
    }
    // Where the first failure was seen: the byte after the field that could not be, or the end
    // of the file when a read passed it (overran).
    size_t failPosition() const { return failPosition_; }
    bool overran() const { return overran_; }
    // Every byte of the file was read.
    bool atEnd() const { return cursor_ == size_; }
    // Bytes still to read (0 outside a load).
    size_t remaining() const { return loading() ? size_ - cursor_ : 0; }
    size_t position() const { return cursor_; }

    // The dialogs' view of the file: empty unless it exists and its header passes checkHeader;
    // damaged when the header passes but the file's size cannot be a whole save of this game
    // (a file cut off, or one larger than any save).
    void refresh();
    // Reads the first 24 bytes only; true when both magic words match.
    bool checkHeader();
    bool empty() const { return empty_; }
    bool damaged() const { return damaged_; }
    // What the load dialog lets the player pick.
    bool loadable() const { return !empty_ && !damaged_; }

    int32_t index() const { return index_; }
    const std::string& path() const { return path_; }
    const SaveHeader& header() const { return header_; }
    // The level the header names (0..2), or -1 when it names none.
    int32_t headerLevel() const { return header_.reserved >= 1 && header_.reserved <= 3 ? header_.reserved - 1 : -1; }
    // What a save wrote so far (header included).
    const std::vector<uint8_t>& buffer() const { return buffer_; }

    static SaveWriteFaults& writeFaults();

private:
    bool beginLoad(const uint8_t* data, size_t size);
    bool writeFile();
    void overrun() {
        cursor_ = size_;
        if (!failed_) overran_ = true;
        fail();
    }

    int32_t index_;
    Mode mode_ = kClosed;
    bool failed_ = false;
    bool overran_ = false;
    bool verified_ = false;
    size_t failPosition_ = 0;
    bool empty_ = true;
    bool damaged_ = false;
    std::string path_;
    SaveHeader header_;
    std::vector<uint8_t> buffer_;
    std::unique_ptr<uint8_t[]> file_; // a load's bytes
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t cursor_ = 0;
};

// The four characters of each magic word as the little-endian word that holds them.
inline constexpr uint32_t kSaveMagic1 = uint32_t('Z') | uint32_t('E') << 8 | uint32_t('L') << 16 | uint32_t(':') << 24;
inline constexpr uint32_t kSaveMagic2 = uint32_t('T') | uint32_t('a') << 8 | uint32_t('i') << 16 | uint32_t('0') << 24;
