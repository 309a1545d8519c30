// What scenewrite refuses (each check of what the engine needs), and the byte forms it writes.
#include <gtest/gtest.h>

#include "og/formats.h"
#include "og/ograf.h"
#include "scene_description.h"
#include "tg/pack.h"

using namespace scenewrite;

namespace {

const char* kGood = R"(project version=8
scene 5 name="ok"
  palette 0005.col
    entry 1 0x102030
  picture t.00 8 4 packing=565
    fill 0x123456
  picture t.01 8 4 packing=565
  picture rock.qib 4 2
    fill 1
  background
  tiles across=1 down=2
    tile t.00
    tile t.01
  object id=3 picture=rock.qib depth=20
  object id=4 picture=rock.qib depth=10
)";

std::vector<std::string> problems(const std::string& text) {
    ProjectDef p;
    std::vector<std::string> errors;
    if (parseDescription(text, "d.txt", p, errors)) checkProject(p, "d.txt", errors);
    return errors;
}

std::string replaced(std::string s, const std::string& from, const std::string& to) {
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

TEST(SceneWrite, ChecksWhatTheEngineNeeds) {
    EXPECT_TRUE(problems(kGood).empty()) << problems(kGood).front();
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {"no background", replaced(kGood, "  background\n", ""), "has no background"},
        {"tiles of two sizes", replaced(kGood, "picture t.01 8 4", "picture t.01 8 5"), "tiles must all have"},
        {"fewer tiles", replaced(kGood, "    tile t.01\n", ""), "1 given, 2 announced"},
        {"a missing tile", replaced(kGood, "tile t.01", "tile t.02"), "not in the scene"},
        {"wrong full size", replaced(kGood, "  background\n", "  background width=9\n"), "full size, 8 x 8"},
        {"descending ids", replaced(kGood, "id=4", "id=2"), "ids must ascend"},
        {"a name without a dot", replaced(kGood, "rock.qib 4 2", "rock 4 2"), "needs a '.'"},
        {"a second white", replaced(kGood, "entry 1 0x102030", "entry 1 0xFFFFFF"), "only index 255"},
        {"255 not white", replaced(kGood, "entry 1 0x102030", "entry 255 0xFFFFFE"), "must be pure white"},
        {"tiles before version 4", replaced(kGood, "version=8", "version=3"), "need project version 4"},
        {"an unknown statement", replaced(kGood, "  background\n", "  backdrop\n"), "unknown statement"},
        {"a bad number", replaced(kGood, "depth=20", "depth=x"), "bad depth="},
        {"never drawn", replaced(kGood, "depth=20", "depth=9999"), "never drawn"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> e = problems(c.text);
        ASSERT_FALSE(e.empty()) << c.what;
        bool found = false;
        for (const std::string& m : e) found = found || m.find(c.says) != std::string::npos;
        EXPECT_TRUE(found) << c.what << ": " << e.front();
        EXPECT_EQ(e.front().rfind("d.txt:", 0), 0u) << "located: " << e.front();
    }
}

TEST(SceneWrite, PicturesInTheEncodeForm) {
    // Rows top first; 255 is transparent: a skip.
    const std::vector<uint8_t> block = encodeForm(5, 2, {1, 1, 255, 255, 7, 3, 3, 3, 3, 3});
    const std::vector<uint8_t> codes{5, 3, 0, 0, 2, 1, 0, 2, 2, 0, 1, 7, 0, 0, 0, 1};
    ASSERT_EQ(block.size(), 16u + 32u);
    EXPECT_TRUE(std::equal(codes.begin(), codes.end(), block.begin()));
    const ogfmt::DiskHeader h = ogfmt::readHeader(block.data() + 16);
    EXPECT_EQ(h.width, 5);
    EXPECT_EQ(h.type, OG_TYPE_RLE);
    EXPECT_EQ(h.dataSize, 16);
    EXPECT_EQ(h.flags, 0x100000FFu);
    const std::vector<uint8_t> one = transparentPixel();
    EXPECT_EQ(std::vector<uint8_t>(one.begin(), one.begin() + 8), (std::vector<uint8_t>{0, 2, 1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(gridName("0005.bg"), "0005.gg");
}

TEST(SceneWrite, OutputOfAScene) {
    ProjectDef p;
    std::vector<std::string> errors;
    ASSERT_TRUE(parseDescription(kGood, "d.txt", p, errors));
    Output out;
    ASSERT_TRUE(buildOutput(p, out, errors));
    ASSERT_EQ(out.packs.size(), 1u);
    EXPECT_EQ(out.packs[0].first, "0005.nl");
    tg::PackReader r;
    ASSERT_TRUE(r.open(out.packs[0].second));
    for (const char* name : {"0005.sc", "0005.bg", "0005.col", "t.00", "t.01", "rock.qib"})
        EXPECT_GE(r.find(name), 0) << name;
    std::vector<uint8_t> pal;
    ASSERT_TRUE(r.read(size_t(r.find("0005.col")), pal));
    ASSERT_EQ(pal.size(), 1024u);
    EXPECT_EQ((std::vector<uint8_t>{pal[4], pal[5], pal[6]}), (std::vector<uint8_t>{0x30, 0x20, 0x10}))
        << "blue, green, red";
    EXPECT_EQ((std::vector<uint8_t>{pal[1020], pal[1021], pal[1022]}), (std::vector<uint8_t>{255, 255, 255}));
    ASSERT_EQ(out.loose.size(), 1u);
    EXPECT_EQ(out.loose[0].name, "Playlets.gam");
}

} // namespace
