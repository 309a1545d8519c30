// Profile (INI) reading and writing against small files made in the test.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sys/profile.h"

using namespace sys;
namespace fs = std::filesystem;

namespace {

// Each test builds its own INI files in a fresh temporary folder, reads or changes them through
// the profile calls, and compares the result with exact text. Files go in through put, which also
// drops the copy the profile code may hold in memory; slurp reads them back as raw bytes, so the
// write tests see what is really on disk. The read helpers fill their buffers with '#' first, so a
// terminator found there must come from the call under test.
class Profile : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/tgsys-profile-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        flushProfileCache("");
        fs::remove_all(dir);
    }
    std::string put(const std::string& name, const std::string& bytes) {
        std::string p = dir + "/" + name;
        // The unnamed stream closes at the end of this statement, so the bytes are on disk before
        // the flush. Binary mode keeps line ends and NUL bytes as given.
        std::ofstream(p, std::ios::binary) << bytes;
        flushProfileCache(p);
        return p;
    }
    static std::string slurp(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static std::string get(const std::string& p, const char* sec, const char* key, size_t size = 256) {
        // The spare byte keeps buf[n] inside the buffer for a count up to size. The default
        // "<ERR>" tells a missing key from an empty value.
        std::vector<char> buf(size + 1, '#');
        size_t n = getPrivateProfileString(sec, key, "<ERR>", buf.data(), size, p);
        EXPECT_EQ(buf[n], '\0');
        return std::string(buf.data(), n);
    }
    static std::vector<std::string> section(const std::string& p, const char* sec, size_t size, size_t* written) {
        std::vector<char> buf(size, '#');
        *written = getPrivateProfileSection(sec, buf.data(), size, p);
        std::vector<std::string> items;
        // Each entry ends in its own NUL, which the count includes, but the extra NUL that closes
        // the list is not counted. "Intro=0", for example, moves i on by 8.
        size_t i = 0;
        while (i < *written) {
            std::string s(&buf[i]);
            items.push_back(s);
            i += s.size() + 1;
        }
        EXPECT_EQ(i, *written);
        EXPECT_EQ(buf[*written], '\0'); // the list ends with an empty string
        return items;
    }
    std::string dir;
};

const char* kIni = "; a comment before any section\n"
                   "[Startup]\n"
                   "dd_exclusive = 1\n"
                   "Intro=0\n"
                   "name = \"  quoted value  \"\n"
                   "half = \"open\n"
                   "empty =\n"
                   "spaced\t=\ttabbed value\t \n"
                   "dup = first\n"
                   "dup = second\n"
                   "noequals line\n"
                   ";comment = 5\n"
                   "\n"
                   "[startup]\n"
                   "late = 9\n"
                   "dd_exclusive = 2\n"
                   "[Other]\n"
                   "x=1\n";

TEST_F(Profile, KeyReadsFollowTheOriginalRules) {
    std::string p = put("Taigrun.ini", kIni);
    struct Case {
        const char *section, *key, *expected;
    };
    const Case cases[] = {
        {"startup", "DD_EXCLUSIVE", "1"},         // case of section and key does not matter
        {"STARTUP", "intro", "0"},
        {"Startup", "name", "  quoted value  "}, // one pair of quotes goes, what they hold stays
        {"Startup", "half", "\"open"},
        {"Startup", "empty", ""},
        {"Startup", "spaced", "tabbed value"},   // blanks and tabs trimmed
        {"Startup", "dup", "first"},             // the first key wins
        {"Startup", "noequals line", "<ERR>"},   // a line without '=' is no key
        {"Startup", ";comment", "<ERR>"},        // nor is a comment
        {"Startup", "late", "<ERR>"},            // the first section of a name is the section
        {"Other", "x", "1"},
        {"Missing", "x", "<ERR>"},
        {"Other", "y", "<ERR>"},
    };
    for (const Case& c : cases) EXPECT_EQ(get(p, c.section, c.key), c.expected) << c.section << "/" << c.key;
    EXPECT_EQ(get(dir + "/nothing.ini", "a", "b"), "<ERR>");
    EXPECT_EQ(get(p, "Startup", "spaced", 4), "tab"); // cut to the buffer
    char one = '#';
    EXPECT_EQ(getPrivateProfileString("Other", "x", "d", &one, 1, p), 0u);
    EXPECT_EQ(one, '\0');
    EXPECT_EQ(getPrivateProfileString("Other", "x", "d", &one, 0, p), 0u);
    char buf[16];
    EXPECT_EQ(getPrivateProfileString("Other", "q", "dflt  ", buf, sizeof buf, p), 4u);
    EXPECT_STREQ(buf, "dflt");
    // Resolved without regard to case, like every path.
    EXPECT_EQ(get(dir + "/TAIGRUN.INI", "Other", "x"), "1");
}

