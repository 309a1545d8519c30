/*
 * Wraps one POSIX descriptor, fd_, where -1 means closed. Read and Write repeat the system call
 * until the whole amount has moved, so a short count from Read means the end of the file or an
 * error. On a closed file the calls fail or give 0.
 */
#include "classlib/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

CFile::~CFile() { CFile::Close(); }

bool CFile::Open(const char* path, uint32_t flags) {
    // Close is virtual, so a derived class also drops its own state when an object is opened
    // again.
    Close();
    if (!path) return false;
    int mode = O_RDONLY;
    if (flags & modeWrite) mode = O_WRONLY;
    // Tested after modeWrite, so it wins when both flags are set.
    if (flags & modeReadWrite) mode = O_RDWR;
    if (flags & modeCreate) mode |= O_CREAT | O_TRUNC;
    do {
        fd_ = ::open(path, mode | O_CLOEXEC, 0644);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) return false;
    struct stat st;
    // A folder opens for reading on Linux; it is no file.
    if (::fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode)) {
        Close();
        return false;
    }
    return true;
}

size_t CFile::Read(void* buffer, size_t n) {
    if (fd_ < 0 || !buffer) return 0;
    size_t got = 0;
    auto* p = static_cast<char*>(buffer);
    while (got < n) {
        const ssize_t r = ::read(fd_, p + got, n - got);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += static_cast<size_t>(r);
    }
    return got;
}

bool CFile::Write(const void* buffer, size_t n) {
    if (fd_ < 0 || (!buffer && n)) return false;
    size_t done = 0;
    const auto* p = static_cast<const char*>(buffer);
    while (done < n) {
        const ssize_t r = ::write(fd_, p + done, n - done);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        done += static_cast<size_t>(r);
    }
    return true;
}

uint64_t CFile::GetLength() const {
    struct stat st;
    if (fd_ < 0 || ::fstat(fd_, &st) != 0 || st.st_size < 0) return 0;
    return static_cast<uint64_t>(st.st_size);
}

uint64_t CFile::GetPosition() const {
    if (fd_ < 0) return 0;
    const off_t at = ::lseek(fd_, 0, SEEK_CUR);
    return at < 0 ? 0 : static_cast<uint64_t>(at);
}

bool CFile::Seek(uint64_t position) {
    return fd_ >= 0 && position <= INT64_MAX && ::lseek(fd_, static_cast<off_t>(position), SEEK_SET) >= 0;
}

void CFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    // Forgetting the number keeps a second Close from closing a descriptor the system has since
    // given to someone else.
    fd_ = -1;
}
