/*
 * Reads profile files through the sys calls and turns their text into strings, numbers and small
 * tuples. The typed readers all go through getString, which fetches a value into a fixed buffer
 * and, when decoding is on, undoes the letter code. Whole sections are read as one block that a
 * ProfileSection owns and walks with a cursor. Writing stores text as given, whatever the decoding
 * setting.
 */
#include "app/profile_file.h"

#include <cstdlib>
#include <cstring>

#include "app/string_utils.h"
#include "sys/profile.h"

namespace {
// Includes the closing NUL: a value has at most 255 characters, or 127 bytes once decoded.
constexpr size_t kValueChars = 256;
constexpr char kRunStart = 'a';
} // namespace

// Each step passes the entry and its NUL. strlen has no bound here, so the block must end in a
// NUL.
size_t ProfileSection::skipComments(size_t p) const {
    while (p < size_ && data_[p] == ';') p += std::strlen(&data_[p]) + 1;
    return p;
}

// At the end the cursor stays put, so further calls keep returning the empty entry.
std::string ProfileSection::next() {
    if (!data_) return {};
    cursor_ = skipComments(cursor_);
    if (cursor_ >= size_ || data_[cursor_] == '\0') return {};
    size_t len = strnlen(&data_[cursor_], size_ - cursor_);
    std::string entry(&data_[cursor_], len);
    cursor_ += len + 1;
    return entry;
}

// Walks a copy of the cursor, so a caller can count first and then read the same entries with
// next.
int ProfileSection::count() const {
    if (!data_) return 0;
    int n = 0;
    size_t p = cursor_;
    while (true) {
        p = skipComments(p);
        if (p >= size_ || data_[p] == '\0') break;
        ++n;
        p += strnlen(&data_[p], size_ - p) + 1;
    }
    return n;
}

void ProfileSection::release() {
    data_.reset();
    size_ = 0;
    cursor_ = 0;
}

bool decodeLetterPairs(std::string& text) {
    std::string out;
    out.reserve(text.size() / 2);
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        // "gb" gives 6 and 1, which make the byte 0x61.
        int hi = text[i] - kRunStart, lo = text[i + 1] - kRunStart;
        if (hi < 0 || hi > 15 || lo < 0 || lo > 15) return false;
        out.push_back(static_cast<char>(hi << 4 | lo));
    }
    // The lone last letter adds no byte, but one outside the run still fails the whole text.
    if (text.size() % 2) {
        int last = text.back() - kRunStart;
        if (last < 0 || last > 15) return false;
    }
    // A decoded NUL ends the value, as it would in the caller's character buffer.
    size_t nul = out.find('\0');
    if (nul != std::string::npos) out.resize(nul);
    text = std::move(out);
    return true;
}

std::string encodeLetterPairs(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    // Unsigned, so that bytes from 0x80 up shift to 8..15 and not to negative numbers. 0x4B
    // becomes "el".
    for (unsigned char c : bytes) {
        out.push_back(static_cast<char>(kRunStart + (c >> 4)));
        out.push_back(static_cast<char>(kRunStart + (c & 15)));
    }
    return out;
}

std::string ProfileFile::getString(const char* section, const char* key) const {
    char buf[kValueChars];
    sys::getPrivateProfileString(section, key, kMissingValue, buf, sizeof buf, path_);
    std::string value(buf);
    // The default is never decoded: a missing key must stay missing.
    if (decoding_ && value != kMissingValue && !decodeLetterPairs(value)) return kMissingValue;
    return value;
}

// A missing key reads as 0, because atol finds no digits in "<ERR>"; hasKey tells the two apart.
long ProfileFile::readInt(const char* section, const char* key) const {
    return std::atol(getString(section, key).c_str());
}

float ProfileFile::readFloat(const char* section, const char* key) const {
    return static_cast<float>(std::atof(getString(section, key).c_str()));
}

// Takes the first and the last part: a lone "5" gives {5, 5}, and of three parts the middle one is
// ignored.
std::pair<long, long> ProfileFile::readIntPair(const char* section, const char* key) const {
    std::vector<std::string> parts;
    splitString(getString(section, key), " ,", parts);
    if (parts.empty()) return {0, 0};
    return {std::atol(parts.front().c_str()), std::atol(parts.back().c_str())};
}

ProfileFile::IntTriple ProfileFile::readIntTriple(const char* section, const char* key) const {
    std::vector<std::string> parts;
    splitString(getString(section, key), " ,", parts);
    IntTriple t;
    if (parts.size() > 0) t.a = std::atol(parts[0].c_str());
    if (parts.size() > 1) t.b = std::atol(parts[1].c_str());
    if (parts.size() > 2) t.c = std::atol(parts[2].c_str());
    return t;
}

// Only the first character of each part counts; absent parts stay NUL.
ProfileFile::CharTriple ProfileFile::readThreeChars(const char* section, const char* key) const {
    std::vector<std::string> parts;
    splitString(getString(section, key), " ,", parts);
    CharTriple t;
    if (parts.size() > 0) t.a = parts[0][0];
    if (parts.size() > 1) t.b = parts[1][0];
    if (parts.size() > 2) t.c = parts[2][0];
    return t;
}

// Compares the raw value with a default of its own, so a key with an empty or undecodable value
// still counts as present.
bool ProfileFile::hasKey(const char* section, const char* key) const {
    static constexpr const char* kProbe = "__default__";
    char buf[128];
    sys::getPrivateProfileString(section, key, kProbe, buf, sizeof buf, path_);
    return std::strcmp(buf, kProbe) != 0;
}

ProfileSection ProfileFile::readSection(const char* section, size_t size) const {
    // Two bytes hold the NUL pair of an empty section, and the zeroed block reads as empty if
    // nothing is written to it.
    if (size < 2) size = 2;
    std::unique_ptr<char[]> block(new char[size]());
    sys::getPrivateProfileSection(section, block.get(), size, path_);
    return ProfileSection(std::move(block), size);
}

bool ProfileFile::writeString(const char* section, const char* key, const std::string& value) const {
    return sys::writePrivateProfileString(section, key, value.c_str(), path_);
}

bool ProfileFile::writeInt(const char* section, const char* key, long value) const {
    return writeString(section, key, std::to_string(value));
}
