#include <gtest/gtest.h>

#include "tg/letter_code.h"

using tg::decodeLetterPairs;
using tg::encodeLetterPairs;

TEST(LetterCode, EncodesHandMadeExamples) {
    // 'H' 0x48 -> e i, 'i' 0x69 -> g j; 0xE9 -> o j; 0x00 -> a a; 0xFF -> p p.
    const struct {
        std::string plain, coded;
    } cases[] = {
        {"", ""},
        {"Hi", "eigj"},
        {"120", "dbdcda"},
        {"\xE9t\xE9", "ojheoj"},
        {std::string("\x00\xFF", 2), "aapp"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encodeLetterPairs(c.plain), c.coded);
        std::string back;
        ASSERT_TRUE(decodeLetterPairs(c.coded, back));
        EXPECT_EQ(back, c.plain);
    }
}

TEST(LetterCode, RoundTripsEveryByte) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(char(b));
    const std::string coded = encodeLetterPairs(all);
    ASSERT_EQ(coded.size(), 512u);
    for (char c : coded) EXPECT_TRUE(c >= 'a' && c <= 'p');
    std::string back;
    ASSERT_TRUE(decodeLetterPairs(coded, back));
    EXPECT_EQ(back, all);
}

TEST(LetterCode, DecodesAsTheGameReads) {
    const struct {
        std::string coded;
        bool ok;
        std::string plain;
    } cases[] = {
        {"eigje", true, "Hi"},                      // a lone last letter is dropped
        {std::string("eig\0jj", 6), true, "H"},     // the NUL ends the text inside a pair
        {std::string("ei\0gj", 5), true, "H"},      // and between pairs
        {"eq", false, ""},                          // 'q' is past the sixteen letters
        {"eI", false, ""},                          // upper case is not part of the run
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(decodeLetterPairs(c.coded, out), c.ok) << c.coded;
        if (c.ok) {
            EXPECT_EQ(out, c.plain);
        }
    }
}
