// CMemFile: a file in memory. Made over bytes that the caller keeps alive it is read-only; made
// empty it collects what is written (the build tools write scene files into packs this way).
#pragma once
#include <cstdint>
#include <vector>

#include "classlib/file.h"

class CMemFile : public CFile {
public:
    CMemFile() = default;                       // writable, growing
    CMemFile(const uint8_t* data, size_t size); // read-only view, not owned

    bool Open(const char*, uint32_t) override { return false; }
    size_t Read(void* buffer, size_t n) override;
    bool Write(const void* buffer, size_t n) override;
    uint64_t GetLength() const override { return size_; }
    uint64_t GetPosition() const override { return pos_; }
    bool Seek(uint64_t position) override;
    void Close() override;
    bool IsOpen() const override { return open_; }

    // What was written (empty for a read-only file).
    const std::vector<uint8_t>& Buffer() const { return owned_; }

private:
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t pos_ = 0;
    bool readOnly_ = false;
    bool open_ = true;
    std::vector<uint8_t> owned_;
};
