// The resource manager on a small fixture game folder: search folders, packs, the picture and font
// caches, palettes, the text packs, and bad input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/profile_file.h"
#include "app/resource_manager.h"
#include "app/text_utils.h"
#include "og/ograf.h"
#include "sys/profile.h"
#include "tg/canvas.h"
#include "tg/font_builder.h"
#include "tg/pack.h"
#include "tg/qib.h"

namespace fs = std::filesystem;

namespace {

// Builds a throwaway game folder for each fixture test and asks the resource manager for what lies
// in it. SetUp writes the ini file, the picture and font packs and the text packs, and only then
// creates the manager and lets it read the folders. Pictures and fonts are asked for by table
// number: 0 is map1.dib, 1 is map2.dib and 33 is dlgok.qib, told apart by their sizes. The last
// two tests need no game folder and check profile reading and the filling of format strings on
// their own.
void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

void writeBytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
}

std::vector<uint8_t> picture565(int w, int h, tg::Rgba c) {
    tg::Canvas canvas(w, h, c);
    return tg::writeQib565(canvas, false);
}

// A game folder: Taigrun.ini naming two data folders (one missing), packs and text packs.
class Fixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep test runs side by side out of each other's folders.
        root = fs::path(testing::TempDir()) / ("rm_" + std::to_string(::getpid()) + "_" +
                                                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        // Only Data and Extra come through: entry 2 names no existing folder, 3 is commented out
        // and 4 has no value. The gaps must not stop the reading before entry 5.
        writeFile(root / "Taigrun.ini", "[folders]\r\n1=Data\r\n2=missing\r\n;3=data\r\n4\r\n5=Extra\r\n");
        fs::create_directories(root / "Data");
        fs::create_directories(root / "Extra");

        tg::PackWriter gfx;
        // The last argument tells whether the entry is stored packed. map1.dib is plain and
        // map2.dib packed, because the manager treats the two differently.
        gfx.add("dlgok.qib", picture565(6, 3, tg::rgb(0x00FF00)), true);
        gfx.add("map1.dib", picture565(8, 4, tg::rgb(0xFF0000)), false);
        gfx.add("map2.dib", picture565(5, 5, tg::rgb(0x0000FF)), true);
        std::vector<uint8_t> pal(1024, 0);
        gfx.add("dlg.pal", pal, false);
        writeBytes(root / "Data" / "gfx.pak", gfx.build());

        std::vector<uint8_t> font;
        // Needs this font on the machine. Without it SetUp fails here, the test body is not run
        // and rm stays null, while TearDown still cleans up.
        ASSERT_TRUE(tg::buildFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 10, {}, font));
        tg::PackWriter fnt;
        fnt.add("comic.eft", font, true);
        writeBytes(root / "Data" / "fnt.pak", fnt.build());

        // "both" is also in txt3.pak with another text, to show which pack wins. "short" mixes an
        // unquoted x, an empty string and a comment with one usable entry.
        writeFile(root / "Data" / "txt1.pak",
                  "[both]\r\n\"from one\"\r\n[lines]\r\n\"a<br>b\"\r\n\"c\"\r\n[period_month]\r\n\"mo.\"\r\n"
                  "[period_years_1]\r\n\"year\"\r\n[period_years_3]\r\n\"years\"\r\n[period_years_n]\r\n\"yrs\"\r\n"
                  "[short]\r\nx\r\n\"\"\r\n;\"comment\"\r\n\"ok\"\r\n");
        writeFile(root / "Extra" / "txt3.pak", "[both]\r\n\"from three\"\r\n[only3]\r\n\"three\"\r\n");

        // Empties the profile cache, so that the files just written are the ones read.
        sys::flushProfileCache("");
        ini.setPath((root / "Taigrun.ini").string());
        rm = ResourceManager::create();
        rm->readFolders(root.string() + "/", ini);
    }
    void TearDown() override {
        // The manager goes before the folder it read from; rm must not be used after this.
        ResourceManager::instance(nullptr, true);
        fs::remove_all(root);
    }
    fs::path root;
    ProfileFile ini;
    ResourceManager* rm = nullptr;
};

TEST_F(Fixture, FoldersThatExistInOrder) {
    ASSERT_EQ(rm->searchPath().folders().size(), 2u);
    std::string path;
    EXPECT_TRUE(rm->searchPath().findFile("GFX.PAK", path));
    // Asked for in capitals, the file is found under the name it has on disk.
    EXPECT_NE(path.find("gfx.pak"), std::string::npos);
    EXPECT_FALSE(rm->searchPath().findFile("nothing.pak", path));
    // Case and the trailing separator do not make a second folder.
    EXPECT_FALSE(rm->searchPath().addFolder(root.string() + "/DATA"));
    EXPECT_FALSE(rm->searchPath().addFolder(root.string() + "/data/"));
}

