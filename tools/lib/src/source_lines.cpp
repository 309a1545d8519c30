/*
 * Helpers for line-based source files: cutting text into lines, trimming, checking names and
 * wording messages.
 */
#include "tg/source_lines.h"

#include <cstdint>
#include <cstdio>

namespace tg {

// The views point into the content, which must outlive them. A UTF-8 byte order mark is dropped,
// and a final newline adds no empty line: "a\n" gives one line, "a\n\nb" three.
std::vector<std::string_view> splitLines(std::string_view content) {
    if (content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);
    std::vector<std::string_view> lines;
    while (!content.empty()) {
        const size_t nl = content.find('\n');
        std::string_view line = content.substr(0, nl);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (nl == std::string_view::npos) break;
        content.remove_prefix(nl + 1);
    }
    return lines;
}

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::string located(const std::string& file, int line, const std::string& message) {
    return file + ":" + std::to_string(line) + ": " + message;
}

// Accepts printable ASCII without blanks, less the characters that have a meaning in section
// files. The cast makes bytes from 0x80 up fail whether or not char is signed.
bool isPlainName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name) {
        const auto u = uint8_t(c);
        if (u <= 0x20 || u >= 0x7F) return false;
        if (c == '[' || c == ']' || c == '=' || c == ';' || c == '"') return false;
    }
    return true;
}

// Pads to at least four digits: 0x41 gives U+0041.
std::string codePointName(uint32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", unsigned(cp));
    return buf;
}

} // namespace tg
