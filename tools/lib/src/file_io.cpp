#include "tg/file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace tg {
namespace {

bool fail(std::string* error, const std::string& path, const char* what) {
    if (error) *error = std::string(what) + " " + path + ": " + std::strerror(errno);
    return false;
}

template <class Buffer> bool readInto(const std::string& path, Buffer& out, std::string* error) {
    out.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return fail(error, path, "cannot open");
    char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out.insert(out.end(), chunk, chunk + n);
    const bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) return fail(error, path, "cannot read");
    return true;
}

} // namespace

bool readFile(const std::string& path, std::vector<uint8_t>& out, std::string* error) {
    return readInto(path, out, error);
}

bool readTextFile(const std::string& path, std::string& out, std::string* error) { return readInto(path, out, error); }

bool writeFile(const std::string& path, const void* data, size_t size, std::string* error) {
    std::error_code ec;
    const std::filesystem::path target(path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    const std::string temp = path + ".part";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return fail(error, temp, "cannot create");
    const bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !written) {
        std::remove(temp.c_str());
        return fail(error, temp, "cannot write");
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return fail(error, path, "cannot replace");
    }
    return true;
}

std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace tg
