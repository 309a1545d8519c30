// The project file and its version gates, the data file names, and the borrowed objects that
// scenes show of one another.
#include "classlib/archive.h"
#include "classlib/mem_file.h"
#include "playlets/borrowed_objects.h"
#include "playlets/game_project.h"
#include "playlets/scene.h"
#include "test_support.h"

using namespace playlets;
using namespace enginetest;

namespace {

class Project : public EngineTest {};

TEST_F(Project, DataPathNames) {
    std::filesystem::create_directories("Playlets");
    // An empty file will do, as only its presence matters: it keeps 00170005.nl out of the
    // Playlets folder, while 00170006.nl, which is not there, is sent to it.
    writeFileBytes("00170005.nl", {});
    struct Case {
        uint16_t a, b;
        const char* ext;
        uint16_t folder;
        const char* expected;
    };
    // A first number of 0 is left out of the name, but a second number of 0 is written, as in
    // 00120000.col. Four digits are the least, not the most, so 12345 stays whole. Only the nl,
    // sls and shd names move to Playlets when no such file is found; sc, col and ani stay. A
    // folder number goes in front as four digits.
    const Case cases[] = {
        {0, 5, "sc", 0, "0005.sc"},
        {17, 5, "nl", 0, "00170005.nl"},
        {17, 6, "nl", 0, "Playlets\\00170006.nl"},
        {0, 5, "sc", 12, "0012\\0005.sc"},
        {0, 7, "nl", 0, "Playlets\\0007.nl"},
        {0, 7, "sls", 0, "Playlets\\0007.sls"},
        {0, 7, "shd", 0, "Playlets\\0007.shd"},
        {0, 7, "sc", 0, "0007.sc"},
        {0, 7, "col", 0, "0007.col"},
        {12, 0, "col", 0, "00120000.col"},
        {0, 12345, "sc", 0, "12345.sc"},
        {0, 0, "ani", 0, "0000.ani"},
    };
    for (const Case& c : cases) EXPECT_EQ(MakeDataPath(c.a, c.b, c.ext, c.folder), c.expected) << c.expected;
    std::string path = "0005.sls";
    // The path is changed in place and 1 tells that it was. No 0005.sls has been written in either
    // place, so the result does not promise that the file exists.
    EXPECT_EQ(FindDataFile(path), 1);
    EXPECT_EQ(path, "Playlets\\0005.sls");
    path = "00170005.nl";
    EXPECT_EQ(FindDataFile(path), 0);
}

// A project file of the version, with a marker byte after what the version holds.
Bytes projectBytes(int32_t version, bool withChanged, bool withReserved, uint16_t count = 2) {
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        ar.WriteI32(version);
        ar.WriteU16(16);
        ar.WriteI32(12);
        ar.WriteShortString("name");
        // The count is a parameter while two entries are always written, so a test can announce
        // more than there are.
        ar.WriteU16(count);
        ar.WriteU16(5);
        ar.WriteString("forest");
        ar.WriteU16(6);
        // 300 characters are more than a single length byte can count, so the entry names are
        // tested in their longer form.
        ar.WriteString(CString(std::string(300, 'x')));
        if (withChanged) ar.WriteI32(1);
        if (withReserved) {
            ar.WriteU32(0xAAAAAAAA);
            ar.WriteU32(0xBBBBBBBB);
        }
        ar.WriteU8(0x5A);
    }
    return f.Buffer();
}

