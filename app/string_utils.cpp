/*
 * Trims, splits and formats text without keeping any state between calls. The helpers return new
 * values, while splitString adds to a vector the caller owns. Trimming removes the blank character
 * alone, so tabs and line ends stay.
 */
#include "app/string_utils.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdarg>
#include <cstdio>
#include <cstring>

std::string trimLeft(const std::string& text) {
    size_t p = text.find_first_not_of(' ');
    return p == std::string::npos ? std::string() : text.substr(p);
}

std::string trimRight(const std::string& text) {
    size_t p = text.find_last_not_of(' ');
    return p == std::string::npos ? std::string() : text.substr(0, p + 1);
}

std::string trimBlanks(const std::string& text) { return trimLeft(trimRight(text)); }

std::string toLowerCopy(const std::string& text) {
    std::string out(text);
    // A plain char may be negative, and tolower is undefined for such a value.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string formatString(const char* format, ...) {
    char buf[1024];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    if (n < 0) return {};
    return std::string(buf);
}

// With "a,,b" and delimiter ",", the first part spans 0 to 1; the next search starts on the
// delimiter at 1, skips to 3 and takes "b" up to the end of the text.
size_t splitString(const std::string& text, const char* delimiters, std::vector<std::string>& parts) {
    size_t p = 0;
    while (p < text.size()) {
        size_t start = text.find_first_not_of(delimiters, p);
        if (start == std::string::npos) break;
        size_t end = text.find_first_of(delimiters, start);
        if (end == std::string::npos) end = text.size();
        parts.push_back(text.substr(start, end - start));
        p = end;
    }
    return parts.size();
}

std::string formatInt(long n) { return std::to_string(n); }

int32_t roundShown(double v) {
    // Not a number fails both range tests below, and casting it or an out-of-range double to
    // int32_t is undefined, so all three checks come before the cast.
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return int32_t(std::round(v));
}

std::string formatIntGrouped(long long n) {
    // Work on the magnitude as unsigned so the most negative number is right too.
    unsigned long long m = n < 0 ? 0ull - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    std::string digits = std::to_string(m);
    std::string out;
    size_t lead = digits.size() % 3;
    // "123456" leaves remainder 0; without a full first group the result would begin with a blank.
    if (lead == 0) lead = 3;
    out.append(digits, 0, lead);
    for (size_t i = lead; i < digits.size(); i += 3) {
        out.push_back(' ');
        out.append(digits, i, 3);
    }
    return n < 0 ? "-" + out : out;
}
