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

class MappedFile;

struct SaveHeader {
    uint32_t magic1 = 0;
    uint32_t magic2 = 0;
    int32_t reserved = 0;
    int32_t leopards = 0;
    int32_t month = 0;
    int32_t year = 0;
};

inline constexpr size_t kSaveHeaderBytes = 24;

class SaveSlot {
public:
    enum Mode : int32_t { kClosed = 0, kSave = 1, kLoad = 2 };

    // index 0..5; the file is "<program folder>save/slotNN.sav" with NN = index + 1.
    SaveSlot(int32_t index, const std::string& programFolder);
    ~SaveSlot();
    SaveSlot(const SaveSlot&) = delete;
    SaveSlot& operator=(const SaveSlot&) = delete;

    // Save: a fresh buffer that starts with the header of the current game (leopard counter and
    // clock). Load: the file's bytes, whose header must carry the magic. False when not ready.
    bool open(bool save);
    // Load mode over bytes in memory instead of the file (the same checks as open).
    bool openBytes(const uint8_t* data, size_t size);
    // Save: the buffer replaces the file (written under a temporary name, then renamed). Returns
    // whether the file was written; load: the bytes are let go. The slot is closed afterwards.
    bool close();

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
        } else if (mode_ == kLoad) {
            if (size_ - cursor_ < 4) {
                v = 0;
                cursor_ = size_;
                failed_ = true;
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

    Mode mode() const { return mode_; }
    bool loading() const { return mode_ == kLoad; }
    bool saving() const { return mode_ == kSave; }
    // A reader met the end of the file or a value that cannot be: the load is not to be trusted.
    bool failed() const { return failed_; }
    void fail() { failed_ = true; }

    int32_t index() const { return index_; }
    const std::string& path() const { return path_; }
    const SaveHeader& header() const { return header_; }
    // What a save wrote so far (header included).
    const std::vector<uint8_t>& buffer() const { return buffer_; }

private:
    bool beginLoad(const uint8_t* data, size_t size);

    int32_t index_;
    Mode mode_ = kClosed;
    bool failed_ = false;
    std::string path_;
    SaveHeader header_;
    std::vector<uint8_t> buffer_;
    std::unique_ptr<MappedFile> file_;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t cursor_ = 0;
};

// The four characters of each magic word as the little-endian word that holds them.
inline constexpr uint32_t kSaveMagic1 = uint32_t('Z') | uint32_t('E') << 8 | uint32_t('L') << 16 | uint32_t(':') << 24;
inline constexpr uint32_t kSaveMagic2 = uint32_t('T') | uint32_t('a') << 8 | uint32_t('i') << 16 | uint32_t('0') << 24;
