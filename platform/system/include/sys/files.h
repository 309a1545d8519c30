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
// True when the folder exists and this process may create files in it.
SYS_API bool folderWritable(const std::string& path);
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
    // Creates the file for writing; fails when the name exists in any form (file, link, folder).
    bool createNew(const std::string& path);
    size_t read(void* buffer, size_t n);
    size_t write(const void* buffer, size_t n);
    bool flush(); // to the disk (fsync)
    void close();
    bool isOpen() const { return fd_ >= 0; }
    int descriptor() const { return fd_; }
    int64_t size() const;

private:
    int fd_ = -1;
};

// A file written whole: the bytes go to "<target>.tmp", made new beside the target (never opened
// through a name that exists: a stale one, or a link planted there, is removed first, not
// followed), which commit() renames over the target. Until then, and whenever a step fails, the
// target stays as it was; a temporary file not committed is removed. A target that exists but is
// not a plain file (a folder, a device) is refused.
class SYS_API ReplacingFile {
public:
    explicit ReplacingFile(const std::string& target);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    bool isOpen() const { return file_.isOpen(); }
    // False once any write came short.
    bool write(const void* buffer, size_t n);
    // To the disk, then renamed over the target. True when the target now holds what was written.
    bool commit();
    // Drops what was written; the target stays as it was.
    void abandon();
    // The errno of the step that failed (0 when none did).
    int error() const { return error_; }
    const std::string& temporaryPath() const { return temporary_; }

private:
    File file_;
    std::string target_, temporary_;
    bool failed_ = false;
    int error_ = 0;
};
// One call of the above for bytes at hand.
SYS_API bool writeWholeFile(const std::string& path, const void* bytes, size_t size);
// True when nothing is at the path, or a plain file (also through a link).
SYS_API bool isPlainFileOrAbsent(const std::string& path);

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
