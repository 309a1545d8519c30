// CArchive: numbers (little-endian) and strings moved through a file, in load or in store mode.
// Failure is sticky instead of thrown: the first short read, over-long string or failed write
// sets it, and from then on reads give zeros and empty strings and writes do nothing. Readers of
// counted records check the count against BytesLeft() before they allocate for it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "classlib/byte_string.h"

class CFile;

class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    CArchive(CFile* file, Mode mode, size_t bufferSize = 4096);
    ~CArchive(); // a storing archive writes what it buffered
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return mode_ == load; }
    bool IsStoring() const { return mode_ == store; }
    bool Failed() const { return failed_; }
    void SetFailed() { failed_ = true; }

    // Loading: the bytes still to be read (0 once failed).
    uint64_t BytesLeft() const;
    // Whether count records of at least bytesEach bytes can still be read; sets the failure when
    // they cannot, so a corrupt count stops the reader before it allocates.
    bool Holds(uint64_t count, uint64_t bytesEach);

    uint8_t ReadU8();
    uint16_t ReadU16();
    int16_t ReadI16() { return static_cast<int16_t>(ReadU16()); }
    uint32_t ReadU32();
    int32_t ReadI32() { return static_cast<int32_t>(ReadU32()); }
    float ReadFloat();
    bool ReadBytes(void* buffer, size_t n);
    // A length byte, then that many characters.
    CString ReadShortString();
    // The counted form: a length byte below 255; else 0xFF and a 16-bit length below 0xFFFF;
    // else 0xFF, 0xFFFF and a 32-bit length; then the characters.
    CString ReadString();

    void WriteU8(uint8_t v);
    void WriteU16(uint16_t v);
    void WriteI16(int16_t v) { WriteU16(static_cast<uint16_t>(v)); }
    void WriteU32(uint32_t v);
    void WriteI32(int32_t v) { WriteU32(static_cast<uint32_t>(v)); }
    void WriteFloat(float v);
    void WriteBytes(const void* buffer, size_t n);
    // Fails for a string of more than 255 bytes.
    void WriteShortString(const CString& s);
    void WriteString(const CString& s);

    // Store mode: hands the buffered bytes to the file. False once failed.
    bool Flush();
    void Close();

private:
    bool fill(size_t need);

    CFile* file_;
    Mode mode_;
    bool failed_ = false;
    bool closed_ = false;
    std::vector<uint8_t> buf_;
    size_t pos_ = 0; // load: next byte in buf_
    size_t end_ = 0; // load: bytes held in buf_; store: bytes buffered
};
