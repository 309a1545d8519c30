#include "tg/letter_code.h"

#include <algorithm>
#include <cstdint>

namespace tg {

std::string encodeLetterPairs(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char ch : bytes) {
        const auto b = uint8_t(ch);
        out.push_back(char(kLetterCodeFirst + (b >> 4)));
        out.push_back(char(kLetterCodeFirst + (b & 0x0F)));
    }
    return out;
}

bool decodeLetterPairs(std::string_view text, std::string& out) {
    out.clear();
    const size_t end = std::min(text.find('\0'), text.size());
    auto nibble = [](char c) { return int(uint8_t(c)) - kLetterCodeFirst; };
    for (size_t i = 0; i + 1 < end; i += 2) {
        const int hi = nibble(text[i]), lo = nibble(text[i + 1]);
        if (hi < 0 || hi > 15 || lo < 0 || lo > 15) return false;
        out.push_back(char(uint8_t(hi << 4 | lo)));
    }
    if (end % 2 == 1) {
        const int last = nibble(text[end - 1]);
        if (last < 0 || last > 15) return false;
    }
    return true;
}

} // namespace tg
