// Files, folders and paths. Paths arrive as the game writes them ('\' and any case) and are
// matched against the disk one component at a time.
#include "sys/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace sys {
namespace {

// Folds only the letters A to Z; other bytes, accented letters included, must match exactly. Both
// strings must end together, so "data" does not match "data1".
bool equalNoCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return i == a.size() && !b[i];
}

// Uses lstat, so a link counts as present even when its target is gone.
bool entryExists(const std::string& p) {
    struct stat st;
    return lstat(p.c_str(), &st) == 0;
}

std::string join(const std::string& base, const std::string& name) {
    if (base.empty()) return name;
    if (base.back() == '/') return base + name;
    return base + "/" + name;
}

} // namespace

// Walks the path and swaps each component for its spelling on disk. With a folder "data" holding
// no such file, "Data\New.sav" becomes "data/New.sav", so a new file lands in the existing folder
// and keeps its own name as written.
std::string resolvePath(const std::string& path) {
    std::string p(path);
    for (char& c : p)
        if (c == '\\') c = '/';
    // A path already spelled right is returned here without listing a folder.
    if (p.empty() || entryExists(p)) return p;

    bool absolute = p[0] == '/';
    bool trailing = p.size() > 1 && p.back() == '/';
    std::vector<std::string> parts;
    size_t i = 0;
    while (i < p.size()) {
        size_t j = p.find('/', i);
        if (j == std::string::npos) j = p.size();
        // Empty components from doubled slashes are dropped; the leading slash survives through
        // absolute.
        if (j > i) parts.emplace_back(p, i, j - i);
        i = j + 1;
    }
    std::string cur = absolute ? "/" : "";
    bool onDisk = true; // once a component is missing, the rest is kept as written
    for (const std::string& part : parts) {
        std::string exact = join(cur, part);
        // An exact match wins over other spellings, and "." and ".." are never looked up in a
        // listing.
        if (!onDisk || part == "." || part == ".." || entryExists(exact)) {
            cur = exact;
            if (onDisk && !entryExists(cur)) onDisk = false;
            continue;
        }
        std::string best;
        // An empty cur means a relative path, listed through "." without adding it to the result.
        // A folder that cannot be listed counts as having no match.
        if (DIR* d = opendir(cur.empty() ? "." : cur.c_str())) {
            // Directory order is arbitrary; the smallest matching name makes the choice stable.
            while (dirent* e = readdir(d)) {
                // Order is by byte value, so "DATA" is preferred to "Data", and that to "data".
                if (equalNoCase(part, e->d_name) && (best.empty() || best > e->d_name)) best = e->d_name;
            }
            closedir(d);
        }
        if (best.empty()) {
            cur = exact;
            onDisk = false;
        } else {
            cur = join(cur, best);
        }
    }
    // Splitting lost the final slash, so it is put back.
    if (trailing && !cur.empty() && cur.back() != '/') cur += '/';
    return cur;
}

