// What scenewrite refuses (each check of what the engine needs), and the byte forms it writes.
#include <gtest/gtest.h>

#include <map>

#include "og/formats.h"
#include "og/ograf.h"
#include "scene_description.h"
#include "tg/pack.h"

using namespace scenewrite;

namespace {

// The valid description that the cases below spoil one place at a time. It must pass by itself, or
// a refusal would prove nothing about the change made.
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

// Runs the checks only when parsing succeeds, so the messages come from either step. An empty list
// means the description was accepted.
std::vector<std::string> problems(const std::string& text) {
    ProjectDef p;
    std::vector<std::string> errors;
    if (parseDescription(text, "d.txt", p, errors)) checkProject(p, "d.txt", errors);
    return errors;
}

// Replaces the first occurrence only. A pattern that is not found fails the test, since the
// unchanged text would otherwise go on as if it were the spoiled one.
std::string replaced(std::string s, const std::string& from, const std::string& to) {
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

TEST(SceneWrite, ChecksWhatTheEngineNeeds) {
    // The message after << is evaluated only on failure, when the list has a first element.
    EXPECT_TRUE(problems(kGood).empty()) << problems(kGood).front();
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    // Each case makes one change and names a piece of the message it expects. Some expected
    // numbers follow from kGood: across 1 and down 2 announce 2 tiles, and tiles of 8 x 4 make a
    // full size of 8 x 8.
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
        // Stops the test here when nothing was refused, because e.front() below needs an element.
        ASSERT_FALSE(e.empty()) << c.what;
        bool found = false;
        // The expected message may stand anywhere in the list, as one change can cause several.
        for (const std::string& m : e) found = found || m.find(c.says) != std::string::npos;
        EXPECT_TRUE(found) << c.what << ": " << e.front();
        // rfind with position 0 tests for a prefix: the first message must begin with the name of
        // the description file.
        EXPECT_EQ(e.front().rfind("d.txt:", 0), 0u) << "located: " << e.front();
    }
}

TEST(SceneWrite, PicturesInTheEncodeForm) {
    // Rows top first; 255 is transparent: a skip.
    const std::vector<uint8_t> block = encodeForm(5, 2, {1, 1, 255, 255, 7, 3, 3, 3, 3, 3});
    // The bottom row comes first: 5 3 is the run of five 3s and 0 0 ends the row. The top row
    // follows: 2 1, then 0 2 2 0 skips two pixels, 1 7, and 0 0. The closing 0 1 ends the picture.
    const std::vector<uint8_t> codes{5, 3, 0, 0, 2, 1, 0, 2, 2, 0, 1, 7, 0, 0, 0, 1};
    // The codes are exactly 16 bytes, so no padding comes before the 32-byte header.
    ASSERT_EQ(block.size(), 16u + 32u);
    EXPECT_TRUE(std::equal(codes.begin(), codes.end(), block.begin()));
    const ogfmt::DiskHeader h = ogfmt::readHeader(block.data() + 16);
    EXPECT_EQ(h.width, 5);
    EXPECT_EQ(h.type, OG_TYPE_RLE);
    EXPECT_EQ(h.dataSize, 16);
    EXPECT_EQ(h.flags, 0x100000FFu);
    const std::vector<uint8_t> one = transparentPixel();
    // One skipped pixel, end of row, end of picture. Only these 8 bytes are compared; padding and
    // header follow them.
    EXPECT_EQ(std::vector<uint8_t>(one.begin(), one.begin() + 8), (std::vector<uint8_t>{0, 2, 1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(gridName("0005.bg"), "0005.gg");
}

TEST(SceneWrite, OutputOfAScene) {
    ProjectDef p;
    std::vector<std::string> errors;
    ASSERT_TRUE(parseDescription(kGood, "d.txt", p, errors));
    Output out;
    ASSERT_TRUE(buildOutput(p, out, errors));
    // The scene has no sounds, so its own pack is the only one.
    ASSERT_EQ(out.packs.size(), 1u);
    EXPECT_EQ(out.packs[0].first, "0005.nl");
    tg::PackReader r;
    ASSERT_TRUE(r.open(out.packs[0].second));
    for (const char* name : {"0005.sc", "0005.bg", "0005.col", "t.00", "t.01", "rock.qib"})
        EXPECT_GE(r.find(name), 0) << name;
    std::vector<uint8_t> pal;
    ASSERT_TRUE(r.read(size_t(r.find("0005.col")), pal));
    ASSERT_EQ(pal.size(), 1024u);
    // Entry 1 starts at byte 4. The description gives it as 0x102030, so the bytes come out in
    // reverse.
    EXPECT_EQ((std::vector<uint8_t>{pal[4], pal[5], pal[6]}), (std::vector<uint8_t>{0x30, 0x20, 0x10}))
        << "blue, green, red";
    // Entry 255 starts at byte 4 * 255 = 1020. The description does not set it, so this checks
    // that it is white by default.
    EXPECT_EQ((std::vector<uint8_t>{pal[1020], pal[1021], pal[1022]}), (std::vector<uint8_t>{255, 255, 255}));
    // Everything that belongs to the scene went into the pack, so just the project file is left
    // outside.
    ASSERT_EQ(out.loose.size(), 1u);
    EXPECT_EQ(out.loose[0].name, "Playlets.gam");
}

} // namespace

namespace {

// A valid base for the actor, queue and sound cases: poses, a movement with frames and one that
// mirrors it, a queue that starts another, and two sounds. The end pose 16386 is 0x4000 + 2, that
// is pose 2 with the mirror bit set, which is why a pose may not use that bit in its own id.
const char* kActors = R"(project version=8
scene 5 name="ok"
  palette deer.col
  picture t.00 8 4 packing=565
  picture a.qib 4 4
    fill 1
  picture c.qib 4 4 packing=cmp
  picture s.qib 4 4 packing=565
  background
  tiles across=1 down=1
    tile t.00
  actor 12 name="deer" colours=deer.col
    pose 1 picture=a.qib hot=2,3
    pose 2 picture=c.qib
    movement 3 start=1 end=16386
      frame a.qib offset=1,0
    movement 4 mirror=3
  queue 40
    command code=1 obj=12 num=3 wait=1
    command code=18 num=41
  queue 41
    command code=7 num=1 x=10 y=10 wait=1
  sounds
    sound id=3 file=a.wav
    sound id=8 file=b.wav bits=16
)";

// Looks for the text inside each message, so cases need to give only the part that tells one
// refusal from another.
bool mentions(const std::vector<std::string>& errors, const std::string& text) {
    for (const std::string& m : errors)
        if (m.find(text) != std::string::npos) return true;
    return false;
}

TEST(SceneWrite, RefusesActorsQueuesAndSoundsTheEngineCannotRun) {
    EXPECT_TRUE(problems(kActors).empty()) << problems(kActors).front();
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    // The changes depend on the numbers in kActors: sound id 2 would follow 3, queue 42 does not
    // exist beside 40 and 41, and movement 9 is not there to be mirrored. Changing one of these in
    // the base text can leave a case testing nothing.
    const Case cases[] = {
        {"a wait nothing ends", replaced(kActors, "code=7 num=1", "code=7 num=0"), "command 1 (code 7) waits, but nothing ends it"},
        {"a looping wait", replaced(kActors, "code=1 obj=12", "code=8 obj=12"), "(code 8) waits"},
        {"an event waited for", replaced(kActors, "code=18 num=41", "code=17 num=41 wait=1"), "(code 17) waits"},
        {"an unknown code", replaced(kActors, "code=18 num=41", "code=33 wait=1"), "(code 33) waits"},
        {"a missing child template", replaced(kActors, "code=18 num=41", "code=18 num=42"), "which the scene lacks"},
        {"a 16-bit pose", replaced(kActors, "picture=c.qib", "picture=s.qib"), "must be 8-bit"},
        {"a missing pose picture", replaced(kActors, "picture=c.qib", "picture=x.qib"), "not in the scene"},
        {"a mirrored pose id", replaced(kActors, "pose 2 ", "pose 16386 "), "bit 0x4000"},
        {"a missing end pose", replaced(kActors, "end=16386", "end=7"), "end pose 7 missing"},
        {"a mirror of nothing earlier", replaced(kActors, "mirror=3", "mirror=9"), "mirror= must name"},
        {"frames of a mirror", replaced(kActors, "    movement 4 mirror=3\n", "    movement 4 mirror=3\n      frame a.qib\n"),
         "no frames of its own"},
        {"unknown colours", replaced(kActors, "colours=deer.col", "colours=x.col"), "no palette of the scene"},
        {"descending sound ids", replaced(kActors, "id=8", "id=2"), "sound ids must ascend"},
        {"a bad pair", replaced(kActors, "hot=2,3", "hot=2"), "bad hot=2"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> e = problems(c.text);
        // An empty list fails too and is shown as "accepted", so front() is not called on it.
        EXPECT_TRUE(mentions(e, c.says)) << c.what << ": " << (e.empty() ? std::string("accepted") : e.front());
    }
}

TEST(SceneWrite, ActorAndSoundFiles) {
    ProjectDef p;
    std::vector<std::string> errors;
    ASSERT_TRUE(parseDescription(kActors, "d.txt", p, errors));
    // The description has only the actor block and no separate list, so the number must have been
    // added by the parser.
    EXPECT_EQ(p.scenes[0].actors, (std::vector<uint16_t>{12})) << "the actor joins the scene's list";
    Output out;
    ASSERT_TRUE(buildOutput(p, out, errors)) << errors.front();
    // Holds pointers into out.packs, so out must not change while the map is in use.
    std::map<std::string, const std::vector<uint8_t>*> packs;
    for (const auto& [name, bytes] : out.packs) packs[name] = &bytes;
    // Checked before the lookups below, since operator[] would add a missing name with a null
    // pointer, which is then dereferenced.
    ASSERT_TRUE(packs.count("0005.nl"));
    ASSERT_TRUE(packs.count("00170005.nl")) << "the sound pack";
    tg::PackReader scene;
    ASSERT_TRUE(scene.open(*packs["0005.nl"]));
    // One file for the actor, one for each movement, the colours under movement number 0, and one
    // for each queue.
    for (const char* name : {"0012.ani", "00120003.mov", "00120004.mov", "00120000.col", "0040.qu", "0041.qu"})
        EXPECT_GE(scene.find(name), 0) << name;
    std::vector<uint8_t> mirror;
    ASSERT_TRUE(scene.read(size_t(scene.find("00120004.mov")), mirror));
    // id 4, empty name, x, y, depth; then the copy mark and the source; then the plan flag.
    ASSERT_EQ(mirror.size(), 2u + 1u + 4u + 4u + 2u + 2u + 2u + 4u);
    // The base with its empty name takes 2 + 1 + 4 + 4 + 2 = 13 bytes, so the mark starts at byte
    // 13. The source, movement 3, follows with its low byte first.
    EXPECT_EQ((std::vector<uint8_t>{mirror[13], mirror[14], mirror[15], mirror[16]}), (std::vector<uint8_t>{0xFF, 0xFF, 3, 0}));
    tg::PackReader sounds;
    ASSERT_TRUE(sounds.open(*packs["00170005.nl"]));
    std::vector<uint8_t> wav;
    ASSERT_TRUE(sounds.read(size_t(sounds.find("b.wav")), wav));
    // 44 bytes is the length of the headers before the first sample; the reads below rely on it.
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    // The bit count lies at byte 34: 12 for the file head, 8 for the chunk head and 14 for the
    // fields before it.
    EXPECT_EQ(wav[34], 16) << "bits per sample";
    // 2205 frames of one channel at 2 bytes each; the length is even, so no padding byte is added.
    EXPECT_EQ(wav.size(), 44u + 2205u * 2u);
    bool list = false;
    for (const auto& f : out.loose) list = list || f.name == "0005.sls";
    EXPECT_TRUE(list) << "the sound list lies beside the packs";
}

} // namespace
