// Windows-1252, the one 8-bit code page of every text inside the program.
#pragma once
#include <cstdint>
#include <string>

#include "sys/export.h"

namespace sys {

// UTF-8 to 1252; characters that 1252 lacks are dropped (or, with 'ok', reported).
SYS_API std::string utf8To1252(const std::string& utf8, bool* ok = nullptr);
SYS_API std::string cp1252ToUtf8(const std::string& text);
// The code point of a 1252 byte (0 for the five unassigned bytes).
SYS_API uint32_t cp1252ToCodePoint(uint8_t byte);
// The 1252 byte of a code point, or -1.
SYS_API int codePointTo1252(uint32_t cp);
// Character classes of 1252 (letters include the accented ones).
SYS_API bool isCharAlpha(uint8_t c);
SYS_API bool isCharAlphaNumeric(uint8_t c);

} // namespace sys