// Follows links, and counts whatever is not a folder as a file.
bool fileExists(const std::string& path) {
    struct stat st;
    return stat(resolvePath(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool folderExists(const std::string& path) {
    struct stat st;
    return stat(resolvePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool folderWritable(const std::string& path) {
    // Adding or removing entries in a folder needs search permission as well as write.
    return folderExists(path) && access(resolvePath(path).c_str(), W_OK | X_OK) == 0;
}

// Makes only the last component; a missing parent is a failure. A folder that already exists
// counts as success, but a file of that name does not.
bool createFolder(const std::string& path) {
    std::string p = resolvePath(path);
    if (mkdir(p.c_str(), 0755) == 0) return true;
    return errno == EEXIST && folderExists(p);
}

bool removeFile(const std::string& path) { return unlink(resolvePath(path).c_str()) == 0; }

// The new name is resolved too, so renaming onto "SAVE.DAT" replaces an existing "save.dat"
// instead of leaving two files.
bool renameFile(const std::string& from, const std::string& to) {
    return rename(resolvePath(from).c_str(), resolvePath(to).c_str()) == 0;
}

std::string moduleFileName() {
    char buf[PATH_MAX];
    // readlink does not end the string with a zero, so the length it returns is used below.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return std::string();
    std::string p(buf, static_cast<size_t>(n));
    for (char& c : p)
        if (c == '/') c = '\\';
    return p;
}

// ---- File ----
File::~File() { close(); }

bool File::open(const std::string& path, uint32_t access, bool createAlways) {
    // The object can be reused: an earlier descriptor is released first, even if the new open then
    // fails.
    close();
    int flags = O_CLOEXEC;
    if ((access & FILE_READ) && (access & FILE_WRITE))
        flags |= O_RDWR;
    else if (access & FILE_WRITE)
        flags |= O_WRONLY;
    else
        flags |= O_RDONLY;
    if (createAlways) flags |= O_CREAT | O_TRUNC;
    std::string p = resolvePath(path);
    fd_ = ::open(p.c_str(), flags, 0644);
    if (fd_ < 0) return false;
    struct stat st;
    // The system lets a folder be opened for reading, so it has to be refused here.
    if (fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode)) {
        close();
        return false;
    }
    return true;
}

// Fails if the name exists in any form, a link included. On failure errno is left as open set it,
// and ReplacingFile relies on that.
bool File::createNew(const std::string& path) {
    close();
    fd_ = ::open(resolvePath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    return fd_ >= 0;
}

// Repeats short reads, so a result below n means the end of the file or an error, not just a
// pause.
size_t File::read(void* buffer, size_t n) {
    if (fd_ < 0 || !buffer) return 0;
    size_t done = 0;
    while (done < n) {
        ssize_t r = ::read(fd_, static_cast<char*>(buffer) + done, n - done);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        done += static_cast<size_t>(r);
    }
    return done;
}

size_t File::write(const void* buffer, size_t n) {
    if (fd_ < 0 || !buffer) return 0;
    size_t done = 0;
    while (done < n) {
        ssize_t r = ::write(fd_, static_cast<const char*>(buffer) + done, n - done);
        if (r < 0 && errno == EINTR) continue;
        // Stops with the count so far; callers see failure as a result smaller than n.
        if (r <= 0) break;
        done += static_cast<size_t>(r);
    }
    return done;
}

bool File::flush() { return fd_ >= 0 && fsync(fd_) == 0; }

// Can be called repeatedly, since the descriptor is set to -1 afterwards.
void File::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

int64_t File::size() const {
    struct stat st;
    if (fd_ < 0 || fstat(fd_, &st) != 0) return -1;
    return static_cast<int64_t>(st.st_size);
}

// ---- FileMapping ----
FileMapping::~FileMapping() { close(); }

// The bytes are read into memory rather than mapped: a mapped file that is cut or replaced under
// the running game (a new build copied over its folder) faults with SIGBUS on the next read.
bool FileMapping::open(const std::string& path) {
    // Dropped first, so a failed open leaves nothing loaded instead of the previous file's bytes.
    close();
    int fd = ::open(resolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
        ::close(fd);
        return false;
    }
    const size_t size = static_cast<size_t>(st.st_size);
    // If memory runs out the pointer is null, the loop is skipped and open returns false without
    // throwing.
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[size]);
    size_t done = 0;
    while (bytes && done < size) {
        ssize_t r = ::read(fd, bytes.get() + done, size - done);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        done += static_cast<size_t>(r);
    }
    ::close(fd);
    // A file cut while it was read is refused, not taken as the shorter file.
    if (!bytes || done != size) return false;
    bytes_ = std::move(bytes);
    // Borrowed from bytes_; it is valid until close or the next open.
    data_ = bytes_.get();
    size_ = size;
    return true;
}

void FileMapping::close() {
    bytes_.reset();
    data_ = nullptr;
    size_ = 0;
}

// ---- ReplacingFile ----
bool isPlainFileOrAbsent(const std::string& path) {
    struct stat st;
    // Only a missing path counts as absent. Other errors, such as a folder that may not be
    // searched, give false.
    if (stat(resolvePath(path).c_str(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode);
}

// Data goes to a ".tmp" file beside the target, so the rename in commit stays within one folder
// and swaps the content in one step. Until then the target is untouched.
ReplacingFile::ReplacingFile(const std::string& target)
    : target_(resolvePath(target)), temporary_(target_ + ".tmp") {
    if (!isPlainFileOrAbsent(target_)) {
        error_ = EISDIR;
        return;
    }
    // A few tries: a name planted again between the removal and the creation is not followed either.
    for (int attempt = 0; attempt < 3 && !file_.isOpen(); ++attempt) {
        if (file_.createNew(temporary_)) break;
        error_ = errno;
        // A leftover from an earlier run gives EEXIST and is removed for another try; other errors
        // end the loop at once.
        if (errno != EEXIST || unlink(temporary_.c_str()) != 0) break;
    }
    if (file_.isOpen()) {
        error_ = 0;
        // The new file keeps the old one's permissions.
        struct stat st;
        if (stat(target_.c_str(), &st) == 0) fchmod(file_.descriptor(), st.st_mode & 07777);
    }
}

// Without a commit, the temporary file is removed and the target stays as it was.
ReplacingFile::~ReplacingFile() { abandon(); }

bool ReplacingFile::write(const void* buffer, size_t n) {
    if (!file_.isOpen() || failed_) return false;
    // A write that stops without an error leaves errno alone; clearing it here keeps an old value
    // from being reported, and ENOSPC is used instead.
    errno = 0;
    if (n && file_.write(buffer, n) != n) {
        // Failure sticks: later writes are refused, so commit cannot install a file with a gap in
        // it.
        failed_ = true;
        error_ = errno ? errno : ENOSPC;
    }
    return !failed_;
}

bool ReplacingFile::commit() {
    if (!file_.isOpen() || failed_) {
        abandon();
        return false;
    }
    // The data is flushed before the rename, so that the target's name does not pass to content
    // not yet on disk.
    bool ok = file_.flush();
    // Saved before close and unlink, which may change errno.
    if (!ok) error_ = errno;
    file_.close();
    if (ok && rename(temporary_.c_str(), target_.c_str()) != 0) {
        error_ = errno;
        ok = false;
    }
    if (!ok) unlink(temporary_.c_str());
    failed_ = true; // done: nothing more is written or removed
    return ok;
}

void ReplacingFile::abandon() {
    // After a commit the file is closed, so the destructor stops here and does not unlink a ".tmp"
    // made since by someone else.
    if (!file_.isOpen()) return;
    file_.close();
    unlink(temporary_.c_str());
    failed_ = true;
}

// A size of 0 writes an empty file. If the write fails, commit is skipped and the destructor
// clears up.
bool writeWholeFile(const std::string& path, const void* bytes, size_t size) {
    ReplacingFile file(path);
    return file.write(bytes, size) && file.commit();
}

// ---- InstanceLock ----
InstanceLock::InstanceLock(const std::string& name) {
    std::string dir;
    const char* rt = std::getenv("XDG_RUNTIME_DIR");
    struct stat st;
    if (rt && rt[0] == '/' && stat(rt, &st) == 0 && S_ISDIR(st.st_mode)) dir = rt;
    std::string file;
    // With separators replaced, the name cannot lead to another folder: "a/b" becomes "a_b".
    for (char c : name) file += (c == '/' || c == '\\' || c == '\0') ? '_' : c;
    if (file.empty()) file = "instance";
    if (dir.empty()) {
        // The shared folder holds every user's locks: the user's id keeps them apart.
        dir = "/tmp";
        file += '-';
        file += std::to_string(getuid());
    }
    std::string p = dir + "/" + file + ".lock";
    // Close-on-exec: a program the game starts must not keep the lock after the game ends.
    int fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    int r;
    // Does not wait: a lock held elsewhere fails at once with EWOULDBLOCK, and only a signal
    // causes another try.
    while ((r = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (r != 0) {
        // Only a lock held elsewhere means another instance; other errors leave this false.
        alreadyRunning_ = errno == EWOULDBLOCK;
        ::close(fd);
        return;
    }
    fd_ = fd;
}

InstanceLock::~InstanceLock() { close(); }

void InstanceLock::close() {
    if (fd_ >= 0) ::close(fd_); // the lock goes with the descriptor; the file stays for the next start
    fd_ = -1;
}

} // namespace sys
