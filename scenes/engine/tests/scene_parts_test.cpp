// Actors, queue templates and sound lists read with their scene from the files scenewrite makes.
#include "classlib/archive.h"
#include "classlib/mem_file.h"
#include "motion_support.h"

using namespace playlets;
using namespace enginetest;

namespace {

class SceneParts : public MotionTest {
protected:
    // GetScene is given only a number, so CurrentProject must be set before it is called. If the
    // project cannot be read the result is null, and each test checks for that before using the
    // scene.
    Scene* load(const char* fixture, uint16_t number) {
        useFixture(fixture);
        CurrentProject = ReadProjectFile("Playlets.gam");
        if (!CurrentProject) return nullptr;
        return GetScene(number);
    }
};

TEST_F(SceneParts, AnActorWithItsPosesMovementsAndColours) {
    Scene* s = load("motion", 9);
    ASSERT_NE(s, nullptr);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(messages().empty()) << messages().front().caption << ": " << messages().front().text;
    ASSERT_EQ(s->objects.size(), 1u);
    auto* a = dynamic_cast<Actor*>(s->objects[0]);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name.Str(), "deer");
    EXPECT_EQ((CPoint{a->x, a->y}), (CPoint{20, 30})) << "where its first movement is";
    EXPECT_EQ(a->depth, 5);
    // Two poses of the file, and the mirrored ones two movements ask for, each made once.
    std::vector<uint16_t> ids;
    for (const auto& p : a->pictures) ids.push_back(p->pictureId);
    // A mirrored pose has the plain pose's number with 0x4000 added, so 0x4001 mirrors pose 1. The
    // poses of the file come first in the list.
    EXPECT_EQ(ids, (std::vector<uint16_t>{1, 2, 0x4001, 0x4002}));
    const ActorPicture* stand = a->FindPicture(1);
    EXPECT_EQ(stand->HotSpot(), (CPoint{4, 11}));
    EXPECT_EQ(stand->description.Str(), "standing");
    EXPECT_EQ(a->FindPicture(2)->foot, (CRect{0, 8, 10, 12}));
    EXPECT_EQ(a->FindPicture(2)->HotSpot(), (CPoint{5, 6})) << "the centre by default";
    ASSERT_EQ(a->movements.size(), 3u);
    Movement* walk = a->FindMovement(3);
    EXPECT_EQ(walk->FrameCount(), 3u);
    EXPECT_EQ(walk->Frame(0)->wait, 1);
    EXPECT_EQ(walk->Frame(0)->eventCode, 950);
    EXPECT_EQ(walk->offsets[1], (CPoint{6, 0}));
    EXPECT_EQ(walk->endOffset, (CPoint{6, 0}));
    EXPECT_EQ(walk->planFlag, 1);
    Movement* back = a->FindMovement(4);
    EXPECT_EQ(back->source, walk);
    // Movement 4 takes movement 3 as its source and so begins on 0x4001, the mirrored form of pose
    // 1.
    EXPECT_EQ(back->startPicture, a->FindPicture(0x4001));
    Movement* turn = a->FindMovement(5);
    EXPECT_EQ(turn->planFlag, 0);
    EXPECT_EQ(turn->turns, 1) << "from a plain pose to a mirrored one";
    ASSERT_NE(a->palette, nullptr);
    // Each colour entry takes four bytes, so adding 4 skips entry 0.
    const uint8_t* entry1 = a->palette->ColourTable() + 4;
    EXPECT_EQ((Bytes{entry1[0], entry1[1], entry1[2]}), (Bytes{0x30, 0x20, 0x10}));

    // The walk of the file, played and drawn in the actor's colours.
    s->MakeCurrent();
    s->ResetForStart();
    a->PlaceAt(100, 100, 3, 0);
    ASSERT_EQ(a->StartMovement(3, 0), 1);
    clear();
    s->Draw();
    // The actor stands at 100, 100 and pose 1 has its hot spot at 4, 11, which puts the top left
    // pixel of the picture at 96, 89.
    EXPECT_EQ(at(96, 89), 0) << "a transparent pixel of the frame";
    EXPECT_EQ(at(97, 89), 0x07E0) << "index 2 of the actor's palette";
    for (int i = 0; i < 3; ++i) s->Tick();
    // The walk has three frames and holds the first one tick longer, so three ticks do not finish
    // it and no stop event is in the list yet.
    EXPECT_EQ(hookCodes(), (std::vector<int32_t>{kEventMovementStarted, 950}));
}

