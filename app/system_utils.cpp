/*
 * Wraps system services in small objects that carry the state needed to undo or continue an
 * operation. PowerGuard remembers the execution state it replaced, MappedFile a read position and
 * an error flag over a mapping, ByteBuffer a block and how much of it is used. In ByteBuffer,
 * append grows the block through reserve, so pointers taken from data() go stale when it grows.
 */
#include "app/system_utils.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "sys/time.h"
#include "sys/window.h"
#include "sys/winconst.h"

uint32_t setExecutionState(uint32_t flags) {
    if (flags == 0) return 0;
    return sys::setThreadExecutionState(flags);
}

PowerGuard::PowerGuard(uint32_t flags) : previous_(setExecutionState(flags)), held_(flags != 0) {}

void PowerGuard::restore() {
    if (!held_) return;
    // Cleared before the call, so a second restore() cannot overwrite a state set by someone else
    // since.
    held_ = false;
    sys::restoreThreadExecutionState(previous_);
}

InstanceMutex::InstanceMutex(const std::string& name) : lock_(std::make_unique<sys::InstanceLock>(name)) {
    alreadyRunning_ = lock_->alreadyRunning();
}

void InstanceMutex::close() {
    if (lock_) lock_->close();
    lock_.reset();
}

void flushInputQueue() {
    sys::Msg msg;
    uint32_t start = sys::getTickCount();
    // The time limit keeps a steady flow of new messages from holding the loop; the unsigned
    // difference stays right when the tick counter wraps.
    while (sys::peekMessage(msg, nullptr, sys::WM_KEYDOWN, sys::WM_KEYLAST, sys::PM_REMOVE))
        if (sys::getTickCount() - start > 1000) break;
    start = sys::getTickCount();
    while (sys::peekMessage(msg, nullptr, sys::WM_MOUSEMOVE, sys::WM_MBUTTONDBLCLK, sys::PM_REMOVE))
        if (sys::getTickCount() - start > 1000) break;
}

bool fileExists(const std::string& path) { return sys::fileExists(path); }
bool folderExists(const std::string& path) { return sys::folderExists(path); }

const uint8_t* MappedFile::open(const std::string& path) {
    close();
    if (!map_.open(path)) return nullptr;
    return map_.data();
}

// Comparing n with what remains avoids an overflowing sum. After a failure the position stays put
// and the flag holds until close(), so a caller can read several fields and test failed() once.
bool MappedFile::read(void* destination, size_t n) {
    if (n > remaining()) {
        if (n) std::memset(destination, 0, n);
        failed_ = true;
        return false;
    }
    if (n) std::memcpy(destination, map_.data() + position_, n);
    position_ += n;
    return true;
}

void MappedFile::close() {
    map_.close();
    position_ = 0;
    failed_ = false;
}

ByteBuffer::ByteBuffer(size_t initialSize, size_t granularity) : granularity_(granularity) { reserve(initialSize); }

bool ByteBuffer::reserve(size_t n) {
    if (granularity_ == 0 && n == 0) return true;
    if (granularity_ != 0) {
        // An exact multiple still gains a whole step: with granularity 16, 20 becomes 32 and 32
        // becomes 48.
        size_t step = granularity_ - n % granularity_;
        if (n > std::numeric_limits<size_t>::max() - step) return false;
        n += step;
    }
    if (n < used_) return false;
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[n]);
    if (!block) return false;
    if (used_) std::memcpy(block.get(), data_.get(), used_);
    data_ = std::move(block);
    capacity_ = n;
    return true;
}

// The source must not lie inside this buffer, because reserve frees the old block before the copy
// is made.
size_t ByteBuffer::append(const void* source, size_t n) {
    if (n > std::numeric_limits<size_t>::max() - used_) return 0;
    if (capacity_ < used_ + n && !reserve(used_ + n)) return 0;
    if (n) std::memcpy(data_.get() + used_, source, n);
    used_ += n;
    return used_;
}

void ByteBuffer::release() {
    data_.reset();
    used_ = 0;
    capacity_ = 0;
}

bool FileHandle::open(const std::string& path, uint32_t access, bool createAlways) {
    return file_.open(path, access, createAlways);
}

std::string intToString(long n) { return std::to_string(n); }
long toInt(const std::string& text) { return std::atol(text.c_str()); }
double toFloat(const std::string& text) { return std::atof(text.c_str()); }
