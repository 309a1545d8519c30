// Whole-file reading and writing for the build tools. A file is written under a temporary name and
// renamed, so a failed or interrupted step never leaves a half-written output behind.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tg {

bool readFile(const std::string& path, std::vector<uint8_t>& out, std::string* error = nullptr);
bool readTextFile(const std::string& path, std::string& out, std::string* error = nullptr);
bool writeFile(const std::string& path, const void* data, size_t size, std::string* error = nullptr);
inline bool writeFile(const std::string& path, const std::vector<uint8_t>& data, std::string* error = nullptr) {
    return writeFile(path, data.data(), data.size(), error);
}
inline bool writeFile(const std::string& path, std::string_view data, std::string* error = nullptr) {
    return writeFile(path, data.data(), data.size(), error);
}
// The last component of a path (after the last '/' or '\').
std::string baseName(const std::string& path);

} // namespace tg
