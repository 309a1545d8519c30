// CString: a string of 8-bit characters (Windows-1252 in this program) that may hold any byte,
// NUL included, with the few helpers the scene code uses.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    CString(const char* s) : s_(s ? s : "") {}
    CString(const char* s, size_t n) : s_(s, n) {}
    CString(std::string s) : s_(std::move(s)) {}
    CString(std::string_view s) : s_(s) {}

    size_t GetLength() const { return s_.size(); }
    bool IsEmpty() const { return s_.empty(); }
    void Empty() { s_.clear(); }
    const char* c_str() const { return s_.c_str(); }
    const std::string& Str() const { return s_; }
    std::string& Str() { return s_; }
    char operator[](size_t i) const { return s_[i]; }

    // Index of the first / last occurrence, -1 when absent.
    int Find(char c) const;
    int ReverseFind(char c) const;
    CString Left(size_t n) const { return CString(s_.substr(0, n)); }
    CString Mid(size_t first) const { return first >= s_.size() ? CString() : CString(s_.substr(first)); }
    // ASCII letters only: the names it is used on are file names.
    void MakeUpper();
    void MakeLower();

    // printf formatting into a new string.
    static CString Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

    CString& operator+=(const CString& o) {
        s_ += o.s_;
        return *this;
    }
    friend CString operator+(const CString& a, const CString& b) { return CString(a.s_ + b.s_); }
    friend bool operator==(const CString& a, const CString& b) { return a.s_ == b.s_; }
    friend bool operator<(const CString& a, const CString& b) { return a.s_ < b.s_; }

private:
    std::string s_;
};
