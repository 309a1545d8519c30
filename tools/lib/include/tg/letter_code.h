// The letter code of the rule tables: each byte of a value is written as two letters of the run
// 'a'..'p', the first for the high four bits, the second for the low four bits.
#pragma once
#include <string>
#include <string_view>

namespace tg {

inline constexpr char kLetterCodeFirst = 'a';

std::string encodeLetterPairs(std::string_view bytes);
// Decodes as the game does: pairs up to the first NUL, a lone last letter dropped. False (and out
// left as far as it got) when a character lies outside the sixteen letters.
bool decodeLetterPairs(std::string_view text, std::string& out);

} // namespace tg
