#include "sys/text1252.h"

namespace sys {
namespace {

// Code points of bytes 0x80..0x9F; 0 marks the five unassigned bytes. The rest equals Latin-1.
constexpr uint16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

uint32_t cp1252ToCodePoint(uint8_t byte) {
    if (byte >= 0x80 && byte < 0xA0) return kHigh[byte - 0x80];
    return byte;
}

int codePointTo1252(uint32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] && kHigh[i] == cp) return 0x80 + i;
    return -1;
}

std::string utf8To1252(const std::string& utf8, bool* ok) {
    std::string out;
    out.reserve(utf8.size());
    bool all = true;
    size_t i = 0, n = utf8.size();
    auto byte = [&](size_t k) { return static_cast<uint8_t>(utf8[k]); };
    while (i < n) {
        uint8_t c = byte(i);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        uint32_t cp = 0;
        bool good = len != 0 && n - i >= len;
        if (good) {
            cp = len == 1 ? c : len == 2 ? (c & 0x1Fu) : len == 3 ? (c & 0x0Fu) : (c & 0x07u);
            for (size_t k = 1; k < len && good; ++k) {
                if ((byte(i + k) & 0xC0) != 0x80)
                    good = false;
                else
                    cp = (cp << 6) | (byte(i + k) & 0x3Fu);
            }
            // Overlong forms and surrogates are not characters.
            static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
            if (good && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) good = false;
        }
        if (!good) {
            all = false;
            ++i;
            continue;
        }
        i += len;
        int b = codePointTo1252(cp);
        if (b < 0)
            all = false;
        else
            out += static_cast<char>(b);
    }
    if (ok) *ok = all;
    return out;
}

std::string cp1252ToUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        uint32_t cp = cp1252ToCodePoint(c);
        if (cp) appendUtf8(out, cp);
        else if (c == 0) out += '\0';
    }
    return out;
}

bool isCharAlpha(uint8_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    switch (c) {
    case 0x83: case 0x8A: case 0x8C: case 0x8E: case 0x9A: case 0x9C: case 0x9E: case 0x9F:
    case 0xAA: case 0xB5: case 0xBA: return true;
    default: break;
    }
    return c >= 0xC0 && c != 0xD7 && c != 0xF7;
}

bool isCharAlphaNumeric(uint8_t c) { return isCharAlpha(c) || (c >= '0' && c <= '9'); }

} // namespace sys