TEST_F(Project, FieldsByVersion) {
    struct Case {
        int32_t version;
        bool changed, reserved;
    };
    // The changed field is there from version 3 on and the two reserved words from version 5 on.
    // One field too many or too few would move the marker byte checked below.
    const Case cases[] = {{2, false, false}, {3, true, false}, {4, true, false}, {5, true, true}, {8, true, true}};
    for (const Case& c : cases) {
        const Bytes b = projectBytes(c.version, c.changed, c.reserved);
        CMemFile f(b.data(), b.size());
        CArchive ar(&f, CArchive::load);
        GameProject p;
        ASSERT_TRUE(p.Read(ar)) << c.version;
        EXPECT_EQ(ar.BytesLeft(), 1u) << "version " << c.version << " reads exactly its fields";
        EXPECT_EQ(ar.ReadU8(), 0x5A);
        EXPECT_EQ(p.changed, c.changed ? 1 : 0);
        // Reading also sets the global version, cell size and scroll step, so it has to come
        // before whatever is read or built by them.
        EXPECT_EQ(ProjectVersion, c.version);
        EXPECT_EQ(AoCellSize, 16);
        EXPECT_EQ(ScrollStep, 12);
        EXPECT_EQ(p.name.Str(), "name");
        ASSERT_EQ(p.entries.size(), 2u);
        EXPECT_EQ(p.entries[1]->number, 6);
        EXPECT_EQ(p.entries[1]->name.GetLength(), 300u);
        // Only numbers and names are read: an entry has no scene yet.
        EXPECT_FALSE(p.entries[0]->scene);
    }
    // Version 5 without its reserved words, and a count beyond the bytes, fail with no entries.
    const Bytes shortFile = projectBytes(5, true, false);
    CMemFile f(shortFile.data(), shortFile.size());
    CArchive ar(&f, CArchive::load);
    GameProject p;
    // After the changed field just the marker byte is left, where version 5 needs eight more. Both
    // entries had been read by then and must be dropped again.
    EXPECT_FALSE(p.Read(ar));
    EXPECT_TRUE(p.entries.empty());
    const Bytes many = projectBytes(8, true, true, 40000);
    CMemFile f2(many.data(), many.size());
    CArchive ar2(&f2, CArchive::load);
    EXPECT_FALSE(p.Read(ar2));
}

TEST_F(Project, ProjectFileWithItsTitle) {
    useFixture("forest");
    auto p = ReadProjectFile("PLAYLETS.GAM");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->name.Str(), "Forest test");
    EXPECT_EQ(p->changed, 1);
    ASSERT_EQ(p->entries.size(), 2u);
    EXPECT_EQ(p->entries[0]->name.Str(), "forest");
    EXPECT_FALSE(ReadProjectFile("none.gam"));
    // Three bytes are too few even for the version number, which takes four. A cut file and a
    // missing one both give a null result.
    writeFileBytes("cut.gam", Bytes{3, 'a', 'b'});
    EXPECT_FALSE(ReadProjectFile("cut.gam"));
}

struct Guest : SceneObject {
    int resets = 0;
    // Keeps the value of the global flag at the moment of the reset, which could not be seen
    // afterwards. It stays -1 if no reset comes.
    int32_t releasingWhenReset = -1;
    void ResetState() override {
        ++resets;
        releasingWhenReset = ReleasingBorrowed;
    }
};

class Borrowing : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        CurrentProject = GameProject::MakeEmpty();
        for (uint16_t n : {5, 6}) {
            auto s = std::make_unique<Scene>();
            s->number = n;
            // The plain pointer is taken before the move, as the project owns the scene from then
            // on.
            scenes[n == 5 ? 0 : 1] = s.get();
            CurrentProject->AddEntry(std::move(s));
        }
        auto g = std::make_unique<Guest>();
        g->id = 12;
        // The guest has id 12 and belongs to scene 6, while scene 5 is made the current one. Each
        // borrowing below therefore goes from 6 to 5.
        guest = static_cast<Guest*>(scenes[1]->AdoptObject(std::move(g), false));
        CurrentScene = scenes[0];
    }
    Scene* scenes[2] = {};
    Guest* guest = nullptr;
};

