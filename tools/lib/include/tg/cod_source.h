// Rule tables: plain profile files with comments, compiled into the .cod form in which every value
// is letter-encoded and sections and keys stay plain.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tg {

// The game reads a value into 256 characters, and the letter code doubles its length, so a plain
// value holds at most 127 characters.
inline constexpr size_t kProfileValueChars = 255;
inline constexpr size_t kMaxCodValueChars = kProfileValueChars / 2;

// Reads the plain table: [section] lines, key=value lines, blank lines and ";" comment lines; a ";"
// after a blank also starts a comment outside quotes. Each value is taken as the game's profile
// reader would see it (trimmed, one pair of surrounding quotes removed), converted to 1252 and
// letter-encoded. Writes the table with CRLF lines; false with "file:line: message" errors when a
// line is malformed, a section or a key within a section repeats, or a value is too long.
bool compileCodTable(std::string_view content, const std::string& file, std::string& out,
                     std::vector<std::string>& errors);

} // namespace tg
