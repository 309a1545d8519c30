// Files, folders and paths. The game writes paths with '\' and in any case; every function here
// accepts '\' as a separator and resolves each path component case-insensitively against the disk.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "sys/export.h"

namespace sys {

// The path as the disk has it: '\' turned into '/', each existing component matched without
// regard to case (the first exact match wins, else the first case-insensitive one). Components
// that do not exist are kept as given, so a new file can be created under its written name.
SYS_API std::string resolvePath(const std::string& path);

SYS_API bool fileExists(const std::string& path);
SYS_API bool folderExists(const std::string& path);
// True when the folder exists afterwards (made now or there before).
SYS_API bool createFolder(const std::string& path);
SYS_API bool removeFile(const std::string& path);
// Replaces 'to' by 'from' in one step (same folder).
SYS_API bool renameFile(const std::string& from, const std::string& to);
// The running program's file name and its folder, both with '\' separators ("/x/y/taigrun" gives
// "\x\y\taigrun"; the folder ends in a backslash). Empty when unknown.
SYS_API std::string moduleFileName();

// A file opened for reading or writing. Reads and writes return the bytes moved.
enum FileAccess : uint32_t { FILE_READ = 1, FILE_WRITE = 2 };
class SYS_API File {
public:
    File() = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    // createAlways truncates or creates; otherwise the file must exist.
    bool open(const std::string& path, uint32_t access, bool createAlways);
    size_t read(void* buffer, size_t n);
    size_t write(const void* buffer, size_t n);
    bool flush(); // to the disk (fsync)
    void close();
    bool isOpen() const { return fd_ >= 0; }
    int64_t size() const;

private:
    int fd_ = -1;
};

// A whole file's bytes, read at opening and kept (so later changes to the file do not reach them).
class SYS_API FileMapping {
public:
    FileMapping() = default;
    ~FileMapping();
    FileMapping(const FileMapping&) = delete;
    FileMapping& operator=(const FileMapping&) = delete;
    // False for a missing or empty file.
    bool open(const std::string& path);
    void close();
    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }

private:
    std::unique_ptr<uint8_t[]> bytes_;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

// Single instance: a lock file in the user's runtime folder, held for the process's life.
// alreadyRunning() is true when another process holds the lock of that name.
class SYS_API InstanceLock {
public:
    explicit InstanceLock(const std::string& name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    bool valid() const { return fd_ >= 0 || alreadyRunning_; }
    bool alreadyRunning() const { return alreadyRunning_; }
    void close();

private:
    int fd_ = -1;
    bool alreadyRunning_ = false;
};

} // namespace sys