TEST_F(Fixture, PicturesAreCountedAndFreedAtZero) {
    Image* a = rm->getPicture(33);
    ASSERT_NE(a->picture(), nullptr);
    EXPECT_EQ(a->width(), 6);
    EXPECT_EQ(rm->getPicture(33), a);
    // Each getPicture adds a reference, even when it returns the same object, so two releases are
    // needed before the picture goes.
    EXPECT_EQ(rm->pictures().references(33), 2);
    rm->releasePicture(33);
    EXPECT_TRUE(rm->pictures().contains(33));
    rm->releasePicture(33);
    EXPECT_FALSE(rm->pictures().contains(33));
    Image* b = rm->getPicture(33);
    // Checks the size and not the pointer, since a newly loaded picture may land at the old
    // address.
    EXPECT_EQ(b->height(), 3);
    rm->releasePicture(33);
}

TEST_F(Fixture, DibsStoredPlainAreDrawnFromThePack) {
    auto* plain = dynamic_cast<DibImage*>(rm->getPicture(0));
    ASSERT_NE(plain, nullptr);
    // A plain dib is used through its header, whose pixels are set although picture() is null.
    EXPECT_EQ(plain->picture(), nullptr) << "an unpacked dib has no picture of its own";
    EXPECT_EQ(plain->width(), 8);
    EXPECT_NE(plain->header().pixels, nullptr);
    plain->setPosition(10, 20);
    EXPECT_EQ(plain->x(), 10);
    EXPECT_FALSE(plain->isTransparentAt(0, 0));

    auto* packed = dynamic_cast<DibImage*>(rm->getPicture(1));
    ASSERT_NE(packed, nullptr);
    EXPECT_NE(packed->picture(), nullptr);
    EXPECT_EQ(packed->height(), 5);

    auto* qib = dynamic_cast<QibImage*>(rm->getPicture(33));
    ASSERT_NE(qib, nullptr);
    qib->setPosition(10, 20);
    // A qib keeps its position in the header of its picture, so x() and y() stay 0, whereas a dib
    // reports the position itself.
    EXPECT_EQ(qib->x(), 0);
    EXPECT_EQ(qib->y(), 0);
    OgPictureHeader h;
    ASSERT_TRUE(ogGetDesc(qib->picture(), &h));
    EXPECT_EQ(h.x, 10);
    EXPECT_EQ(h.y, 20);
}

TEST_F(Fixture, UnknownAndMissingPictures) {
    Image* unknown = rm->getPicture(500);
    EXPECT_EQ(unknown->picture(), nullptr);
    EXPECT_EQ(unknown->width(), 0);
    EXPECT_FALSE(rm->pictures().contains(500));
    // Releasing a number that was never cached must do no harm.
    rm->releasePicture(500);
    // In the table but not in the pack: an empty picture, cached like any other.
    Image* absent = rm->getPicture(34);
    EXPECT_EQ(absent->picture(), nullptr);
    EXPECT_EQ(absent->height(), 0);
    EXPECT_TRUE(rm->pictures().contains(34));
}

TEST_F(Fixture, PacksOpenOncePerPathInAnyCase) {
    std::string path;
    ASSERT_TRUE(rm->searchPath().findFile("gfx.pak", path));
    OgPack* a = rm->getPack(path);
    std::string upper = path;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The whole path is in capitals here, folders included, so the same pack comes back only if
    // the comparison ignores case.
    EXPECT_EQ(rm->getPack(upper), a);
    EXPECT_EQ(rm->getPack((root / "Data" / "nope.pak").string()), nullptr);
}

TEST_F(Fixture, FontsAndTheirFallback) {
    OgTextStyle* f = rm->getFont(0);
    ASSERT_NE(f, nullptr);
    EXPECT_NE(f->font, nullptr);
    EXPECT_GT(f->height, 0);
    EXPECT_EQ(f->shadowColour, 0);
    EXPECT_EQ(f->shadowOffset, 1);
    EXPECT_EQ(rm->getFont(99), f) << "an unknown font is font 0";
    EXPECT_EQ(rm->getFontByName("COMIC.EFT"), f);
    EXPECT_EQ(rm->getFontByName("none.eft"), nullptr);
    // The longer text begins with the shorter one, so it must be wider whatever the exact glyph
    // widths are.
    EXPECT_GT(ogTextWidth(f, "Leopards"), ogTextWidth(f, "Leo"));
}

TEST_F(Fixture, TextsFromTheFirstPackThatHasTheKey) {
    EXPECT_EQ(rm->getText("both"), "from one");
    EXPECT_EQ(rm->getText("only3"), "three");
    // <br> becomes a line break, and the section's entries are joined with nothing between them:
    // "a<br>b" and "c" give "a\nbc".
    EXPECT_EQ(rm->getText("lines"), "a\nbc");
    EXPECT_EQ(rm->getText("short"), "ok") << "entries under two characters give nothing";
    EXPECT_EQ(rm->getText("absent"), "");
    // Forgetting must cope both with a key that was looked up in vain and with one never looked
    // up.
    rm->forgetText("absent");
    rm->forgetText("never-asked");
}

