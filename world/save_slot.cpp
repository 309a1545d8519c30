#include "world/save_slot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "app/string_utils.h"
#include "app/system_utils.h"
#include "sys/files.h"
#include "world/game_clock.h"
#include "world/game_session.h"
#include "world/map_grid.h"
#include "world/leopard_counter.h"

namespace {

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

uint32_t get32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

SaveHeader readHeader(const uint8_t* data) {
    SaveHeader h;
    h.magic1 = get32(data);
    h.magic2 = get32(data + 4);
    h.reserved = int32_t(get32(data + 8));
    h.leopards = int32_t(get32(data + 12));
    h.month = int32_t(get32(data + 16));
    h.year = int32_t(get32(data + 20));
    return h;
}

// The folder that holds the file: everything before its last separator.
std::string parentFolder(const std::string& path) {
    const size_t at = path.find_last_of("/\\");
    return at == std::string::npos ? std::string() : path.substr(0, at);
}

// No save of this game comes near this; a larger file is not read at all.
constexpr int64_t kLargestSave = int64_t(64) << 20;

} // namespace

SaveSlot::SaveSlot(int32_t index, const std::string& programFolder) : index_(index) {
    char name[32];
    std::snprintf(name, sizeof name, "save/slot%02d.sav", int(index + 1));
    path_ = programFolder + name;
}

SaveSlot::SaveSlot(const std::string& path) : index_(-1), path_(path) {}

SaveSlot::~SaveSlot() {
    // A slot left open in save mode is dropped, not written: only close() makes a save.
    buffer_.clear();
    mode_ = kClosed;
    close();
}

SaveWriteFaults& SaveSlot::writeFaults() {
    static SaveWriteFaults faults;
    return faults;
}

void SaveSlot::refresh() {
    empty_ = !checkHeader();
    damaged_ = false;
    if (empty_) return;
    sys::File file;
    const int64_t size = file.open(path_, sys::FILE_READ, false) ? file.size() : -1;
    // The header and the map grid are in every save, whatever else it holds.
    damaged_ = size < int64_t(kSaveHeaderBytes + kGridSaveBytes) || size > kLargestSave;
}

bool SaveSlot::checkHeader() {
    FileHandle file(path_, sys::FILE_READ, false);
    uint8_t data[kSaveHeaderBytes];
    if (!file.isOpen() || file.read(data, sizeof data) != sizeof data) return false;
    const SaveHeader h = readHeader(data);
    if (h.magic1 != kSaveMagic1 || h.magic2 != kSaveMagic2) return false;
    if (mode_ == kClosed) header_ = h;
    return true;
}

bool SaveSlot::open(bool save) {
    close();
    failed_ = overran_ = verified_ = false;
    failPosition_ = 0;
    if (save) {
        const GameClock* clock = GameClock::instance();
        const LeopardCounter* counter = LeopardCounter::instance();
        const GameSession* session = GameSession::instance();
        header_ = SaveHeader{};
        header_.magic1 = kSaveMagic1;
        header_.magic2 = kSaveMagic2;
        const int32_t level = session ? session->level() : kLevelNone;
        header_.reserved = level >= kLevelEasy && level <= kLevelHard ? level + 1 : 0;
        // The count as the left panel shows it.
        header_.leopards = counter && std::isfinite(counter->value()) ? roundShown(counter->value()) : 0;
        header_.month = clock ? clock->month() : 0;
        header_.year = clock ? clock->year() : 0;
        buffer_.clear();
        // A game's file is some 700,000 bytes: one allocation instead of a hundred.
        buffer_.reserve(size_t(768) * 1024);
        put32(buffer_, header_.magic1);
        put32(buffer_, header_.magic2);
        put32(buffer_, uint32_t(header_.reserved));
        put32(buffer_, uint32_t(header_.leopards));
        put32(buffer_, uint32_t(header_.month));
        put32(buffer_, uint32_t(header_.year));
        mode_ = kSave;
        return true;
    }
    // A game's file is read whole: for some 700 KB one read costs less than mapping the pages.
    sys::File file;
    if (!file.open(path_, sys::FILE_READ, false)) return false;
    const int64_t size = file.size();
    if (size < int64_t(kSaveHeaderBytes) || size > kLargestSave) return false;
    file_.reset(new (std::nothrow) uint8_t[size_t(size)]);
    if (!file_ || file.read(file_.get(), size_t(size)) != size_t(size) || !beginLoad(file_.get(), size_t(size))) {
        file_.reset();
        return false;
    }
    return true;
}

bool SaveSlot::openBytes(const uint8_t* data, size_t size) {
    close();
    failed_ = overran_ = verified_ = false;
    failPosition_ = 0;
    return beginLoad(data, size);
}

bool SaveSlot::beginLoad(const uint8_t* data, size_t size) {
    if (!data || size < kSaveHeaderBytes) return false;
    const SaveHeader h = readHeader(data);
    // A file without the magic is not a save of this game: loading it would overwrite the model
    // with foreign bytes. A level word that names no level is damage too (0 is an older file's).
    if (h.magic1 != kSaveMagic1 || h.magic2 != kSaveMagic2) return false;
    if (h.reserved < 0 || h.reserved > 3) return false;
    header_ = h;
    data_ = data;
    size_ = size;
    cursor_ = kSaveHeaderBytes;
    mode_ = kLoad;
    return true;
}

bool SaveSlot::rewind(Mode mode) {
    if (!data_ || (mode != kLoad && mode != kCheck)) return false;
    // A load right after a check that read the same bytes to their end without a fault.
    verified_ = mode == kLoad && mode_ == kCheck && !failed_ && cursor_ == size_;
    cursor_ = kSaveHeaderBytes;
    failed_ = overran_ = false;
    failPosition_ = 0;
    mode_ = mode;
    return true;
}

bool SaveSlot::writeFile() {
    const SaveWriteFaults& faults = writeFaults();
    const std::string folder = parentFolder(path_);
    if (!folder.empty() && !sys::folderExists(folder) && !sys::createFolder(folder)) return false;
    // Written beside the old file and renamed over it, so a failed write keeps the old save.
    sys::ReplacingFile file(path_);
    if (!file.isOpen()) return false;
    bool ok = true;
    size_t done = 0;
    while (ok && done < buffer_.size()) {
        size_t n = std::min<size_t>(buffer_.size() - done, size_t(1) << 16);
        if (faults.failWriteAt >= 0 && int64_t(done + n) > faults.failWriteAt) {
            n = size_t(std::max<int64_t>(0, faults.failWriteAt - int64_t(done)));
            ok = false;
        }
        if (n && !file.write(buffer_.data() + done, n)) ok = false;
        done += n;
    }
    if (!ok || faults.failFlush || faults.failRename) {
        file.abandon();
        return false;
    }
    return file.commit();
}

bool SaveSlot::close() {
    bool written = false;
    if (mode_ == kSave) {
        written = writeFile();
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
    } else if (mode_ >= kLoad) {
        if (size_ - cursor_ < n) {
            std::memset(data, 0, n);
            overrun();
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
    if (loading()) v = b != 0;
}
