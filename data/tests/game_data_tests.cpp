// Checks the data set that the build wrote into the game folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "og/formats.h"
#include "tg/file_io.h"
#include "tg/pack.h"
#include "world/deal_types.h"

namespace {

// Each path below is this folder plus a piece that starts with a slash, so the macro's value needs
// no trailing one.
const std::string kGame = TAIGRUN_GAME_DIR;

bool openPack(const std::string& path, tg::PackReader& r) {
    // The whole file is read into memory and moved into the reader. If the read fails, the
    // reader's open is not called. The error text is dropped, so a caller learns only that one of
    // the two steps failed.
    std::vector<uint8_t> bytes;
    std::string error;
    return tg::readFile(path, bytes, &error) && r.open(std::move(bytes), &error);
}

// The lines of a section of a CRLF profile file, without the section line.
std::vector<std::string> section(const std::string& file, const std::string& name) {
    std::string text;
    tg::readTextFile(file, text);
    // An absent section and one without usable lines both give an empty list, so callers test the
    // count or emptiness before they index.
    std::vector<std::string> lines;
    bool in = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // A last line without a line feed still counts: end becomes the text's size, pos then
        // passes it and the loop stops.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        // The carriage return goes before the header test, since "[name]\r" would not equal
        // "[name]".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        pos = end + 1;
        // A line starting with '[' closes the section being read unless it names the same one
        // again, in which case the later lines are appended. Quoted text lines start with a quote,
        // so a text that itself begins with '[' is not taken for a header.
        if (!line.empty() && line[0] == '[') {
            in = line == "[" + name + "]";
            continue;
        }
        if (in && !line.empty() && line[0] != ';') lines.push_back(line);
    }
    return lines;
}

// A text of a pack as the game joins it: its quoted lines without their quotes.
std::string packText(const std::string& pack, const std::string& key) {
    std::string text;
    // Lines are joined with nothing between them: "ab" and "cd", each quoted, give abcd. The
    // length test keeps a lone quote from counting as both its opening and closing one. Unquoted
    // lines are skipped.
    for (const std::string& line : section(pack, key))
        if (line.size() >= 2 && line.front() == '"' && line.back() == '"') text += line.substr(1, line.size() - 2);
    return text;
}

// The value of key= in a section of a profile file; empty when absent.
std::string profileValue(const std::string& file, const std::string& name, const std::string& key) {
    // Searching backwards from position 0 can match only at the line's start, and the '=' keeps
    // tab from matching a key such as table. The first match wins; a key with nothing after '='
    // looks the same as an absent one.
    for (const std::string& line : section(file, name))
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return std::string();
}

} // namespace

TEST(GameData, FontPackHoldsTheFiveFontsAtTheirSizes) {
    tg::PackReader pack;
    ASSERT_TRUE(openPack(kGame + "/data/fnt.pak", pack));
    const struct {
        const char* name;
        int minLine, maxLine;
    } fonts[] = {{"comic.eft", 15, 17}, {"compact.eft", 12, 14}, {"small.eft", 11, 12}, {"thin.eft", 12, 14},
                 {"tiny.eft", 9, 10}};
    // With each name looked up below, the exact count also rejects a pack that carries an extra
    // entry.
    EXPECT_EQ(pack.entries().size(), 5u);
    for (const auto& f : fonts) {
        const int at = pack.find(f.name);
        // Must stop the test here: a negative index cast to size_t would become a huge entry
        // number.
        ASSERT_GE(at, 0) << f.name;
        std::vector<uint8_t> data;
        ASSERT_TRUE(pack.read(size_t(at), data)) << f.name;
        // Comes before the reads at fixed offsets, which would otherwise run past a short entry.
        ASSERT_GE(data.size(), ogfmt::kFontHeaderBytes);
        EXPECT_TRUE(std::equal(ogfmt::kFontMagic, ogfmt::kFontMagic + 4, data.begin())) << f.name;
        // The line height is the 32-bit value at byte 8; both limits are inclusive, so comic.eft
        // passes at 15, 16 or 17.
        const int line = int(ogfmt::rd32(&data[8]));
        EXPECT_GE(line, f.minLine) << f.name;
        EXPECT_LE(line, f.maxLine) << f.name;
    }
}

TEST(GameData, TextPacksHoldTheFrameTexts) {
    const std::map<std::string, std::string> expect = {
        {"game_title", "\"Taiga Run\""}, {"txt_loading", "\"Loading...\""}, {"period_month", "\"mo.\""},
        {"period_years_1", "\"year\""},  {"period_years_3", "\"years\""},   {"period_years_n", "\"years\""},
    };
    for (const auto& [key, line] : expect) {
        const std::vector<std::string> lines = section(kGame + "/data/txt1.pak", key);
        // Guards lines[0], and also fails when a key's section appears twice, because section()
        // would return both lines.
        ASSERT_EQ(lines.size(), 1u) << key;
        EXPECT_EQ(lines[0], line) << key;
    }
    for (int p = 2; p <= 4; ++p)
        EXPECT_TRUE(std::filesystem::exists(kGame + "/data/txt" + std::to_string(p) + ".pak")) << p;
}

