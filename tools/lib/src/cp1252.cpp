#include "tg/cp1252.h"

namespace tg {
namespace {
// Code points of 0x80..0x9F; 0 where 1252 leaves the byte unassigned.
constexpr uint16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
} // namespace

uint32_t cp1252ToCodePoint(uint8_t byte) {
    if (byte >= 0x80 && byte < 0xA0) return kHigh[byte - 0x80];
    return byte;
}

int codePointTo1252(uint32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return int(cp);
    if (cp == 0) return -1;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] != 0 && kHigh[i] == cp) return 0x80 + i;
    return -1;
}

bool nextCodePoint(std::string_view text, size_t& pos, uint32_t& cp) {
    if (pos >= text.size()) return false;
    const auto b0 = uint8_t(text[pos]);
    int extra;
    uint32_t value, minimum;
    if (b0 < 0x80) {
        cp = b0;
        ++pos;
        return true;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1, value = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, value = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, value = b0 & 0x07, minimum = 0x10000;
    } else {
        return false;
    }
    if (text.size() - pos <= size_t(extra)) return false;
    for (int i = 1; i <= extra; ++i) {
        const auto b = uint8_t(text[pos + size_t(i)]);
        if ((b & 0xC0) != 0x80) return false;
        value = value << 6 | (b & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    cp = value;
    pos += size_t(extra) + 1;
    return true;
}

bool utf8To1252(std::string_view utf8, std::string& out, Utf8Failure* failure) {
    out.clear();
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        const size_t start = pos;
        uint32_t cp = 0;
        if (!nextCodePoint(utf8, pos, cp)) {
            if (failure) *failure = Utf8Failure{start, 0, true};
            return false;
        }
        const int b = codePointTo1252(cp);
        if (b < 0) {
            if (failure) *failure = Utf8Failure{start, cp, false};
            return false;
        }
        out.push_back(char(uint8_t(b)));
    }
    return true;
}

std::string cp1252ToUtf8(std::string_view text) {
    std::string out;
    for (char ch : text) {
        const uint32_t cp = cp1252ToCodePoint(uint8_t(ch));
        if (cp == 0 && ch != 0) continue;
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            out.push_back(char(0xC0 | cp >> 6));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xE0 | cp >> 12));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

} // namespace tg
