// Small wrappers over the system: keep the display on, one running copy, discarding pending input,
// file tests, whole-file reads through a mapping, a growing byte block and a file handle.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "sys/files.h"

// Keeps the display on while it lives in the state it asked for; restore() puts back exactly the
// state it found, once. A guard that asked for nothing changed nothing and restores nothing.
class PowerGuard {
public:
    explicit PowerGuard(uint32_t flags);
    void restore();
    uint32_t previous() const { return previous_; }

private:
    uint32_t previous_ = 0;
    bool held_ = false;
};
uint32_t setExecutionState(uint32_t flags);

// One running copy of the program, by name.
class InstanceMutex {
public:
    explicit InstanceMutex(const std::string& name);
    bool alreadyRunning() const { return alreadyRunning_; }
    void close();

private:
    std::unique_ptr<sys::InstanceLock> lock_;
    bool alreadyRunning_ = false;
};

// Removes pending keyboard, then mouse messages, each for at most a second.
void flushInputQueue();

bool fileExists(const std::string& path);
bool folderExists(const std::string& path);

// A whole file read through a read-only mapping, then taken out piece by piece in order.
class MappedFile {
public:
    ~MappedFile() { close(); }
    // The file's bytes, or null when it is missing, empty or cannot be mapped.
    const uint8_t* open(const std::string& path);
    // Copies n bytes from the read position and moves on. A read that would pass the end copies
    // nothing, zeroes the destination and sets the error flag.
    bool read(void* destination, size_t n);
    void close();
    size_t size() const { return map_.size(); }
    size_t position() const { return position_; }
    size_t remaining() const { return map_.size() - position_; }
    bool failed() const { return failed_; }
    const uint8_t* view() const { return map_.data(); }

private:
    sys::FileMapping map_;
    size_t position_ = 0;
    bool failed_ = false;
};

// A block of bytes that grows in steps of its granularity and never shrinks below what it holds.
class ByteBuffer {
public:
    ByteBuffer(size_t initialSize, size_t granularity);
    ~ByteBuffer() { release(); }
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    // Grows the capacity to n rounded up past the next multiple of the granularity. False when the
    // size would overflow or memory runs out; the contents stay as they were.
    bool reserve(size_t n);
    // Appends n bytes; returns the new used size, or 0 on failure (nothing appended).
    size_t append(const void* source, size_t n);
    void release();

    const uint8_t* data() const { return data_.get(); }
    uint8_t* data() { return data_.get(); }
    size_t size() const { return used_; }
    size_t capacity() const { return capacity_; }
    void clear() { used_ = 0; }

private:
    std::unique_ptr<uint8_t[]> data_;
    size_t used_ = 0;
    size_t capacity_ = 0;
    size_t granularity_ = 0;
};

// A file handle that closes when it goes.
class FileHandle {
public:
    FileHandle() = default;
    FileHandle(const std::string& path, uint32_t access, bool createAlways) { open(path, access, createAlways); }
    virtual ~FileHandle() = default;
    bool open(const std::string& path, uint32_t access, bool createAlways);
    size_t read(void* buffer, size_t n) { return file_.read(buffer, n); }
    size_t write(const void* buffer, size_t n) { return file_.write(buffer, n); }
    bool flush() { return file_.flush(); }
    void close() { file_.close(); }
    bool isOpen() const { return file_.isOpen(); }

private:
    sys::File file_;
};

std::string intToString(long n);
long toInt(const std::string& text);
double toFloat(const std::string& text);