TEST(GameData, ConfigurationHasEveryKey) {
    const std::string ini = kGame + "/Taigrun.ini";
    const std::map<std::string, std::vector<std::string>> expect = {
        {"folders", {"1=data", "2=cursors"}},
        {"startup", {"dd_exclusive=0", "intro=1"}},
        {"settings", {"wave_vol=80", "safe_cur=0", "smooth_nav=1", "smooth_lay=1", "messages=1"}},
        {"urls", {"dat_file=taigrun_result.xml", "log_mail=results@leopard-fund.example.org",
                  "be_member=docs\\member.html"}},
    };
    // Whole lists are compared, so an added, missing or reordered key fails, while blank lines and
    // ';' comments do not matter.
    for (const auto& [name, lines] : expect) EXPECT_EQ(section(ini, name), lines) << name;
    // The folders named there exist, as does the page be_member opens.
    EXPECT_TRUE(std::filesystem::is_directory(kGame + "/data"));
    EXPECT_TRUE(std::filesystem::is_directory(kGame + "/cursors"));
    EXPECT_TRUE(std::filesystem::is_directory(kGame + "/save"));
    EXPECT_TRUE(std::filesystem::is_regular_file(kGame + "/docs/member.html"));
}

TEST(GameData, PictureAndSoundPacksOpen) {
    for (const char* name : {"gfx.pak", "snd.pak"}) {
        tg::PackReader pack;
        EXPECT_TRUE(openPack(kGame + "/data/" + name, pack)) << name;
    }
}

// The handbook as the data set holds it: every deal of the deal table has its chapter, named in the
// list by its code; every chapter's text is there with its figures filled in from the rule tables;
// every chapter that is not a heading has a picture, and every picture, thumbnail and author line
// it names exists.
TEST(GameData, BookHasEveryDealEveryFigureAndEveryPicture) {
    const std::string ini = kGame + "/data/book.ini", texts = kGame + "/data/txt1.pak";
    const std::vector<std::string> chapters = section(ini, "enum");
    ASSERT_FALSE(chapters.empty());
    tg::PackReader gfx;
    ASSERT_TRUE(openPack(kGame + "/data/gfx.pak", gfx));

    // The deal table ends at a row whose id is 0.
    for (int32_t row = 0; dealTypeAt(row)->id != 0; ++row) {
        const std::string code = dealTypeAt(row)->code;
        ASSERT_NE(std::find(chapters.begin(), chapters.end(), code), chapters.end()) << code;
        EXPECT_FALSE(profileValue(ini, code, "img").empty()) << code << " is a heading";
        const std::string text = packText(texts, "book_" + code);
        // The list line is the text before the first '|', or the whole text when there is none.
        const std::string listLine = text.substr(0, text.find('|')), mark = " (" + code + ")";
        // For a code FOO the mark is " (FOO)", 6 characters; "Soy field (FOO)" has 15, so the
        // comparison starts at 9. The strict size test demands a title before the mark and keeps
        // the subtraction from wrapping.
        EXPECT_TRUE(listLine.size() > mark.size() && listLine.compare(listLine.size() - mark.size(), mark.size(), mark) == 0)
            << code << ": " << listLine;
    }

    for (const std::string& name : chapters) {
        const std::string text = packText(texts, "book_" + name);
        ASSERT_FALSE(text.empty()) << name;
        EXPECT_EQ(text.find_first_of("{}"), std::string::npos) << name << ": " << text;
        const std::string img = profileValue(ini, name, "img");
        EXPECT_FALSE(profileValue(ini, name, "tab").empty()) << name;
        // An empty img marks a heading, which must be a single part without '|' and has no
        // pictures to look up.
        if (img.empty()) {
            EXPECT_EQ(text.find('|'), std::string::npos) << name << " is a heading";
            continue;
        }
        // Three separators mean at least four parts in a chapter's text.
        EXPECT_GE(std::count(text.begin(), text.end(), '|'), 3) << name;
        // A value that is not a number gives 0, which fails the next check and leaves the loop
        // with nothing to do.
        const int pictures = std::atoi(img.c_str());
        EXPECT_GE(pictures, 1) << name;
        for (int i = 1; i <= pictures; ++i) {
            char base[64];
            // Picture numbers start at 1 and are padded to two digits: chapter abc with img=2
            // needs abc01.qib, abc01i.qib and author_abc01, then the same for abc02.
            std::snprintf(base, sizeof base, "%s%02d", name.c_str(), i);
            EXPECT_GE(gfx.find(std::string(base) + ".qib"), 0) << base;
            EXPECT_GE(gfx.find(std::string(base) + "i.qib"), 0) << base;
            const std::string author = packText(texts, std::string("author_") + base);
            EXPECT_FALSE(author.empty()) << base;
            EXPECT_EQ(author.find_first_of("{}"), std::string::npos) << base;
        }
    }
}
