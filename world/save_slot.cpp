#include "world/save_slot.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/system_utils.h"
#include "sys/files.h"
#include "world/game_clock.h"
#include "world/leopard_counter.h"

namespace {

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

uint32_t get32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

} // namespace

SaveSlot::SaveSlot(int32_t index, const std::string& programFolder) : index_(index) {
    char name[32];
    std::snprintf(name, sizeof name, "save/slot%02d.sav", int(index + 1));
    path_ = programFolder + name;
}

SaveSlot::~SaveSlot() { close(); }

bool SaveSlot::open(bool save) {
    close();
    failed_ = false;
    if (save) {
        const GameClock* clock = GameClock::get();
        const LeopardCounter* counter = LeopardCounter::get();
        header_ = SaveHeader{};
        header_.magic1 = kSaveMagic1;
        header_.magic2 = kSaveMagic2;
        // The count as the load dialog shows it: rounded after adding a half, ties to even.
        header_.leopards = int32_t(std::lrint(counter ? counter->value() + 0.5f : 0.5f));
        header_.month = clock ? clock->month() : 0;
        header_.year = clock ? clock->year() : 0;
        buffer_.clear();
        buffer_.reserve(4096);
        put32(buffer_, header_.magic1);
        put32(buffer_, header_.magic2);
        put32(buffer_, uint32_t(header_.reserved));
        put32(buffer_, uint32_t(header_.leopards));
        put32(buffer_, uint32_t(header_.month));
        put32(buffer_, uint32_t(header_.year));
        mode_ = kSave;
        return true;
    }
    file_ = std::make_unique<MappedFile>();
    const uint8_t* data = file_->open(path_);
    if (!data || !beginLoad(data, file_->size())) {
        file_.reset();
        return false;
    }
    return true;
}

bool SaveSlot::openBytes(const uint8_t* data, size_t size) {
    close();
    failed_ = false;
    return beginLoad(data, size);
}

bool SaveSlot::beginLoad(const uint8_t* data, size_t size) {
    if (!data || size < kSaveHeaderBytes) return false;
    SaveHeader h;
    h.magic1 = get32(data);
    h.magic2 = get32(data + 4);
    h.reserved = int32_t(get32(data + 8));
    h.leopards = int32_t(get32(data + 12));
    h.month = int32_t(get32(data + 16));
    h.year = int32_t(get32(data + 20));
    // A file without the magic is not a save of this game: loading it would overwrite the model
    // with foreign bytes.
    if (h.magic1 != kSaveMagic1 || h.magic2 != kSaveMagic2) return false;
    header_ = h;
    data_ = data;
    size_ = size;
    cursor_ = kSaveHeaderBytes;
    mode_ = kLoad;
    return true;
}

bool SaveSlot::close() {
    bool written = false;
    if (mode_ == kSave) {
        // Written beside the old file and renamed over it, so a failed write keeps the old save.
        const std::string temp = path_ + ".tmp";
        FileHandle file(temp, sys::FILE_WRITE, true);
        if (file.isOpen()) {
            written = file.write(buffer_.data(), buffer_.size()) == buffer_.size() && file.flush();
            file.close();
            written = written && sys::renameFile(temp, path_);
            if (!written) sys::removeFile(temp);
        }
        buffer_.clear();
        buffer_.shrink_to_fit();
    }
    file_.reset();
    data_ = nullptr;
    size_ = 0;
    cursor_ = 0;
    mode_ = kClosed;
    return written;
}

void SaveSlot::transfer(void* data, size_t n) {
    if (n == 0) return;
    if (mode_ == kSave) {
        const auto* p = static_cast<const uint8_t*>(data);
        buffer_.insert(buffer_.end(), p, p + n);
    } else if (mode_ == kLoad) {
        if (size_ - cursor_ < n) {
            std::memset(data, 0, n);
            cursor_ = size_;
            failed_ = true;
            return;
        }
        std::memcpy(data, data_ + cursor_, n);
        cursor_ += n;
    }
}

void SaveSlot::io(uint8_t& v) { transfer(&v, 1); }

void SaveSlot::io(bool& v) {
    uint8_t b = v ? 1 : 0;
    io(b);
    if (mode_ == kLoad) v = b != 0;
}
