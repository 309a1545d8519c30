// What the seed-corpus generators share: the output folder named on their command line, with its
// subfolders made, and files written whole.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <vector>

namespace corpus {

// The folder of argv[1] with the given subfolders made in it; false, after a usage line, when
// the command line names no single folder.
inline bool outputFolder(int argc, char** argv, std::initializer_list<const char*> subfolders,
                         std::filesystem::path& root) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return false;
    }
    root = argv[1];
    std::error_code ec;
    for (const char* sub : subfolders) std::filesystem::create_directories(root / sub, ec);
    return true;
}

// The bytes as the whole content of the file; false when any of it could not be written.
inline bool write(const std::filesystem::path& path, const std::vector<uint8_t>& b) {
    FILE* f = std::fopen(path.string().c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace corpus