TEST_F(Fixture, ForgetTextReadsThePacksAgain) {
    EXPECT_EQ(rm->getText("only3"), "three");
    writeFile(root / "Extra" / "txt3.pak", "[only3]\r\n\"changed\"\r\n");
    sys::flushProfileCache("");
    // Still the old text although the profile cache is empty: the manager keeps texts itself, and
    // only forgetText makes it look again.
    EXPECT_EQ(rm->getText("only3"), "three");
    rm->forgetText("only3");
    EXPECT_EQ(rm->getText("only3"), "changed");
}

TEST_F(Fixture, PeriodsInMonthsAndYears) {
    // Under 12 months the number of months is shown, from there on whole years, rounded down: 59 /
    // 12 gives 4. One year, two to four, and five or more each take their own word, here "year",
    // "years" and "yrs" from txt1.pak.
    struct Case {
        long months;
        const char* text;
    } cases[] = {{0, "0 mo."}, {11, "11 mo."}, {12, "1 year"}, {13, "1 year"},
                 {24, "2 years"}, {59, "4 years"}, {60, "5 yrs"}};
    for (const Case& c : cases) EXPECT_EQ(formatPeriod(c.months), c.text) << c.months;
}

TEST_F(Fixture, WrapsAtTheWidthWithoutAnEmptyFirstLine) {
    OgTextStyle* f = rm->getFont(0);
    std::vector<std::string> lines;
    std::string wide(40, 'W');
    wrapText(f, wide + " tail", 20, lines);
    // The first word is far wider than 20 pixels, yet it is neither split nor preceded by an empty
    // line; the tail goes to the second line.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], wide + " ");
    lines.clear();
    EXPECT_EQ(wrapText(f, "one two\n\nthree", 1000, lines), 2u) << "empty paragraphs are dropped";
    EXPECT_EQ(lines[0], "one two ");
}

TEST(ProfileReads, PairsTriplesAndDecoding) {
    std::string path = testing::TempDir() + "pairs.ini";
    // The coded value is made by the encoder, so this checks that reading undoes encoding.
    std::ofstream(path) << "[v]\na=3, 7\nb=5\nc=1 2 3\nd=\ne=x,y\ncoded=" << encodeLetterPairs("42")
                        << "\nbad=zz\n";
    sys::flushProfileCache("");
    ProfileFile f(path);
    // A single number fills both halves (5 gives 5, 5), and of three numbers the first and the
    // last are taken (1 2 3 gives 1, 3). An empty or missing value gives zeros.
    struct Case {
        const char* key;
        long first, second;
    } pairs[] = {{"a", 3, 7}, {"b", 5, 5}, {"c", 1, 3}, {"d", 0, 0}, {"missing", 0, 0}};
    for (const Case& c : pairs) {
        auto p = f.readIntPair("v", c.key);
        EXPECT_EQ(p.first, c.first) << c.key;
        EXPECT_EQ(p.second, c.second) << c.key;
    }
    auto t = f.readIntTriple("v", "a");
    EXPECT_EQ(t.b, 7);
    // Unlike a pair, a triple does not repeat a number to fill the gap: "3, 7" leaves the third at
    // 0.
    EXPECT_EQ(t.c, 0);
    auto chars = f.readThreeChars("v", "e");
    EXPECT_EQ(chars.a, 'x');
    EXPECT_EQ(chars.c, 0);
    // A key with nothing after the equals sign still exists, though its numbers read as 0, just
    // like those of a missing key.
    EXPECT_TRUE(f.hasKey("v", "d"));
    EXPECT_FALSE(f.hasKey("v", "nothing"));

    // From here on f decodes what it reads, so the plain values had to be checked before.
    f.setDecoding(true);
    EXPECT_EQ(f.readInt("v", "coded"), 42);
    // A missing key and a value outside the letter run both read as missing, so as 0.
    EXPECT_EQ(f.getString("v", "missing"), "<ERR>");
    EXPECT_EQ(f.getString("v", "bad"), "<ERR>");
    EXPECT_EQ(f.readInt("v", "bad"), 0);
}

TEST(FillFormat, OnlyTheExpectedConversions) {
    // A conversion is replaced only when it is an expected one and the next value fits it;
    // otherwise it stays in the text as written. Refused conversions use up no value: after %n%x%p
    // the 7 still goes to %d. A number offered to %s, a second %d with no value left and a * width
    // all stay. Widths and flags work as in printf, so %5d turns 42 into three spaces and 42.
    struct Case {
        const char* format;
        std::vector<FormatValue> values;
        const char* out;
    } cases[] = {
        {"%d leopards", {12LL}, "12 leopards"},
        {"%s has %d", {std::string("Fund"), 3LL}, "Fund has 3"},
        {"100%% sure %d", {5LL}, "100% sure 5"},
        {"%n%x%p %d", {7LL}, "%n%x%p 7"},
        {"%s", {9LL}, "%s"},
        {"%d %d", {1LL}, "1 %d"},
        {"%5d|%-3s|", {42LL, std::string("a")}, "   42|a  |"},
        {"%*d", {3LL}, "%*d"},
        {"tail %", {}, "tail %"},
    };
    for (const Case& c : cases) EXPECT_EQ(fillFormat(c.format, c.values), c.out) << c.format;
}

} // namespace
