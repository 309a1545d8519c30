/*
 * Serves the CFile calls from memory, out of the caller's bytes or owned_, with one position for
 * reading and writing. Close only clears open_, so Buffer still gives what was written.
 */
#include "classlib/mem_file.h"

#include <cstring>

CMemFile::CMemFile(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0), readOnly_(true) {}

size_t CMemFile::Read(void* buffer, size_t n) {
    if (!open_ || !buffer || pos_ >= size_) return 0;
    const size_t k = n < size_ - pos_ ? n : size_ - pos_;
    const uint8_t* src = readOnly_ ? data_ : owned_.data();
    std::memcpy(buffer, src + pos_, k);
    pos_ += k;
    return k;
}

bool CMemFile::Write(const void* buffer, size_t n) {
    if (!open_ || readOnly_ || (!buffer && n)) return false;
    if (n == 0) return true;
    // Grows only past the end: 4 bytes written at position 2 of 5 leave 6.
    if (pos_ + n > owned_.size()) owned_.resize(pos_ + n);
    std::memcpy(owned_.data() + pos_, buffer, n);
    pos_ += n;
    if (pos_ > size_) size_ = pos_;
    return true;
}

bool CMemFile::Seek(uint64_t position) {
    if (!open_ || position > size_) return false;
    pos_ = static_cast<size_t>(position);
    return true;
}

void CMemFile::Close() { open_ = false; }