TEST_F(Profile, LineEndsNulBytesLongLinesAndMarks) {
    std::string crlf = put("crlf.ini", "[a]\r\nk = v \r\nj=2\r\n");
    EXPECT_EQ(get(crlf, "a", "k"), "v");
    EXPECT_EQ(get(crlf, "a", "j"), "2");
    // The explicit length carries the bytes past the NUL, which a plain C string would lose. The
    // value ends at the NUL, yet the line after it is still read.
    std::string nul = put("nul.ini", std::string("[a]\nk=abc\0def\nj=2\n", 19));
    EXPECT_EQ(get(nul, "a", "k"), "abc");
    EXPECT_EQ(get(nul, "a", "j"), "2");
    std::string longLine = "[a]\nk=" + std::string(70000, 'x') + "j=3\nj=2\n";
    std::string lp = put("long.ini", longLine);
    // The buffer is larger than the value, so the cut comes from the reader: a line keeps 65536
    // characters, and "k=" takes two of them.
    std::string v = get(lp, "a", "k", 100000);
    EXPECT_EQ(v, std::string(65534, 'x')); // cut, and the rest is not a line of its own
    EXPECT_EQ(get(lp, "a", "j"), "2");
    std::string bom = put("bom.ini", "\xEF\xBB\xBF[a]\nk=1\n");
    EXPECT_EQ(get(bom, "a", "k"), "1");
    std::string noEnd = put("noend.ini", "[a]\nk=last");
    EXPECT_EQ(get(noEnd, "a", "k"), "last");
}

TEST_F(Profile, SectionReadsKeepLinesAndCutAtAnEntry) {
    std::string p = put("t.ini", kIni);
    size_t n = 0;
    auto all = section(p, "STARTUP", 4096, &n);
    // Entries lose the blanks around '=' but keep their quotes, unlike a read by key, and lines
    // that are no key are listed as they stand. Nothing from the second [startup] is added.
    const std::vector<std::string> expected = {"dd_exclusive=1", "Intro=0", "name=\"  quoted value  \"",
                                               "half=\"open",    "empty=",  "spaced=tabbed value",
                                               "dup=first",      "dup=second", "noequals line",
                                               ";comment = 5"};
    EXPECT_EQ(all, expected);
    size_t total = 0;
    for (auto& s : expected) total += s.size() + 1;
    EXPECT_EQ(n, total);
    // Room for two entries and a little: the third is left out whole.
    auto cut = section(p, "Startup", 15 + 8 + 1 + 5, &n);
    // The first two entries take 15 and 8 bytes with their NULs, 23 in all, and the closing NUL
    // takes one. The 5 bytes left cannot hold the third entry, which needs 24.
    EXPECT_EQ(cut, (std::vector<std::string>{"dd_exclusive=1", "Intro=0"}));
    EXPECT_EQ(n, 23u);
    EXPECT_TRUE(section(p, "Missing", 16, &n).empty());
    EXPECT_EQ(n, 0u);
    EXPECT_TRUE(section(p, "Startup", 1, &n).empty());

    std::vector<char> names(64, '#');
    size_t w = getPrivateProfileSectionNames(names.data(), names.size(), p);
    // Both spellings of the repeated section are listed, although reads use only the first. The
    // length of 22 is 8 + 8 + 6, each name with its NUL.
    EXPECT_EQ(std::string(names.data(), w), std::string("Startup\0startup\0Other\0", 22));
    EXPECT_EQ(names[w], '\0');
}