TEST_F(Borrowing, AttachAndDetach) {
    BorrowedObjects r(7);
    EXPECT_TRUE(r.AddPair({6, 12}));
    EXPECT_FALSE(r.AddPair({6, 12})) << "listed already";
    // Adding checks only for repeats, not whether the scene or object exists. Of the three pairs,
    // Attach finds just {6, 12} and passes over the other two.
    EXPECT_TRUE(r.AddPair({6, 13}));   // not in scene 6
    EXPECT_TRUE(r.AddPair({99, 12}));  // no such scene
    EXPECT_EQ(r.pairs.size(), 3u);
    r.Attach();
    EXPECT_EQ(scenes[0]->objects, (std::vector<SceneObject*>{guest}));
    EXPECT_EQ(scenes[0]->active, (std::vector<SceneObject*>{guest}));
    EXPECT_EQ(scenes[1]->objects, (std::vector<SceneObject*>{guest})) << "still listed in its own scene";
    // Looking into scene 6 must not leave it as the current scene.
    EXPECT_EQ(CurrentScene, scenes[0]);
    r.Attach();
    EXPECT_EQ(scenes[0]->objects.size(), 1u) << "the current scene holds it already";
    r.Detach();
    EXPECT_TRUE(scenes[0]->objects.empty());
    EXPECT_TRUE(scenes[0]->active.empty());
    // Detach resets the guest while the flag is 1, so ResetState can tell a release from an
    // ordinary reset. The flag is 0 again afterwards.
    EXPECT_EQ(guest->releasingWhenReset, 1);
    EXPECT_EQ(ReleasingBorrowed, 0);
    EXPECT_EQ(scenes[1]->objects.size(), 1u);
}

// A scene that goes takes its objects off the lists of the scenes that borrowed them.
TEST_F(Borrowing, UnloadingTheOwnerLeavesNoBorrowedObjectBehind) {
    BorrowedObjects r(7);
    r.AddPair({6, 12});
    r.Attach();
    // Without the clean-up scene 5 would go on listing an object whose scene is gone. From here on
    // the guest pointer serves only as a value to search for and must not be followed.
    CurrentProject->UnloadScene(uint16_t(6));
    EXPECT_TRUE(scenes[0]->objects.empty());
    EXPECT_TRUE(scenes[0]->active.empty());
    EXPECT_EQ(GetScene(5), scenes[0]);
    EXPECT_EQ(CurrentProject->FindSceneHolding(guest), nullptr);
}

TEST_F(Borrowing, RecordsReadBackTheSame) {
    BorrowedObjects r(300);
    r.name = "guests";
    r.AddPair({6, 12});
    r.AddPair({77, 65535});
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        r.Write(ar);
    }
    // Two bytes of id, a length byte with the six characters of "guests", a 32-bit count, and two
    // pairs of four bytes each.
    EXPECT_EQ(out.Buffer().size(), 2u + 7u + 4u + 8u);
    CMemFile in(out.Buffer().data(), out.Buffer().size());
    CArchive ar(&in, CArchive::load);
    BorrowedObjects back(ar);
    EXPECT_FALSE(ar.Failed());
    EXPECT_EQ(back.id, 300);
    EXPECT_EQ(back.name.Str(), "guests");
    ASSERT_EQ(back.pairs.size(), 2u);
    EXPECT_EQ(*back.pairs[1], (BorrowedPair{77, 65535}));
    back.RemovePair(0);
    // Only one pair is left and index 5 is past it, so this call changes nothing.
    back.RemovePair(5);
    EXPECT_EQ(back.pairs.size(), 1u);
    // A pair count beyond the bytes reads no pairs.
    Bytes bad = out.Buffer();
    // Offset 9 is the count, behind 2 bytes of id and 7 of name. At four bytes a pair, 0x40000000
    // pairs come to 2^32 bytes, which is 0 in 32 bits, so a size check that multiplies in 32 bits
    // would let it through.
    ogfmt::wr32(bad.data() + 9, 0x40000000);
    CMemFile in2(bad.data(), bad.size());
    CArchive ar2(&in2, CArchive::load);
    BorrowedObjects none(ar2);
    EXPECT_TRUE(ar2.Failed());
    EXPECT_TRUE(none.pairs.empty());
}

} // namespace
