// UTF-8 to Windows-1252 for the data sources, which are written in UTF-8 while every text inside
// the game is 1252.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tg {

// The 1252 byte of a code point, or -1 when 1252 has none (the five unassigned bytes included).
int codePointTo1252(uint32_t cp);
// The code point of a 1252 byte; 0 for the five unassigned bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D).
uint32_t cp1252ToCodePoint(uint8_t byte);

// Decodes one UTF-8 sequence at text[pos]; on success stores the code point and advances pos.
// Overlong forms, surrogates and values past U+10FFFF are refused.
bool nextCodePoint(std::string_view text, size_t& pos, uint32_t& cp);

struct Utf8Failure {
    size_t offset = 0;  // byte offset of the offending sequence in the input
    uint32_t cp = 0;    // its code point, 0 when the bytes are not valid UTF-8
    bool invalid = false;
};
// Converts the whole text; false at the first sequence that is not valid UTF-8 or has no 1252 byte.
bool utf8To1252(std::string_view utf8, std::string& out, Utf8Failure* failure = nullptr);
std::string cp1252ToUtf8(std::string_view text);

} // namespace tg
