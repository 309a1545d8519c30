/*
 * Feeds small UTF-8 text sources through the parser and pack builder and compares the resulting
 * 1252 packs, or the reported errors, with literal expectations. Most tests work in memory through
 * build(), which chains parsing and packing, and look for errors with mentions(). The last one
 * runs the real textpack program in a scratch folder, so exit codes and files on disk are covered
 * too. Expected line numbers are counted by hand from the source strings, so adding a line to a
 * string shifts them.
 */
#include <gtest/gtest.h>

#include "tg/text_source.h"
#include "test_util.h"

namespace {

struct Built {
    std::array<std::string, tg::kTextPackCount> packs;
    std::vector<std::string> errors;
    bool ok = false;
};

// Parses (file name, content) sources in order and builds the packs.
Built build(std::vector<std::pair<std::string, std::string>> sources) {
    // Errors from all sources collect in one list, and packing is tried only when that list is
    // empty. After a parse error ok therefore stays false and the packs stay empty.
    Built b;
    std::vector<tg::TextItem> texts;
    for (const auto& [file, content] : sources) tg::parseTextSource(content, file, texts, b.errors);
    if (b.errors.empty()) b.ok = tg::buildTextPacks(texts, b.packs, b.errors);
    return b;
}

// Both fragments must occur in the same error, so the position of one report and the wording of
// another don't add up to a match.
bool mentions(const std::vector<std::string>& errors, const std::string& a, const std::string& b = "") {
    for (const std::string& e : errors)
        if (e.find(a) != std::string::npos && e.find(b) != std::string::npos) return true;
    return false;
}

} // namespace

TEST(TextPack, WritesProfileSectionsInSourceOrder) {
    // The input mixes a byte order mark, a comment, CRLF and bare LF line ends, blanks around a
    // quoted line and quotes inside one. The packs must come out with CRLF throughout, trimmed
    // lines, inner quotes kept and a blank line only between sections.
    const Built b = build({{"frame.txt",
                            "\xEF\xBB\xBF; the window title\r\n"
                            "[game_title]\r\n"
                            "\"Taiga Run\"\r\n"
                            "\r\n"
                            "[tt_help]\n"
                            "  \"She said \"run!\"\"  \n"
                            "\"first<br>second\"\n"
                            "[msg_fire]\n"
                            "\"Caf\xC3\xA9 \xE2\x82\xAC 5 \xE2\x80\xA6 \xE2\x80\x9Cquoted\xE2\x80\x9D\"\n"
                            "\"\"\n"}});
    ASSERT_TRUE(b.ok) << (b.errors.empty() ? "" : b.errors[0]);
    EXPECT_EQ(b.packs[0], "[game_title]\r\n\"Taiga Run\"\r\n"
                          "\r\n"
                          "[tt_help]\r\n\"She said \"run!\"\"\r\n\"first<br>second\"\r\n");
    // 1252: e acute 0xE9, euro 0x80, ellipsis 0x85, curly quotes 0x93 and 0x94.
    EXPECT_EQ(b.packs[1], "[msg_fire]\r\n\"Caf\xE9 \x80 5 \x85 \x93quoted\x94\"\r\n\"\"\r\n");
    EXPECT_EQ(b.packs[2], "");
    EXPECT_EQ(b.packs[3], "");
}

