// CFile: a file opened by its path as given (callers resolve the game's '\' paths first), and the
// interface that archives read and write through. Failures are results: a failed open leaves the
// file closed, reads return the bytes they got.
#pragma once
#include <cstddef>
#include <cstdint>

class CFile {
public:
    enum OpenFlags : uint32_t {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareDenyWrite = 0x0020,
        modeCreate = 0x1000, // create, or truncate an existing file
        typeBinary = 0x8000,
    };

    CFile() = default;
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    virtual bool Open(const char* path, uint32_t flags);
    virtual size_t Read(void* buffer, size_t n);
    // True when every byte was written.
    virtual bool Write(const void* buffer, size_t n);
    virtual uint64_t GetLength() const;
    virtual uint64_t GetPosition() const;
    virtual bool Seek(uint64_t position);
    virtual void Close();
    virtual bool IsOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};