TEST_F(SceneParts, TemplatesAndSoundsOfTheScene) {
    Scene* s = load("motion", 9);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->templates.size(), 2u);
    auto* t = dynamic_cast<TaskQueue*>(FindQueueTemplate(s, 40));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->CommandCount(), 3u);
    EXPECT_FALSE(t->Listed());
    s->MakeCurrent();
    s->ResetForStart();
    auto* a = static_cast<Actor*>(s->objects[0]);
    a->PlaceAt(100, 100, 3, 0);
    // The template itself stays out of RunningQueues; only the copy runs. A finished queue is
    // freed by the engine, so the copy's pointer is not kept and the loop watches the count
    // instead, with 20 ticks as a limit against hanging.
    TaskQueue::StartCopy(*t, 0, false)->Execute();
    for (int i = 0; i < 20 && RunningQueues.Count(); ++i) s->Tick();
    EXPECT_EQ(RunningQueues.Count(), 0u);
    EXPECT_EQ(hookCodes().back(), 960) << "the walk, the child's wait, then the event";

    ASSERT_NE(s->soundBank, nullptr);
    SoundBank& bank = *s->soundBank;
    ASSERT_EQ(bank.Count(), 2u);
    SoundSample* bird = bank.FindSound(3);
    ASSERT_NE(bird, nullptr);
    EXPECT_EQ(bird->description.Str(), "a bird");
    EXPECT_EQ(bird->BoundObject(), 12);
    EXPECT_EQ(bird->Size(), 44u + 11025u + 1u) << "an odd data chunk is padded";
    // Integer arithmetic from left to right: 200 * 11025 / 1000 is exactly 2205, times 4 is 8820,
    // and with the 44 bytes in front the size is 8864.
    EXPECT_EQ(bank.FindSound(8)->Size(), 44u + 200u * 11025u / 1000u * 4u);
    EXPECT_EQ(bird->LoadSound(), 0) << "the engine has no device";
    SetEngineSoundDevice(&device_);
    // The earlier attempt without a device returned 0 but did not spoil the sample: the same
    // object loads once a device is set.
    ASSERT_EQ(bird->LoadSound(), 1);
    EXPECT_EQ(bird->LengthInFrames(), 12u);
}

TEST_F(SceneParts, OlderFilesAndMissingParts) {
    Scene* s = load("motion7", 2);
    ASSERT_NE(s, nullptr);
    auto* a = dynamic_cast<Actor*>(s->objects.at(0));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->FindMovement(1)->planFlag, 1) << "version 7 stores none";
    EXPECT_EQ(s->soundBank, nullptr) << "no sound list";

    // An actor without movements stands at 100, 100; a movement file that is missing is
    // reported and left out.
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        // Writes by hand what the Actor constructor reads: the base part, then 0, a movement count
        // of 1 and the movement number 4. Object 33 and movement 4 together make the file name
        // 00330004.mov.
        SceneObject base;
        base.id = 33;
        base.WriteBase(ar);
        ar.WriteU16(0);
        ar.WriteU16(1);
        ar.WriteI16(4);
    }
    CMemFile in(out.Buffer().data(), out.Buffer().size());
    CArchive ar(&in, CArchive::load);
    Actor bare(ar);
    // A missing movement file does not fail the whole actor; it is reported, and the actor loads
    // with an empty movement list.
    EXPECT_FALSE(bare.Failed());
    EXPECT_EQ((CPoint{bare.x, bare.y}), (CPoint{100, 100}));
    EXPECT_TRUE(bare.movements.empty());
    EXPECT_TRUE(reported("Can't open file", "00330004.mov"));
}

} // namespace
