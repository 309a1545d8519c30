// The game's texts: UTF-8 sources with one [key] section per text, each line of the text a quoted
// line, ";" comments; compiled into the four 1252 text packs, which are profile files that the game
// reads one section at a time into a 4096-byte block.
#pragma once
#include <cstddef>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tg {

inline constexpr size_t kTextSectionBytes = 4096;
inline constexpr int kTextPackCount = 4;

struct TextItem {
    std::string key;
    std::vector<std::string> lines; // 1252, without the surrounding quotes
    std::string file;
    int line = 0; // of the [key] line
};

// Appends the texts of one source; each problem becomes an error "file:line: message".
void parseTextSource(std::string_view content, const std::string& file, std::vector<TextItem>& texts,
                     std::vector<std::string>& errors);

// Which pack (0 to 3 for txt1 to txt4) holds a key, by its family prefix.
int textPackOf(std::string_view key);

// Bytes the game needs for the section: each stored line, quotes included, with its NUL, then the
// final NUL.
size_t textSectionBytes(const TextItem& text);

// Checks the texts together (a key defined once, in any case; each section fits the block) and
// writes the four packs: CRLF lines, sections in the order given. False when anything failed.
bool buildTextPacks(const std::vector<TextItem>& texts, std::array<std::string, kTextPackCount>& packs,
                    std::vector<std::string>& errors);

} // namespace tg
