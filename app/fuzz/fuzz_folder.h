// What the frame's fuzz targets share: a game folder of this process (with empty "data" and
// "cursors" folders) into which an input is written as one file, with the profile reader's cache
// of that file dropped, so each input is read afresh.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "sys/profile.h"

namespace appfuzz {

// The folder, ending in '/'; made on first use.
inline const std::string& folder() {
    static const std::string dir = [] {
        const std::filesystem::path p =
            std::filesystem::temp_directory_path() / ("taigrun_app_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(p / "data");
        std::filesystem::create_directories(p / "cursors");
        return p.string() + "/";
    }();
    return dir;
}

// Writes the bytes as folder() + name and returns the path.
inline std::string put(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = folder() + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    sys::flushProfileCache(path);
    return path;
}

} // namespace appfuzz
