// Checks the data set that the build wrote into the game folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "og/formats.h"
#include "tg/file_io.h"
#include "tg/pack.h"

namespace {

const std::string kGame = TAIGRUN_GAME_DIR;

bool openPack(const std::string& path, tg::PackReader& r) {
    std::vector<uint8_t> bytes;
    std::string error;
    return tg::readFile(path, bytes, &error) && r.open(std::move(bytes), &error);
}

// The lines of a section of a CRLF profile file, without the section line.
std::vector<std::string> section(const std::string& file, const std::string& name) {
    std::string text;
    tg::readTextFile(file, text);
    std::vector<std::string> lines;
    bool in = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        pos = end + 1;
        if (!line.empty() && line[0] == '[') {
            in = line == "[" + name + "]";
            continue;
        }
        if (in && !line.empty() && line[0] != ';') lines.push_back(line);
    }
    return lines;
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
    EXPECT_EQ(pack.entries().size(), 5u);
    for (const auto& f : fonts) {
        const int at = pack.find(f.name);
        ASSERT_GE(at, 0) << f.name;
        std::vector<uint8_t> data;
        ASSERT_TRUE(pack.read(size_t(at), data)) << f.name;
        ASSERT_GE(data.size(), ogfmt::kFontHeaderBytes);
        EXPECT_TRUE(std::equal(ogfmt::kFontMagic, ogfmt::kFontMagic + 4, data.begin())) << f.name;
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
