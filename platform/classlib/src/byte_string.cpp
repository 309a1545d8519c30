/*
 * Byte searches, ASCII case changes and printf formatting over the std::string inside CString. A
 * search without a match gives -1, and bytes other than the ASCII letters keep their value in any
 * locale.
 */
#include "classlib/byte_string.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

int CString::Find(char c) const {
    const size_t i = s_.find(c);
    return i == std::string::npos ? -1 : static_cast<int>(i);
}

int CString::ReverseFind(char c) const {
    const size_t i = s_.rfind(c);
    return i == std::string::npos ? -1 : static_cast<int>(i);
}

void CString::MakeUpper() {
    for (char& c : s_)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

void CString::MakeLower() {
    for (char& c : s_)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

CString CString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    // Measuring uses up args, so the second pass needs its own copy.
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string out;
    // An encoding error (negative n) gives an empty string, like empty output.
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, again);
        out.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(again);
    return CString(std::move(out));
}
