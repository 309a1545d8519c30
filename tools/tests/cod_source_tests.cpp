/*
 * Compiles small ini tables, first in memory and then through the command-line tool, and checks
 * the encoded text and the error messages. Section and key names stay readable, while a value is
 * converted to Windows-1252 and then written as two letters per byte. The in-memory tests go
 * through one helper that gathers result, text and errors. A refused table must name the file and
 * line, and the tool must then leave no output behind.
 */
#include <gtest/gtest.h>

#include "tg/cod_source.h"
#include "tg/letter_code.h"
#include "test_util.h"

using tg::encodeLetterPairs;

namespace {

// Holds the outcome of one compilation. Check ok before using out, and check that errors is not
// empty before reading its first entry.
struct Compiled {
    std::string out;
    std::vector<std::string> errors;
    bool ok;
};

// The name "t.ini" is just a label for messages; the table text itself comes from source.
Compiled compile(const std::string& source) {
    Compiled c;
    c.ok = tg::compileCodTable(source, "t.ini", c.out, c.errors);
    return c;
}

} // namespace

// Comments and the blanks around names and values go, but a semicolon inside quotes belongs to the
// value. The UTF-8 pair C3 A9 becomes the single byte E9. Both kinds of line ending come out as CR
// LF, and the blank line survives while the comment line does not.
TEST(CodTable, EncodesEveryValueAndKeepsNamesPlain) {
    const Compiled c = compile("; Costs of one month, in thousands: a patrol is cheap, a tower is not.\n"
                               "[Deals]\n"
                               "patrol = 120      ; a ranger and fuel\n"
                               "tower=\"Fire tower ; tall\"\n"
                               "name = Caf\xC3\xA9\n"
                               "empty=\n"
                               "\n"
                               "[math]\r\n"
                               "pair=3, 7\r\n");
    // The message is evaluated only when the check fails, so errors[0] is not read after a
    // success.
    ASSERT_TRUE(c.ok) << c.errors[0];
    EXPECT_EQ(c.out, "[Deals]\r\n"
                     "patrol=" + encodeLetterPairs("120") + "\r\n"
                     "tower=" + encodeLetterPairs("Fire tower ; tall") + "\r\n"
                     "name=" + encodeLetterPairs("Caf\xE9") + "\r\n"
                     "empty=\r\n"
                     "\r\n"
                     "[math]\r\n"
                     "pair=" + encodeLetterPairs("3, 7") + "\r\n");
    // The high half of a byte comes first, counted from 'a': '1' is 0x31 and gives "db", '2' gives
    // "dc" and '0' gives "da".
    EXPECT_EQ(encodeLetterPairs("120"), "dbdcda");
}

TEST(CodTable, ValueMustFitTheGamesBufferOnceEncoded) {
    // The game reads 255 characters of a value, so the plain value may have 127.
    EXPECT_TRUE(compile("[s]\nk=" + std::string(127, '9') + "\n").ok);
    // 127 characters make 254 letters and fit; 128 make 256 and do not.
    const Compiled c = compile("[s]\nk=" + std::string(128, '9') + "\n");
    EXPECT_FALSE(c.ok);
    ASSERT_FALSE(c.errors.empty());
    EXPECT_NE(c.errors[0].find("t.ini:2:"), std::string::npos);
    // Accents count once each.
    std::string accents;
    // This value is 254 bytes long in the source but 127 after conversion, so the limit must be
    // applied to the converted text.
    for (int i = 0; i < 127; ++i) accents += "\xC3\xA9";
    EXPECT_TRUE(compile("[s]\nk=" + accents + "\n").ok);
}

TEST(CodTable, RefusesMalformedTables) {
    const struct {
        const char* what;
        std::string source;
        const char* where;
    } cases[] = {
        {"key before a section", "k=1\n[s]\n", "t.ini:1:"},
        {"line without =", "[s]\nlonely\n", "t.ini:2:"},
        {"key twice", "[s]\nk=1\nK=2\n", "t.ini:3:"},
        {"section twice", "[s]\nk=1\n[S]\nk=2\n", "t.ini:3:"},
        {"bad section line", "[s\nk=1\n", "t.ini:1:"},
        {"empty key", "[s]\n=1\n", "t.ini:2:"},
        {"character outside 1252", "[s]\nk=\xD0\x96\n", "t.ini:2:"},
    };
    for (const auto& c : cases) {
        const Compiled r = compile(c.source);
        EXPECT_FALSE(r.ok) << c.what;
        ASSERT_FALSE(r.errors.empty()) << c.what;
        EXPECT_NE(r.errors[0].find(c.where), std::string::npos) << c.what << ": " << r.errors[0];
        EXPECT_EQ(r.errors.size(), 1u) << c.what << ": one fault, one message";
    }
}

TEST(CodTable, ToolWritesTheTableOrFails) {
    ScratchDir dir;
    // The comment and the blanks are dropped, leaving "5", which is 0x35 and encodes to "df".
    const std::string src = dir.write("deals.ini", "[d]\nk = 5 ; why\n");
    ASSERT_EQ(runTool(std::string(CODBUILD_EXE) + " " + src + " " + dir.file("deals.cod"), dir), 0);
    std::string out;
    ASSERT_TRUE(tg::readTextFile(dir.file("deals.cod"), out));
    EXPECT_EQ(out, "[d]\r\nk=df\r\n");
    // 200 characters would need 400 letters, well past the limit, so the tool has to give up.
    const std::string bad = dir.write("bad.ini", "[d]\nk=" + std::string(200, 'x') + "\n");
    std::string err;
    EXPECT_EQ(runTool(std::string(CODBUILD_EXE) + " " + bad + " " + dir.file("bad.cod"), dir, &err), 1);
    EXPECT_NE(err.find("bad.ini:2:"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("bad.cod")));
}