TEST_F(Profile, WritesChangeInPlaceAppendAndCreate) {
    std::string p = put("w.ini", "; keep me\n[Settings]\nwave_vol = 50\n\n[Other]\nx=1\n");
    get(p, "Settings", "wave_vol"); // the file is now kept in memory
    ASSERT_TRUE(writePrivateProfileString("SETTINGS", "WAVE_VOL", "75", p));
    // The changed line keeps the key's spelling from the file and loses the blanks around '='; the
    // other lines stay as they were.
    EXPECT_EQ(slurp(p), "; keep me\n[Settings]\nwave_vol=75\n\n[Other]\nx=1\n");
    EXPECT_EQ(get(p, "settings", "wave_vol"), "75");
    ASSERT_TRUE(writePrivateProfileString("Settings", "smooth_nav", "1", p));
    // A new key goes after the section's last entry, ahead of the blank line, so the gap before
    // the next section remains.
    EXPECT_EQ(slurp(p), "; keep me\n[Settings]\nwave_vol=75\nsmooth_nav=1\n\n[Other]\nx=1\n");
    ASSERT_TRUE(writePrivateProfileString("urls", "dat_file", "result.xml", p));
    EXPECT_EQ(slurp(p), "; keep me\n[Settings]\nwave_vol=75\nsmooth_nav=1\n\n[Other]\nx=1\n[urls]\ndat_file=result.xml\n");
    ASSERT_TRUE(writePrivateProfileString("Other", "x", nullptr, p)); // delete a key
    ASSERT_TRUE(writePrivateProfileString("Settings", nullptr, nullptr, p)); // delete a section
    // The blank line after the deleted section goes with it, while [Other] keeps its header though
    // its last key is gone.
    EXPECT_EQ(slurp(p), "; keep me\n[Other]\n[urls]\ndat_file=result.xml\n");
    // A value cannot make lines of its own.
    ASSERT_TRUE(writePrivateProfileString("urls", "dat_file", "a\nb=c", p));
    EXPECT_EQ(get(p, "urls", "dat_file"), "a");
    EXPECT_EQ(get(p, "urls", "b"), "<ERR>");
    // A key holding '=' is refused: the line "k=v=1" would read back as key "k" with the value
    // "v=1".
    EXPECT_FALSE(writePrivateProfileString("urls", "k=v", "1", p));
    EXPECT_FALSE(writePrivateProfileString(nullptr, "k", "1", p));

    std::string created = dir + "/save/score.ini";
    EXPECT_FALSE(writePrivateProfileString("score", "n", "1", created)); // no such folder
    fs::create_directory(dir + "/save");
    ASSERT_TRUE(writePrivateProfileString("score", "n", "1", created));
    EXPECT_EQ(slurp(created), "[score]\nn=1\n");
    EXPECT_EQ(get(dir + "/SAVE/Score.ini", "Score", "N"), "1");
}

TEST_F(Profile, RewriteKeepsCrlfAndUntouchedBytes) {
    std::string raw = "[a]\r\n  k = 1  \r\n; note\r\nodd line\r\n";
    std::string p = put("c.ini", raw);
    ASSERT_TRUE(writePrivateProfileString("a", "new", "2", p));
    // The new line takes CRLF like the rest of the file, and the lines not written to keep even
    // their blanks.
    EXPECT_EQ(slurp(p), "[a]\r\n  k = 1  \r\n; note\r\nodd line\r\nnew=2\r\n");
}

TEST_F(Profile, AChangedFileIsReadAgain) {
    std::string p = put("x.ini", "[a]\nk=1\n");
    EXPECT_EQ(get(p, "a", "k"), "1");
    // Written without put, so no flush happens and the reader has to notice the change itself. The
    // file also grows by one byte, from 8 to 9.
    std::ofstream(p, std::ios::binary) << "[a]\nk=22\n"; // changed behind the kept copy
    EXPECT_EQ(get(p, "a", "k"), "22");
    fs::remove(p);
    EXPECT_EQ(get(p, "a", "k"), "<ERR>");
}

} // namespace
