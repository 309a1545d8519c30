// Line handling shared by the readers of the plain-text data sources.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tg {

// The lines of a text without their line ends (LF or CRLF); a leading UTF-8 byte-order mark is dropped.
std::vector<std::string_view> splitLines(std::string_view content);
std::string_view trimBlanks(std::string_view s); // spaces and tabs
std::string located(const std::string& file, int line, const std::string& message);
// A key or section name: printable ASCII without blanks, brackets, '=', ';' or quotes.
bool isPlainName(std::string_view name);
// "U+20AC"-style name of a code point.
std::string codePointName(uint32_t cp);

} // namespace tg
