// The parts of the menus that stand on their own: the credits pages and their layout, the rating
// formula, the score table and its file, and the text values of the result file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <unistd.h>
#include <sstream>

#include "screens/menus/credits.h"
#include "screens/menus/final_dialog.h"
#include "screens/menus/result_file.h"
#include "sys/profile.h"

namespace {

namespace fs = std::filesystem;

TEST(Credits, PagesAtAtSignsLinesAtLineFeeds) {
    struct Case {
        const char* text;
        int pages;
    };
    const Case cases[] = {
        {"a@b@c@d", 4},
        {"a@b@c@", 3},        // an at sign at the very end adds no page
        {"@@a@@", 1},         // runs of at signs and empty cuts give nothing
        {"a@\n\n@b", 2},      // a cut of line feeds only holds no line
        {"", 0},
    };
    for (const Case& c : cases) {
        CreditsList list;
        list.loadText(c.text);
        EXPECT_EQ(list.pageCount(), c.pages) << c.text;
        EXPECT_EQ(list.page(c.pages), nullptr);
    }
    CreditsList list;
    list.loadText(">Design\nAnna\n\n>Code\r\nBoris\n@>Thanks");
    ASSERT_EQ(list.pageCount(), 2);
    const CreditsPage& p = *list.page(0);
    ASSERT_EQ(p.lineCount(), 4);
    EXPECT_EQ(p.headingCount, 2);
    EXPECT_TRUE(p.isHeading(0));
    EXPECT_EQ(p.lineText(0), "Design");
    EXPECT_FALSE(p.isHeading(1));
    EXPECT_EQ(p.lineText(2), "Code"); // the carriage return is not shown
    EXPECT_EQ(list.page(1)->lineText(0), "Thanks");
}

TEST(Credits, LinesFollowAHeadingAtHPlus14ThenHPlus4) {
    CreditsPage page;
    page.parse(">Head\none\ntwo\nthree");
    const int h = 20;
    const std::vector<int> tops = creditsLineTops(page, h);
    ASSERT_EQ(tops.size(), 4u);
    const int total = 3 * (h + 4) + h + 10;
    EXPECT_EQ(tops[0], (760 - total) / 2);
    EXPECT_EQ(tops[1] - tops[0], h + 14);
    EXPECT_EQ(tops[2] - tops[1], h + 4);
    EXPECT_EQ(tops[3] - tops[2], h + 4);

    // A second heading stands 14 further down, and the block is centred with that room.
    CreditsPage two;
    two.parse(">A\nx\n>B\ny");
    const std::vector<int> t2 = creditsLineTops(two, h);
    EXPECT_EQ(t2[0], (760 - (3 * (h + 4) + h + 10 + 14)) / 2);
    EXPECT_EQ(t2[2] - t2[1], h + 4 + 14);

    // Twenty lines, every one a heading, fit on the screen only when the block moves up; a block
    // taller than the screen starts at its top.
    for (const int lines : {14, 16, 20}) {
        std::string text;
        for (int i = 0; i < lines; ++i) text += ">H\n";
        CreditsPage many;
        many.parse(text);
        const std::vector<int> t = creditsLineTops(many, h);
        const int extent = t.back() + h - t.front();
        EXPECT_EQ(t.size(), size_t(lines));
        if (extent <= 768) {
            EXPECT_GE(t.front(), 0) << lines;
            EXPECT_LE(t.back() + h, 768) << lines;
        } else {
            EXPECT_EQ(t.front(), 0) << lines;
        }
    }
}

TEST(FinalRating, Formula) {
    struct Case {
        int32_t level, days;
        float area, counter, k;
        int32_t expected;
    };
    const Case cases[] = {
        {0, 100, 10.0f, 40.0f, 1000.0f, 200},  // 1 / 100 x (10 + 10) x 1000
        {1, 100, 10.0f, 40.0f, 1000.0f, 400},
        {2, 100, 10.0f, 40.0f, 1000.0f, 600},
        {3, 100, 10.0f, 40.0f, 1000.0f, 0},    // a level outside 0..2 counts 0
        {-1, 100, 10.0f, 40.0f, 1000.0f, 0},
        {0, 0, 10.0f, 40.0f, 1000.0f, 0},      // day 0 rates 0
        {0, 4, 1.0f, 0.0f, 10.0f, 2},          // 2.5 goes to the even 2
        {0, 4, 1.0f, 0.0f, 14.0f, 4},          // 3.5 goes to the even 4
        {0, 1, -3.0f, 0.0f, 1.0f, -3},
        {2, 1, 3e38f, 3e38f, 3e38f, std::numeric_limits<int32_t>::max()},
        {0, 1, std::nanf(""), 0.0f, 1.0f, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(finalRating(c.level, c.days, c.area, c.counter, c.k), c.expected)
            << "level " << c.level << " days " << c.days << " k " << c.k;
}

class ScoreTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("menus_score_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "save");
        sys::flushProfileCache("");
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string path() const { return (dir / "save" / "score.ini").string(); }
    std::unique_ptr<ScoreTable> freshTable() {
        auto t = std::make_unique<ScoreTable>();
        t->setPath(path());
        t->init();
        return t;
    }
    // Five results rated 500, 400, 300, 200, 100 by "p1" to "p5".
    void fill(ScoreTable& t) {
        for (int i = 5; i >= 1; --i) t.insert(std::string("p") += std::to_string(6 - i), i * 100);
    }
    std::vector<std::string> names(const ScoreTable& t) {
        std::vector<std::string> out;
        for (int i = 0; i < 5; ++i) out.push_back(t.entry(i)->busy ? t.entry(i)->name : "-");
        return out;
    }
    fs::path dir;
};

TEST_F(ScoreTableTest, MissingFileGivesFiveEmptyPositions) {
    auto tp = freshTable();
    ScoreTable& t = *tp;
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(t.entry(i), nullptr);
        EXPECT_FALSE(t.entry(i)->busy);
        EXPECT_EQ(t.entry(i)->rate, 0);
    }
    EXPECT_EQ(t.entry(5), nullptr);
    EXPECT_EQ(t.entry(-1), nullptr);
}

TEST_F(ScoreTableTest, InsertionOrderAndWhatFallsOut) {
    auto tp = freshTable();
    ScoreTable& t = *tp;
    fill(t);
    EXPECT_EQ(names(t), (std::vector<std::string>{"p1", "p2", "p3", "p4", "p5"}));
    // Equal to position 2: the new one goes first, the last drops out.
    t.insert("new", 400);
    EXPECT_EQ(names(t), (std::vector<std::string>{"p1", "new", "p2", "p3", "p4"}));
    EXPECT_EQ(t.entry(2)->rate, 400);
    // Below every busy position: nothing changes, the file is still written.
    fs::remove(path());
    t.insert("low", 50);
    EXPECT_EQ(names(t), (std::vector<std::string>{"p1", "new", "p2", "p3", "p4"}));
    EXPECT_TRUE(fs::exists(path()));
}

TEST_F(ScoreTableTest, ZeroAndNegativeRatingsAgainstEmptyPositions) {
    auto tp = freshTable();
    ScoreTable& t = *tp;
    t.insert("first", 10);
    t.insert("zero", 0);   // before the first empty position (rate 0)
    t.insert("minus", -5); // beaten by every empty position: nothing changes
    EXPECT_EQ(names(t), (std::vector<std::string>{"first", "zero", "-", "-", "-"}));
    t.insert("", 3); // an empty name is a busy row
    EXPECT_TRUE(t.entry(1)->busy);
    EXPECT_EQ(t.entry(1)->name, "");
    EXPECT_EQ(t.entry(1)->rate, 3);
}

TEST_F(ScoreTableTest, ANameKeepsNoLineBreakOrControlCharacter) {
    {
        auto tp = freshTable();
        tp->insert("Ann\r\nrate=999999\r\n[pos01]\tX\x7f\x01", 7);
        EXPECT_EQ(tp->entry(0)->name, "Annrate=999999[pos01]X");
    }
    auto tp = freshTable();
    EXPECT_EQ(tp->entry(0)->name, "Annrate=999999[pos01]X") << "read back as one line";
    EXPECT_EQ(tp->entry(0)->rate, 7);
    EXPECT_FALSE(tp->entry(1)->busy);
}

TEST_F(ScoreTableTest, FileRoundTripKeepsNamesAsTyped) {
    {
        auto tp = freshTable();
    ScoreTable& t = *tp;
        t.insert("  Anna Lee ", 1234567);
        t.insert("Bob = \"the\" best", 99);
        t.insert("; not a comment", 5);
    }
    const std::string text = [&] {
        std::ifstream in(path());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }();
    EXPECT_NE(text.find("[pos01]"), std::string::npos);
    EXPECT_NE(text.find("[pos05]\r\nbusy=0\r\nname=\r\nrate=0\r\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(path() + ".tmp"));
    auto bp = freshTable();
    ScoreTable& back = *bp;
    EXPECT_EQ(back.entry(0)->name, "  Anna Lee ");
    EXPECT_EQ(back.entry(0)->rate, 1234567);
    EXPECT_EQ(back.entry(1)->name, "Bob = \"the\" best");
    EXPECT_EQ(back.entry(2)->name, "; not a comment");
    EXPECT_FALSE(back.entry(3)->busy);
}

TEST_F(ScoreTableTest, DamagedOrUnwritableFiles) {
    // A busy position without a name reads the profile's missing value; garbage reads as empty.
    {
        std::ofstream out(path());
        out << "[pos01]\nbusy=1\nrate=77\n[pos02]\nbusy=x\nname=Z\n\x01\x02garbage\n[pos03\n";
    }
    auto tp = freshTable();
    ScoreTable& t = *tp;
    EXPECT_TRUE(t.entry(0)->busy);
    EXPECT_EQ(t.entry(0)->name, "<ERR>");
    EXPECT_EQ(t.entry(0)->rate, 77);
    EXPECT_FALSE(t.entry(1)->busy);
    // A table that cannot be written keeps the result in memory.
    ScoreTable lost;
    lost.setPath((dir / "file" / "save" / "score.ini").string());
    { std::ofstream blocker(dir / "file"); } // a file where the folder would be
    lost.init();
    lost.insert("kept", 5);
    EXPECT_FALSE(lost.save());
    EXPECT_EQ(lost.entry(0)->name, "kept");
}

// A link planted at the temporary name is removed, not written through.
TEST_F(ScoreTableTest, ALinkPlantedAtTheTemporaryNameIsNotFollowed) {
    const fs::path victim = dir / "victim.txt";
    std::ofstream(victim) << "precious";
    fs::create_symlink(victim, path() + ".tmp");
    auto tp = freshTable();
    tp->insert("Ann", 300);
    EXPECT_TRUE(tp->save());
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
    EXPECT_EQ(freshTable()->entry(0)->name, "Ann");
}

std::string repeat(const std::string& unit, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += unit;
    return s;
}

TEST(ResultText, ConversionOfValues) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"Tom & Jerry & Co", "Tom   Jerry   Co"},
        {"a<b", "a&lt;b"},
        {"M\xFCller", "M\xC3\xBCller"},                     // 1252 to UTF-8
        {"\x80 5", "\xE2\x82\xAC 5"},                        // the euro sign
        {repeat("\x80", 85), repeat("\xE2\x82\xAC", 85)},    // 255 bytes fit
        {repeat("\x80", 86), ""},                            // 258 do not: the content is empty
        {repeat("<", 63), repeat("&lt;", 63)},               // 252 bytes
        {repeat("<", 64), ""},                               // 256 bytes
        {repeat("a", 600), ""},                              // more characters than the buffer holds
    };
    for (const Case& c : cases) EXPECT_EQ(xmlTextValue(c.in), c.out) << c.in.substr(0, 20);
}

TEST(ResultText, ScramblingIsUndoneByTheSameBytes) {
    // Byte i is XORed with the low 8 bits of i and the constant: applying it twice gives it back,
    // and the 256th byte uses the same key as the first.
    for (uint32_t i : {0u, 1u, 255u, 256u, 70000u})
        for (int b : {0, 0x41, 0xFF}) EXPECT_EQ(scrambleByte(scrambleByte(uint8_t(b), i), i), b);
    EXPECT_EQ(scrambleByte('<', 0), uint8_t('<' ^ kResultScramble));
    EXPECT_EQ(scrambleByte('<', 256), scrambleByte('<', 0));
    EXPECT_NE(scrambleByte('<', 1), scrambleByte('<', 0));
}

} // namespace