TEST(TextPack, SortsKeysIntoPacksByFamily) {
    // The rows pin down overlapping families: fund_group_1 goes to pack 3 but fund_name to 0, and
    // txt_uf_name to 3 but txt_loading to 0, so the longer prefix has to decide. MSG_Fire shows
    // that case doesn't matter, and message that a family needs its underscore.
    const struct {
        const char* key;
        int pack;
    } cases[] = {
        {"game_title", 0},  {"txt_loading", 0},  {"tt_be_member", 0}, {"period_month", 0}, {"message", 0},
        {"msg_deal", 1},    {"MSG_Fire", 1},     {"gam_over", 1},     {"sos_poacher", 1},  {"desc_leo", 2},
        {"short_leo", 2},   {"hlp_map", 2},      {"tips_3", 2},       {"hire_1", 3},       {"greet_2", 3},
        {"adv_money", 3},   {"advice_7", 3},     {"fund_group_1", 3}, {"txt_uf_name", 3},  {"fund_name", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(tg::textPackOf(c.key), c.pack) << c.key;
}

TEST(TextPack, ReportsEachProblemWithFileAndLine) {
    const struct {
        const char* what;
        std::string source;
        const char* where;
        const char* message;
    } cases[] = {
        {"character outside 1252", "[a]\n\"ok\"\n\"\xD0\x96uk\"\n", "src.txt:3:", "U+0416"},
        {"emoji", "[a]\n\"\xF0\x9F\x90\x86\"\n", "src.txt:2:", "U+1F406"},
        {"invalid UTF-8", "[a]\n\"\xC3(\"\n", "src.txt:2:", "UTF-8"},
        {"control character", "[a]\n\"tab\there\"\n", "src.txt:2:", "control"},
        {"equals sign", "[a]\n\"a = b\"\n", "src.txt:2:", "'='"},
        {"missing closing quote", "[a]\n\"open\n", "src.txt:2:", "quote"},
        {"text before any key", "\"orphan\"\n[a]\n\"x\"\n", "src.txt:1:", "outside"},
        {"bad section line", "[a\n", "src.txt:1:", "[key]"},
        {"blank in key", "[a b]\n\"x\"\n", "src.txt:1:", "invalid text key"},
        {"stray line", "[a]\nhello\n", "src.txt:2:", "expected"},
        {"text without lines", "[a]\n[b]\n\"x\"\n", "src.txt:1:", "no lines"},
    };
    // The position is that of the faulty line, except for a text without lines, which is reported
    // at its own [key] line. The code points follow from the bytes: D0 96 decodes to U+0416.
    for (const auto& c : cases) {
        const Built b = build({{"src.txt", c.source}});
        EXPECT_FALSE(b.ok) << c.what;
        EXPECT_TRUE(mentions(b.errors, c.where, c.message)) << c.what << ": " << (b.errors.empty() ? "" : b.errors[0]);
    }
}

TEST(TextPack, RefusesAKeyDefinedTwiceInAnyCase) {
    const Built b = build({{"a.txt", "; x\n[Game_Title]\n\"one\"\n"}, {"b.txt", "[game_title]\n\"two\"\n"}});
    EXPECT_FALSE(b.ok);
    EXPECT_TRUE(mentions(b.errors, "b.txt:1:", "first at a.txt:2"));
}

TEST(TextPack, SectionMustFitTheGamesBlock) {
    // One line of n characters needs n + 2 quotes + its NUL + the final NUL.
    const auto source = [](std::vector<size_t> lengths) {
        std::string s = "; long\n[hlp_long]\n";
        for (size_t n : lengths) s.append("\"").append(n, 'x').append("\"\n");
        return s;
    };
    EXPECT_TRUE(build({{"t.txt", source({4092})}}).ok);
    EXPECT_TRUE(build({{"t.txt", source({2000, 2089})}}).ok);
    const Built over = build({{"t.txt", source({2000, 2090})}});
    EXPECT_FALSE(over.ok);
    EXPECT_TRUE(mentions(over.errors, "t.txt:2:", "4097 bytes"));
    // Accents count as one 1252 byte each, not as their two UTF-8 bytes.
    std::string accents = "[a]\n\"";
    // In UTF-8 these are 8184 bytes, so the text fits only if its length is measured after
    // conversion.
    for (int i = 0; i < 4092; ++i) accents += "\xC3\xA9";
    EXPECT_TRUE(build({{"t.txt", accents + "\"\n"}}).ok);
}

TEST(TextPack, ToolWritesFourPacksOrNothing) {
    ScratchDir dir;
    const std::string good = dir.write("a.txt", "[game_title]\n\"Taiga Run\"\n[msg_x]\n\"m\"\n");
    const std::string out = dir.file("game");
    // The sources fill packs 1 and 2 only, yet all four files must appear. The out folder doesn't
    // exist before the run.
    ASSERT_EQ(runTool(std::string(TEXTPACK_EXE) + " " + out + " " + good, dir), 0);
    for (int p = 1; p <= 4; ++p) EXPECT_TRUE(std::filesystem::exists(out + "/txt" + std::to_string(p) + ".pak"));
    std::string txt2;
    ASSERT_TRUE(tg::readTextFile(out + "/txt2.pak", txt2));
    EXPECT_EQ(txt2, "[msg_x]\r\n\"m\"\r\n");

    // Defines msg_x a second time. The clash concerns pack 2, but txt1.pak must be absent as well,
    // since a single error holds back the whole set.
    const std::string bad = dir.write("b.txt", "[msg_x]\n\"again\"\n");
    const std::string out2 = dir.file("game2");
    std::string err;
    EXPECT_EQ(runTool(std::string(TEXTPACK_EXE) + " " + out2 + " " + good + " " + bad, dir, &err), 1);
    EXPECT_NE(err.find("b.txt:1:"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(out2 + "/txt1.pak"));
}
