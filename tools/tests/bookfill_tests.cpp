// The handbook's figure filler: every placeholder form against a small table, and the mistakes in a
// text that must stop the build with the file and line named.
#include <gtest/gtest.h>

#include <filesystem>

#include "test_util.h"

namespace {

// Lists are addressed from 1, so when#2 is 12 and when#3 is 6. The keys noted and quoted check
// that a trailing comment and the quotes are dropped before a value is used.
const char* const kTable =
    "; a rule table\n"
    "[misc]\n"
    "leo_suc=90\n"
    "big=12000\n"
    "share=0.05\n"
    "per_unit_cost=1000\n"
    "when=5,12,6\n"
    "state=S,a,I\n"
    "word=abc\n"
    "one=1\n"
    "same=-,x,-\n"
    "noted=7 ; a comment after the value\n"
    "quoted=\"8\"\n";

// The filled text of one source line, or the tool's exit code and error.
int fill(const ScratchDir& dir, const std::string& line, std::string& out, std::string* err = nullptr) {
    // Creating a folder that already exists is no error, so fill can run again and again in one
    // scratch directory.
    std::filesystem::create_directories(dir.file("tables"));
    dir.write("tables/rules.ini", kTable);
    const std::string src = dir.write("book.txt", "[book_x]\n\"" + line + "\"\n");
    const std::string dst = dir.file("out.txt");
    // Without this, a file left by an earlier call in the same directory could pass for the output
    // of this one.
    std::filesystem::remove(dst);
    const int rc = runTool(std::string(BOOKFILL_EXE) + " " + dst + " " + dir.file("tables") + " " + src, dir, err);
    // Clearing first means a failed run leaves an empty string, not the text of the previous case.
    out.clear();
    if (rc == 0) tg::readTextFile(dst, out);
    return rc;
}

TEST(BookFill, FillsEveryFormFromTheTables) {
    ScratchDir dir;
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Win at {rules:misc.leo_suc} leopards.", "Win at 90 leopards."},
        {"{rules:misc.big} costs", "12,000 costs"},
        {"{rules:misc.share}", "0.05"},
        {"{rules:misc.share pct} in a hundred", "5 in a hundred"},
        {"{rules:misc.per_unit_cost cell} a cell", "791 a cell"},
        {"{rules:misc.big cells} cells", "15 cells"},
        {"year {rules:misc.when#3}, {rules:misc.when#2 month}", "year 6, December"},
        {"he {rules:misc.state#1 mode}, {rules:misc.state#2 mode}, {rules:misc.state#3 mode}",
         "he acts on his own, proposes to you, only explains"},
        {"after {rules:misc.when#3 n:year}, {rules:misc.share n:day}, {rules:misc.leo_suc n:off-road car}",
         "after 6 years, 0.05 days, 90 off-road cars"},
        {"for {rules:misc.one n:year}", "for 1 year"},
        {"{rules:misc.state modes}", "at the easy level he acts on his own, at the medium level he proposes to you, and at the hard level he only explains"},
        {"{rules:misc.same modes}", "at every level he is not hired"},
        {"{rules:misc.noted} and {rules:misc.quoted}", "7 and 8"},
        {"no figure here", "no figure here"},
    };
    // A non-zero exit code stops the test, as there is then no text to compare; a wrong text is
    // only noted and the next case still runs.
    for (const auto& c : cases) {
        std::string out;
        ASSERT_EQ(fill(dir, c.in, out), 0) << c.in;
        EXPECT_EQ(out, std::string("[book_x]\n\"") + c.out + "\"\n") << c.in;
    }
}

// Among the mistakes are positions just outside the three-item list (#0 and #4), a value that is
// no number, 12000 taken as a month, a good placeholder followed by an unclosed brace, and a table
// name that climbs out of the tables folder.
TEST(BookFill, AWrongPlaceholderFailsNamingTheLine) {
    ScratchDir dir;
    for (const char* bad : {"{nosuch:misc.leo_suc}", "{rules:nosuch.leo_suc}", "{rules:misc.nosuch}", "{rules:misc.when#4}",
                            "{rules:misc.when#0}", "{rules:misc.word}", "{rules:misc.leo_suc odd}", "{rules:misc.when#2 month}x{",
                            "a } alone", "{leo_suc}", "{rules:misc.big month}", "{rules:misc.when modes}x", "{../rules:misc.leo_suc}"}) {
        std::string out, err;
        EXPECT_EQ(fill(dir, bad, out, &err), 1) << bad;
        EXPECT_NE(err.find("book.txt:2:"), std::string::npos) << bad << ": " << err;
        // fill removed the target before the run, so a file found here was written by the tool in
        // spite of the error.
        EXPECT_FALSE(std::filesystem::exists(dir.file("out.txt"))) << bad;
    }
}

} // namespace
