/*
 * Moves little-endian numbers and length-prefixed strings between a CFile and one buffer, in the
 * single direction chosen at construction. When loading, the bytes from pos_ to end_ have been
 * read from the file but not handed out; when storing, the bytes from 0 to end_ wait for Flush.
 * The typed calls all end in ReadBytes or WriteBytes, and nothing here clears failed_, so a caller
 * can run a whole series and test for failure once. The file is borrowed and must outlive the
 * archive, whose destructor may still write to it.
 */
#include "classlib/archive.h"

#include <cstring>

#include "classlib/file.h"

// The floor of 64 matters to WriteBytes: with an empty buffer each pass would copy nothing and its
// loop would not end.
CArchive::CArchive(CFile* file, Mode mode, size_t bufferSize)
    : file_(file), mode_(mode), buf_(bufferSize < 64 ? 64 : bufferSize) {
    if (!file_) failed_ = true;
}

CArchive::~CArchive() { Close(); }

uint64_t CArchive::BytesLeft() const {
    if (failed_ || mode_ != load || !file_) return 0;
    const uint64_t len = file_->GetLength(), at = file_->GetPosition();
    // The file's own position runs ahead of the reader by what is buffered, so both parts count. A
    // 10-byte file read whole into the buffer, with 6 bytes taken, gives 4 + 0.
    return (end_ - pos_) + (len > at ? len - at : 0);
}

bool CArchive::Holds(uint64_t count, uint64_t bytesEach) {
    if (failed_) return false;
    // Dividing avoids the overflow that count * bytesEach could have. A bytesEach of 0 accepts any
    // count.
    if (bytesEach != 0 && count > BytesLeft() / bytesEach) {
        failed_ = true;
        return false;
    }
    return true;
}

// Makes at least `need` bytes available in the buffer (need <= its capacity).
bool CArchive::fill(size_t need) {
    if (failed_ || mode_ != load) return false;
    if (end_ - pos_ >= need) return true;
    // The unread tail moves to the front so that the free space lies in one piece behind it.
    std::memmove(buf_.data(), buf_.data() + pos_, end_ - pos_);
    end_ -= pos_;
    pos_ = 0;
    while (end_ < need) {
        const size_t got = file_->Read(buf_.data() + end_, buf_.size() - end_);
        if (got == 0) break;
        end_ += got;
    }
    if (end_ < need) {
        failed_ = true;
        return false;
    }
    return true;
}

bool CArchive::ReadBytes(void* buffer, size_t n) {
    if (failed_ || mode_ != load) {
        if (buffer && n) std::memset(buffer, 0, n);
        failed_ = true;
        return false;
    }
    auto* out = static_cast<uint8_t*>(buffer);
    size_t done = 0;
    // First what the buffer holds, then large reads straight from the file.
    const size_t held = end_ - pos_ < n ? end_ - pos_ : n;
    if (held) {
        std::memcpy(out, buf_.data() + pos_, held);
        pos_ += held;
        done = held;
    }
    while (done < n) {
        const size_t want = n - done;
        // The buffer is drained by now, so reading past it keeps the order of the bytes.
        if (want >= buf_.size()) {
            const size_t got = file_->Read(out + done, want);
            if (got == 0) break;
            done += got;
            continue;
        }
        if (!fill(want)) break;
        std::memcpy(out + done, buf_.data() + pos_, want);
        pos_ += want;
        done += want;
    }
    if (done < n) {
        // Only the undelivered part is zeroed; what was copied before the shortfall stays in the
        // caller's buffer.
        std::memset(out + done, 0, n - done);
        failed_ = true;
        return false;
    }
    return true;
}

uint8_t CArchive::ReadU8() {
    uint8_t b[1];
    return ReadBytes(b, 1) ? b[0] : 0;
}

uint16_t CArchive::ReadU16() {
    uint8_t b[2];
    return ReadBytes(b, 2) ? static_cast<uint16_t>(b[0] | b[1] << 8) : 0;
}

uint32_t CArchive::ReadU32() {
    uint8_t b[4];
    if (!ReadBytes(b, 4)) return 0;
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

float CArchive::ReadFloat() {
    const uint32_t u = ReadU32();
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

CString CArchive::ReadShortString() {
    const uint8_t n = ReadU8();
    if (failed_ || n == 0) return CString();
    std::string s(n, '\0');
    if (!ReadBytes(s.data(), n)) return CString();
    return CString(std::move(s));
}

CString CArchive::ReadString() {
    uint64_t n = ReadU8();
    if (n == 0xFF) {
        n = ReadU16();
        if (n == 0xFFFF) n = ReadU32();
    }
    if (failed_ || n == 0) return CString();
    // Tested before the string is made, so a corrupt length cannot cause a huge allocation.
    if (n > BytesLeft()) {
        failed_ = true;
        return CString();
    }
    std::string s(static_cast<size_t>(n), '\0');
    if (!ReadBytes(s.data(), s.size())) return CString();
    return CString(std::move(s));
}

void CArchive::WriteBytes(const void* buffer, size_t n) {
    if (failed_ || mode_ != store || closed_) {
        failed_ = true;
        return;
    }
    const auto* in = static_cast<const uint8_t*>(buffer);
    while (n) {
        if (end_ == buf_.size() && !Flush()) return;
        const size_t k = n < buf_.size() - end_ ? n : buf_.size() - end_;
        std::memcpy(buf_.data() + end_, in, k);
        end_ += k;
        in += k;
        n -= k;
    }
}

void CArchive::WriteU8(uint8_t v) { WriteBytes(&v, 1); }

void CArchive::WriteU16(uint16_t v) {
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    WriteBytes(b, 2);
}

void CArchive::WriteU32(uint32_t v) {
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    WriteBytes(b, 4);
}

void CArchive::WriteFloat(float v) {
    uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    WriteU32(u);
}

void CArchive::WriteShortString(const CString& s) {
    // Refused before the length byte goes out, as 256 would wrap to 0 there.
    if (s.GetLength() > 255) {
        failed_ = true;
        return;
    }
    WriteU8(static_cast<uint8_t>(s.GetLength()));
    WriteBytes(s.c_str(), s.GetLength());
}

void CArchive::WriteString(const CString& s) {
    const uint64_t n = s.GetLength();
    // The comparisons are strict because 0xFF and 0xFFFF are the marks that announce the next
    // wider length.
    if (n < 0xFF) {
        WriteU8(static_cast<uint8_t>(n));
    } else if (n < 0xFFFF) {
        WriteU8(0xFF);
        WriteU16(static_cast<uint16_t>(n));
    } else if (n < 0xFFFFFFFFull) {
        WriteU8(0xFF);
        WriteU16(0xFFFF);
        WriteU32(static_cast<uint32_t>(n));
    } else {
        failed_ = true;
        return;
    }
    WriteBytes(s.c_str(), s.GetLength());
}

bool CArchive::Flush() {
    if (mode_ != store) return !failed_;
    if (failed_) return false;
    if (end_ && !file_->Write(buf_.data(), end_)) failed_ = true;
    // Emptied even when the write failed: the bytes are dropped, and failed_ stops a second
    // attempt.
    end_ = 0;
    return !failed_;
}

void CArchive::Close() {
    if (closed_) return;
    if (mode_ == store && !failed_) Flush();
    closed_ = true;
}
