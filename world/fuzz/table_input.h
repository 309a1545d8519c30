// The rule-table fuzz targets' way in: an input read as a table file by the game's own reader.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "sys/profile.h"
#include "tg/cod_source.h"

namespace fuzzworld {

// A rule-table input through the game's own reader, which reads files: the input goes into a file
// of this process, named after the target, with the reader's cache of it dropped, and read is
// called with its path and content; first as the letter-encoded table the build would make of it (when it
// compiles), then as it stands. The file is removed afterwards.
inline void readTableInput(const uint8_t* data, size_t size, const char* target,
                           const std::function<void(const std::string& path, const std::string& content)>& read) {
    const std::string path = "/tmp/" + std::string(target) + "_" + std::to_string(getpid()) + ".cod";
    const auto readAs = [&](const std::string& content) {
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(content.data(), 1, content.size(), f);
            std::fclose(f);
        }
        sys::flushProfileCache(path);
        read(path, content);
    };
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string cod;
    std::vector<std::string> errors;
    if (tg::compileCodTable(text, "fuzz.ini", cod, errors)) readAs(cod);
    readAs(text);
    std::remove(path.c_str());
}

} // namespace fuzzworld
