// Reader and writer of files in profile (INI) form: Taigrun.ini, the rule tables (whose values
// are stored in a letter code that the reader undoes when asked), the text packs, book.ini and
// the score table.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The entries of one section as the system gives them: NUL-ended strings ("key=value", or the
// whole line), ended by an empty string. `next` walks them, skipping ";" entries.
class ProfileSection {
public:
    ProfileSection() = default;
    ProfileSection(std::unique_ptr<char[]> block, size_t size) : data_(std::move(block)), size_(size) {}

    // The entry at the cursor (the cursor moves past it); the empty entry at the end.
    std::string next();
    // The entries from the cursor to the end, ";" entries not counted.
    int count() const;
    void release();
    void rewind() { cursor_ = 0; }

private:
    // Start of the next entry that is not a comment, from position p; size_ when none.
    size_t skipComments(size_t p) const;

    std::unique_ptr<char[]> data_;
    size_t size_ = 0;
    size_t cursor_ = 0;
};

class ProfileFile {
public:
    ProfileFile() = default;
    explicit ProfileFile(std::string path) : path_(std::move(path)) {}

    void setPath(std::string path) { path_ = std::move(path); }
    const std::string& path() const { return path_; }
    void setDecoding(bool on) { decoding_ = on; }
    bool decoding() const { return decoding_; }

    // The value, or "<ERR>" when it is missing (or, with decoding on, not in the letter code).
    std::string getString(const char* section, const char* key) const;
    void readString(std::string& out, const char* section, const char* key) const {
        out = getString(section, key);
    }
    long readInt(const char* section, const char* key) const;
    float readFloat(const char* section, const char* key) const;
    std::pair<long, long> readIntPair(const char* section, const char* key) const;
    struct IntTriple {
        long a = 0, b = 0, c = 0;
    };
    IntTriple readIntTriple(const char* section, const char* key) const;
    struct CharTriple {
        char a = 0, b = 0, c = 0;
    };
    CharTriple readThreeChars(const char* section, const char* key) const;
    bool hasKey(const char* section, const char* key) const;
    ProfileSection readSection(const char* section, size_t size) const;

    bool writeString(const char* section, const char* key, const std::string& value) const;
    bool writeText(const char* section, const char* key, const std::string& text) const {
        return writeString(section, key, text);
    }
    bool writeInt(const char* section, const char* key, long value) const;

private:
    std::string path_;
    bool decoding_ = false;
};

inline constexpr const char* kMissingValue = "<ERR>";

// Undoes the letter code in place: each pair of letters of the run 'a'..'p' gives one byte (first
// letter the high four bits). False, with the text left as it was, when a character lies outside
// the run; a lone last letter is dropped.
bool decodeLetterPairs(std::string& text);
// The code that decodeLetterPairs undoes (used by the data build and tests).
std::string encodeLetterPairs(const std::string& bytes);
