// The debug set's log types and line headers, and the text layout's wrapping and line lists.
#include <gtest/gtest.h>

#include "scenes/games/debug_set.h"
#include "scenes/games/text_layout.h"

namespace {

std::vector<std::string>* lines = nullptr;
std::vector<std::string>* boxes = nullptr;

class Debug : public ::testing::Test {
protected:
    void SetUp() override {
        lines = &written;
        boxes = &shown;
        set.appendLine = [](const std::string& t) { lines->push_back(t); };
        set.showBox = [](const std::string& c, const std::string& t) { boxes->push_back(c + "|" + t); };
        for (int i = 0; i < kStreamLabelCount; ++i) set.setLabel(i, streamLabel(i));
    }
    CDebugSet set;
    std::vector<std::string> written, shown;
};

TEST_F(Debug, TypeTwoWritesAndShowsNothing) {
    set.setType(2);
    for (int s = 0; s < CDebugSet::kStreams; ++s) {
        if (s) set.switchOn(s);
        set.log(s, "x");
        EXPECT_FALSE(set.error(s, "e"));
        EXPECT_FALSE(set.warning(s, "w"));
    }
    EXPECT_TRUE(written.empty());
    EXPECT_TRUE(shown.empty());
}

TEST_F(Debug, TypeFourLogsStreamsSwitchedOnAndShowsEveryLabelledError) {
    set.setType(4);
    set.log(5, "off");
    set.switchOn(5);
    set.log(5, "on");
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0], "\n  GSYS BASE :  on");
    EXPECT_TRUE(set.error(6, "boom"));
    EXPECT_EQ(shown.back(), "SCENE     : Error|boom");
    EXPECT_FALSE(set.error(60, "unlabelled"));
    set.switchOn(60); // no label: an error of its own
    EXPECT_EQ(shown.back(), "MAIN      : Error|Undefined type ON detected");
    set.switchOff(0);
    EXPECT_EQ(shown.back(), "MAIN      : Error|Main debug stream can't be turn off");
}

TEST_F(Debug, LongLabelsAreCutInTheHeader) {
    EXPECT_EQ(set.header(18), "  OFFICEBLANK: ");
    EXPECT_EQ(set.header(38), "  LAUNCH       ");
    EXPECT_EQ(set.header(0).size(), 15u);
}

// The game's "small.eft" from the built game folder's font pack measures the words.
class Layout : public ::testing::Test {
protected:
    void SetUp() override {
        pack = ogOpenPack((std::string(TAIGRUN_GAME_DIR) + "/data/fnt.pak").c_str(), 0);
        font = ogLoadFont(pack, "small.eft");
        if (!font) GTEST_SKIP() << "no font in the game folder";
        ogInitTextStyle(font, &style.style);
    }
    void TearDown() override {
        ogFree(font);
        ogClosePack(pack);
    }
    OgPack* pack = nullptr;
    OgFont* font = nullptr;
    CTextStyle style;
};

TEST_F(Layout, WrapsAtTheWidthAndAtLineFeeds) {
    std::vector<std::string> out;
    const int w = ogTextWidth(&style.style, "one two ");
    EXPECT_EQ(wrapText(style, "one two three \nfour", w, out), 3);
    EXPECT_EQ(out, (std::vector<std::string>{"one two ", "three ", "four "}));
    // Narrower than the first word: an empty first line, then the word.
    out.clear();
    EXPECT_EQ(wrapText(style, "leopards", 5, out), 2);
    EXPECT_EQ(out[0], "");
    EXPECT_EQ(out[1], "leopards ");
}

TEST(TextLayout, DrawLinesReturnsTheFirstLineThatDidNotFit) {
    CTextStyle style;
    style.style.height = 10;
    const std::vector<std::string> list(8, "line");
    // Gap 5: (100 - 0 - 5) / 15 = 6 lines fit.
    EXPECT_EQ(drawLines(style, list, 0, 0, 200, 100, 0, 5), 6);
    EXPECT_EQ(drawLines(style, list, 0, 0, 200, 100, 6, 5), 0);
    // Gap 0 is half the font's height.
    EXPECT_EQ(drawLines(style, list, 0, 0, 200, 50, 0, 0), 3);
    // A font of no height takes a pixel a line, with no gap.
    style.style.height = 0;
    EXPECT_EQ(drawLines(style, list, 0, 0, 200, 5, 0, 0), 5);
}

} // namespace
