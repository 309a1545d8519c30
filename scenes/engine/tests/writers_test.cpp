// The writers of the actor and movement files against their readers, over the game's shipped
// scenes: every actor and movement read from a scene pack and written again gives its file's
// bytes back, and an edited one reads back as edited.
#include <filesystem>

#include "classlib/archive.h"
#include "classlib/mem_file.h"
#include "motion_support.h"
#include "playlets/engine.h"
#include "playlets/game_project.h"
#include "playlets/scene.h"
#include "playlets/wav_reader.h"

using namespace playlets;
using namespace enginetest;

namespace {

// Yields an empty vector when the file can't be read, so callers test for emptiness before they
// compare. Callers that want a file of a scene set CurrentPack to that scene's pack first.
Bytes fileBytes(const std::string& path) {
    uint32_t size = 0;
    BlockPtr b = ReadPlainDataFile(path.c_str(), size);
    if (!b) return {};
    // The smaller of the reported size and the block's real size bounds the copy, so it can't run
    // past the end of the block.
    return Bytes(b.get(), b.get() + std::min<size_t>(size, ogBlockSize(b.get())));
}

Bytes movementBytes(const Movement& m) {
    return written([&](CArchive& out) { m.Save(out); });
}

CPoint sum(CPoint a, CPoint b) { return CPoint{a.x + b.x, a.y + b.y}; }

// Points DataFolder at the game folder for the length of each test, so that a relative name such
// as "Playlets/Playlets.gam" is found there. TearDown clears it again, because it is a global that
// would otherwise carry over into the next test.
class ShippedWriters : public MotionTest {
protected:
    void SetUp() override {
        MotionTest::SetUp();
        DataFolder = std::string(TAIGRUN_GAME_DIR) + "/";
    }
    void TearDown() override {
        DataFolder.clear();
        MotionTest::TearDown();
    }
    // The shipped project read, every actor one of its scenes owns, with that scene.
    std::vector<std::pair<Scene*, Actor*>> ownedActors() {
        // The pairs hold plain pointers into the scenes, and CurrentProject stays set after the
        // return. Callers use the pairs while that project is still the current one.
        std::vector<std::pair<Scene*, Actor*>> found;
        CurrentProject = ReadProjectFile("Playlets/Playlets.gam");
        // ASSERT_TRUE returns without a value and so can't be used in a function that returns a
        // vector. The failure is recorded with EXPECT_TRUE and the early return is written out by
        // hand.
        EXPECT_TRUE(CurrentProject);
        if (!CurrentProject) return found;
        for (const auto& entry : CurrentProject->entries) {
            Scene* scene = GetScene(entry->number);
            EXPECT_TRUE(scene) << entry->number;
            if (!scene) continue;
            for (SceneObject* o : scene->objects)
                if (auto* actor = dynamic_cast<Actor*>(o); actor && scene->Owns(o)) found.emplace_back(scene, actor);
        }
        return found;
    }
};

TEST_F(ShippedWriters, ActorsAndMovementsWriteTheirFilesBack) {
    // Without the shipped data the test is skipped and not failed; GTEST_SKIP also leaves the test
    // body at once.
    if (!std::filesystem::exists(std::string(TAIGRUN_GAME_DIR) + "/Playlets/Playlets.gam"))
        GTEST_SKIP() << "the game folder has no scenes";
    CurrentProject = ReadProjectFile("Playlets/Playlets.gam");
    ASSERT_TRUE(CurrentProject);
    int actors = 0, movements = 0, copies = 0;
    for (const auto& entry : CurrentProject->entries) {
        Scene* scene = GetScene(entry->number);
        ASSERT_TRUE(scene) << entry->number;
        for (SceneObject* o : scene->objects) {
            auto* listed = dynamic_cast<Actor*>(o);
            if (!listed || !scene->Owns(o)) continue;
            // Read afresh from the scene's pack, as the scene read it before it was placed.
            CurrentPack = scene->pack;
            // The actor's own number is the second argument here, with 0 in front. For a movement,
            // further down, the actor's number comes first and the movement's second.
            const Bytes ani = fileBytes(MakeDataPath(0, listed->id, "ani"));
            ASSERT_FALSE(ani.empty()) << listed->id;
            CMemFile in(ani.data(), ani.size());
            CArchive ar(&in, CArchive::load);
            // The constructor also fills actor.movements, which the loop below goes through, so
            // CurrentPack must already be the scene's pack at this point.
            Actor actor(ar);
            ASSERT_FALSE(actor.Failed()) << listed->id;
            messages().clear();
            // Comparing whole files byte for byte also catches a field that reader and writer get
            // wrong in the same way, which a comparison of the reread members would miss.
            EXPECT_EQ(written([&](CArchive& out) { actor.Save(out); }), ani) << "actor " << listed->id;
            for (const auto& m : actor.movements) {
                const Bytes mov = fileBytes(MakeDataPath(actor.id, m->id, "mov"));
                EXPECT_EQ(written([&](CArchive& out) { m->Save(out); }), mov) << "movement " << actor.id << "/" << m->id;
                ++movements;
                // IsCopy() counts as 0 or 1 here, so copies is the number of movements that are
                // copies of another.
                copies += m->IsCopy();
            }
            CurrentPack = nullptr;
            ++actors;
        }
    }
    // The lower bounds keep the test from passing on loops that found nothing: at least 11 actors,
    // 21 movements and one copy must have been compared.
    EXPECT_GT(actors, 10);
    EXPECT_GT(movements, 20);
    EXPECT_GT(copies, 0) << "mirrored copies are among them";
}

// A movement with its start pose put in front writes the same file as without it.
TEST_F(ShippedWriters, AHeadFrameIsNotWritten) {
    ActorKit k;
    k.pose(1);
    k.pose(2);
    Movement* m = k.move(10, 1, 2, {{3, 0}, {5, 1}}, {2, 2}, {4, 0});
    // The reference bytes are taken before the head frame exists. The second comparison, after
    // RemoveHeadFrame, shows that adding and removing it leaves the movement's own frames as they
    // were.
    const Bytes plain = written([&](CArchive& out) { m->Save(out); });
    m->AddHeadFrame();
    EXPECT_EQ(written([&](CArchive& out) { m->Save(out); }), plain);
    m->RemoveHeadFrame();
    EXPECT_EQ(written([&](CArchive& out) { m->Save(out); }), plain);
}

// A shipped movement, edited, written and read back, is the edited movement.
TEST_F(ShippedWriters, AnEditedShippedMovementReadsBackAsEdited) {
    if (!std::filesystem::exists(std::string(TAIGRUN_GAME_DIR) + "/Playlets/Playlets.gam"))
        GTEST_SKIP() << "the game folder has no scenes";
    int edited = 0, joined = 0;
    for (auto [scene, actor] : ownedActors()) {
        // The inner loop ends after the first movement it edits, so edited counts actors, and at
        // most six of them are used.
        if (edited >= 6) break;
        CurrentPack = scene->pack;
        for (const auto& owned : actor->movements) {
            Movement& m = *owned;
            if (m.IsCopy() || m.FrameCount() < 3) continue;
            // The edits go to a copy. The original m must stay as it was, since its frame count is
            // compared below and it is the first half of the join.
            Movement copy(m, *actor);
            ASSERT_FALSE(copy.Failed());
            ASSERT_TRUE(copy.SetWaits(2));
            ASSERT_TRUE(copy.SetLastOffset({copy.endOffset.x + 5, copy.endOffset.y - 2}));
            // CloseLoop adds one frame, so a movement of 3 frames reads back with 4. The waits and
            // the end offset set before it must survive this step, which the checks on Frame(0)
            // and endOffset confirm.
            ASSERT_TRUE(copy.CloseLoop());
            const Bytes bytes = movementBytes(copy);
            CMemFile in(bytes.data(), bytes.size());
            CArchive ar(&in, CArchive::load);
            Movement back(ar, *actor);
            ASSERT_FALSE(back.Failed()) << actor->id << "/" << m.id;
            EXPECT_EQ(back.FrameCount(), m.FrameCount() + 1);
            EXPECT_EQ(back.Duration(), copy.Duration());
            EXPECT_EQ(back.Displacement(false), copy.Displacement(false));
            EXPECT_EQ(back.endOffset, copy.endOffset);
            EXPECT_EQ(back.Frame(0)->wait, 2);
            // Writing the reread movement must give the same bytes again, which covers written
            // fields that the checks above don't name.
            EXPECT_EQ(movementBytes(back), bytes);
            ++edited;
            // Joined with a movement that starts where it ends, read back as the joined one.
            for (const auto& next : actor->movements) {
                // Join gives null when the two don't fit together, and the search goes on with the
                // next movement. The first fit is enough; it may be m itself, as the loop doesn't
                // leave it out.
                std::unique_ptr<Movement> j = Movement::Join(m, *next, 900);
                if (!j) continue;
                const Bytes jb = movementBytes(*j);
                CMemFile jin(jb.data(), jb.size());
                CArchive jar(&jin, CArchive::load);
                Movement jback(jar, *actor);
                ASSERT_FALSE(jback.Failed());
                // The start offset of the second movement is the step between the two and counts
                // once. With displacements (10, 0) and (5, 0) and a start offset of (2, 1), the
                // joined movement covers (17, 1).
                EXPECT_EQ(jback.Displacement(false),
                          sum(sum(m.Displacement(false), next->startOffset), next->Displacement(false)));
                EXPECT_EQ(movementBytes(jback), jb);
                ++joined;
                break;
            }
            break;
        }
        CurrentPack = nullptr;
    }
    // At least four actors must have given a movement to edit. One join is enough, because not
    // every movement need have another that starts where it ends.
    EXPECT_GT(edited, 3);
    EXPECT_GT(joined, 0);
}

// A shipped movement cut at a frame in its middle joins back into the movement it was, and its
// frames written out read back as the pictures it shows.
TEST_F(ShippedWriters, ASplitShippedMovementJoinsBackAndItsFramesWriteOut) {
    if (!std::filesystem::exists(std::string(TAIGRUN_GAME_DIR) + "/Playlets/Playlets.gam"))
        GTEST_SKIP() << "the game folder has no scenes";
    int split = 0;
    for (auto [scene, actor] : ownedActors()) {
        if (split >= 6) break;
        CurrentPack = scene->pack;
        for (const auto& owned : actor->movements) {
            const Movement& m = *owned;
            if (m.IsCopy() || m.FrameCount() < 4) continue;
            Movement cut(m, *actor);
            // Split cuts at the current frame, so frameIndex has to be set first. Both 4 and 5
            // frames give index 2.
            cut.frameIndex = int32_t(m.FrameCount() / 2);
            auto [one, two] = cut.Split(*actor, 900);
            ASSERT_TRUE(one && two) << actor->id << "/" << m.id;
            std::unique_ptr<Movement> joined = Movement::Join(*one, *two, uint16_t(m.id));
            ASSERT_TRUE(joined);
            // This has to be an ASSERT: the picture loop below indexes the frames of joined by the
            // frame count of m.
            ASSERT_EQ(joined->FrameCount(), m.FrameCount());
            EXPECT_EQ(joined->Displacement(false), m.Displacement(false));
            EXPECT_EQ(joined->Duration(), m.Duration());
            // Where it stood is the scene's, not the movement's frames.
            joined->x = m.x;
            joined->y = m.y;
            EXPECT_EQ(movementBytes(*joined), movementBytes(m));
            // Each movement gets a folder of its own, named by the running count, so that its
            // pictures can't be mixed up with those of an earlier one.
            const std::string out = (folder_ / std::to_string(split)).string();
            std::filesystem::create_directories(out);
            ASSERT_TRUE(m.WriteFrames(out));
            // The loop leaves out the last frame: of 5 frames, 0 to 3 are compared.
            for (size_t i = 0; i + 1 < m.FrameCount(); ++i) {
                const std::string path = out + "/" + MakeDataPath(0, uint16_t(i), "qib", uint16_t(m.id));
                // With no current pack the name leads to the picture just written to disk. The
                // scene's pack is put back before LoadImage, which needs it for the shipped
                // picture.
                CurrentPack = nullptr;
                FramePicture back(path.c_str());
                CurrentPack = scene->pack;
                joined->Frame(i)->LoadImage();
                EXPECT_TRUE(SamePicture(back.Descriptor(), joined->Frame(i)->Descriptor())) << path;
                EXPECT_TRUE(SamePicture(back.Descriptor(), m.Frame(i)->Descriptor())) << path;
            }
            ++split;
            break;
        }
        CurrentPack = nullptr;
    }
    EXPECT_GT(split, 3);
}

// Every sound of the game's sound pack, written again, reads back as the same format and samples;
// a form that is not PCM keeps its extra format bytes; "DISP" and "plst" come over from the source.
TEST_F(ShippedWriters, WavFilesWriteWhatTheReaderReads) {
    OgPack* pack = ogOpenPack((std::string(TAIGRUN_GAME_DIR) + "/data/snd.pak").c_str(), 0);
    if (!pack) GTEST_SKIP() << "the game folder has no sound pack";
    int checked = 0;
    for (int id = 0; id < ogEntryCount(pack); ++id) {
        uint8_t* raw = nullptr;
        size_t n = 0;
        if (!ogReadEntry(pack, id, &raw, &n)) continue;
        // The block is owned from here on, so it is freed on each way out of the loop body,
        // including the continue below and a failed ASSERT. The pointer raw stays usable until
        // then.
        BlockPtr owned(raw);
        WavData in;
        // Entries the reader refuses are passed over without a failure; the count after the loop
        // makes sure that more than 20 were really compared.
        if (ReadWav("shipped", raw, n, in) != kWavOk) continue;
        ASSERT_TRUE(WriteWav("again.wav", in.format, in.data.data(), in.data.size())) << id;
        WavData back;
        // With a null buffer ReadWav opens the named file; above, it was given the entry's bytes
        // in memory.
        ASSERT_EQ(ReadWav("again.wav", nullptr, 0, back), uint32_t(kWavOk)) << id;
        EXPECT_EQ(back.data, in.data) << id;
        EXPECT_EQ(back.format.formatTag, in.format.formatTag) << id;
        EXPECT_EQ(back.format.channels, in.format.channels) << id;
        EXPECT_EQ(back.format.samplesPerSecond, in.format.samplesPerSecond) << id;
        EXPECT_EQ(back.format.averageBytesPerSecond, in.format.averageBytesPerSecond) << id;
        EXPECT_EQ(back.format.blockAlign, in.format.blockAlign) << id;
        EXPECT_EQ(back.format.bitsPerSample, in.format.bitsPerSample) << id;
        ++checked;
    }
    ogClosePack(pack);
    EXPECT_GT(checked, 20);

    WavFormat adpcm{2, 1, 11025, 5644, 256, 4, {0xF4, 0x01, 7, 0}};
    const Bytes samples(512, 0x33);
    const Bytes source = wavBytes(100);
    Bytes withLists = source;
    for (const char* id : {"DISP", "plst"}) {
        withLists.insert(withLists.end(), id, id + 4);
        // The size field holds 3, the length of "abc" alone. The zero after it is the pad byte
        // that RIFF puts behind a chunk of odd length, so each chunk adds 12 bytes.
        withLists.insert(withLists.end(), {3, 0, 0, 0, 'a', 'b', 'c', 0});
    }
    // The RIFF size at offset 4 counts everything after the first 8 bytes, low byte first. It must
    // grow by the 24 bytes added, or the two new chunks would lie outside the form.
    const uint32_t riff = uint32_t(withLists.size() - 8);
    for (int i = 0; i < 4; ++i) withLists[size_t(4 + i)] = uint8_t(riff >> (8 * i));
    ASSERT_TRUE(WriteWav("adpcm.wav", adpcm, samples.data(), samples.size(), withLists.data(), withLists.size()));
    WavData back;
    ASSERT_EQ(ReadWav("adpcm.wav", nullptr, 0, back), uint32_t(kWavOk));
    EXPECT_EQ(back.format.extra, adpcm.extra);
    EXPECT_EQ(back.data, samples);
    const Bytes file = fileBytes("adpcm.wav");
    const std::string text(file.begin(), file.end());
    // The lengths are given because the texts contain zero bytes, at which a plain literal would
    // end. 11 is the chunk name, its size field and "abc"; the pad byte is not compared.
    EXPECT_NE(text.find(std::string("DISP\x03\0\0\0abc", 11)), std::string::npos);
    EXPECT_NE(text.find("plst"), std::string::npos);
    EXPECT_NE(text.find(std::string("fact\x04\0\0\0\x02\0\0\0", 12)), std::string::npos) << "two blocks of 256";
}

} // namespace
