// The data tools' editing of movements: joining, closing into a loop, re-timing, re-cutting,
// the end point and the box they cover, building from a picture list, comparing pictures.
#include <algorithm>
#include <filesystem>

#include "motion_support.h"
#include "playlets/game_project.h"

using namespace playlets;
using namespace enginetest;

namespace {

// The archive form serves as the measure of equality in these tests: two movements whose saved
// bytes match count as the same movement, which covers what Save writes without comparing member
// by member.
Bytes saved(const Movement& m) {
    return written([&](CArchive& out) { m.Save(out); });
}

CPoint sum(CPoint a, CPoint b) { return CPoint{a.x + b.x, a.y + b.y}; }

using EditingTest = MotionTest;

// Joined, two movements play as the planner chains them: the first's way, the step from the pose
// between them into the second's first frame, the second's way; every frame once.
TEST_F(EditingTest, AJoinedMovementGoesWhereTheTwoGoInTurn) {
    // Each offset list holds only the steps into a movement's own frames. The step into the end
    // pose is given apart as aEnd or bEnd, and aStart or bStart is the step from the start pose
    // into the first frame. Both movements get the same wait.
    struct Case {
        const char* name;
        std::vector<CPoint> a, b;
        CPoint aStart, aEnd, bStart, bEnd;
        bool headA, headB;
        int16_t wait;
    };
    const Case cases[] = {
        {"plain", {{0, 0}, {4, 0}}, {{0, 0}, {6, 1}, {6, -1}}, {2, 0}, {3, 0}, {5, 2}, {1, 1}, false, false, 0},
        {"held frames", {{0, 0}}, {{0, 0}, {3, 3}}, {1, 1}, {-2, 0}, {7, 0}, {0, -4}, false, false, 2},
        {"start poses in front", {{1, 1}, {4, 0}}, {{2, 2}, {5, 0}}, {2, 0}, {3, 0}, {5, 2}, {1, 1}, true, true, 0},
        {"second without frames", {{0, 0}, {4, 0}}, {}, {2, 0}, {3, 0}, {5, 2}, {1, 1}, false, false, 1},
    };
    for (const Case& c : cases) {
        // Names the case in failure messages. A failed ASSERT leaves the whole test function, so
        // the cases after it do not run, while a failed EXPECT lets them go on.
        SCOPED_TRACE(c.name);
        ActorKit k;
        k.pose(1);
        k.pose(2);
        k.pose(3);
        Movement* a = k.move(10, 1, 2, c.a, c.aStart, c.aEnd, c.wait);
        Movement* b = k.move(11, 2, 3, c.b, c.bStart, c.bEnd, c.wait);
        // Taken before any head frame is added, since the join must give the same way with or
        // without one. b->startOffset is the link: a ends in the shared pose, and that step leads
        // from it into b's first frame. In the plain case the offsets add up to (7, 0), (5, 2) and
        // (13, 1), so (25, 3) in all.
        const CPoint expected = sum(sum(a->Displacement(false), b->startOffset), b->Displacement(false));
        const int32_t duration = a->Duration() + b->Duration();
        if (c.headA) a->AddHeadFrame();
        if (c.headB) b->AddHeadFrame();
        std::unique_ptr<Movement> j = Movement::Join(*a, *b, 20);
        ASSERT_TRUE(j);
        EXPECT_EQ(j->startPicture, a->startPicture);
        EXPECT_EQ(j->endPicture, b->endPicture);
        EXPECT_EQ(j->Displacement(false), expected);
        // The shared pose counts once: its time is already in a's duration as a's end pose, and
        // b's start pose adds nothing of its own.
        EXPECT_EQ(j->Duration(), duration);
        // The two extra frames are the shared pose, now an ordinary frame in the middle, and b's
        // end pose. The plain case gives 2 + 3 + 2 = 7, and a second movement without frames still
        // gives 2 + 0 + 2 = 4. Start poses put in front of a or b are not carried over.
        EXPECT_EQ(j->FrameCount(), c.a.size() + c.b.size() + 2);
        // Read back from its own archive form it is the same movement.
        const Bytes bytes = saved(*j);
        // The archive works through a pointer to the file, so the file is declared first and is
        // destroyed last.
        CMemFile in(bytes.data(), bytes.size());
        CArchive ar(&in, CArchive::load);
        Movement back(ar, *k.get());
        ASSERT_FALSE(back.Failed());
        EXPECT_EQ(back.Displacement(false), expected);
        EXPECT_EQ(saved(back), bytes);
    }
}

TEST_F(EditingTest, OnlyMovementsThatMeetInAPlainPoseAreJoined) {
    ActorKit k;
    k.pose(1);
    k.pose(2);
    k.pose(3);
    Movement* a = k.move(10, 1, 2, {{0, 0}});
    Movement* b = k.move(11, 3, 1, {{0, 0}});
    Movement* c = k.move(12, 2, 3, {{0, 0}});
    Movement* mirrored = k.mirror(12);
    ASSERT_TRUE(mirrored);
    EXPECT_FALSE(Movement::Join(*a, *b, 20)) << "b does not start where a ends";
    EXPECT_FALSE(Movement::Join(*a, *mirrored, 20)) << "a mirrored copy has no frames of its own";
    // These two do meet in the same pose id, so only the mirrored bit 0x4000 in it can be the
    // reason for the refusal.
    Movement* toMirrored = k.move(13, 1, 0x4002, {{0, 0}});
    Movement* fromMirrored = k.move(14, 0x4002, 3, {{0, 0}});
    EXPECT_FALSE(Movement::Join(*toMirrored, *fromMirrored, 20)) << "no file shows the mirrored pose";
    // The counterpart to the refusals: a ends in pose 2 and c starts there, so the same call
    // succeeds.
    EXPECT_TRUE(Movement::Join(*a, *c, 20));
}

// Closed into a loop, a movement plays its first frame again before its end pose and still ends
// where it did; opened again it is the movement it was, byte for byte.
TEST_F(EditingTest, ClosingIntoALoopKeepsTheEndAndOpeningUndoesIt) {
    struct Case {
        const char* name;
        std::vector<CPoint> offsets;
        CPoint start, end;
        bool head;
    };
    const Case cases[] = {
        {"walk", {{0, 0}, {5, 0}, {5, 1}}, {3, 0}, {4, -1}, false},
        {"one frame", {{2, 2}}, {-1, 0}, {0, 6}, false},
        {"start pose in front", {{0, 0}, {5, 0}}, {3, 0}, {4, -1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActorKit k;
        k.pose(1);
        Movement* m = k.move(10, 1, 1, c.offsets, c.start, c.end, 0, 8, 2);
        // A wait on the first frame alone makes it possible to tell below that the repeated frame
        // took over the first frame's wait too.
        m->frames[0]->wait = 1;
        if (c.head) m->AddHeadFrame();
        // Saved after the start pose may have been put in front, because opening the loop has to
        // bring back exactly this state, head frame included.
        const Bytes before = saved(*m);
        const CPoint way = m->Displacement(false);
        const size_t count = m->FrameCount();
        ASSERT_TRUE(m->CloseLoop());
        EXPECT_FALSE(m->CloseLoop()) << "closed once";
        EXPECT_EQ(m->closed, 1);
        EXPECT_EQ(m->FrameCount(), count + 1);
        EXPECT_EQ(m->Displacement(false), way);
        // The end pose stays last, so the repeated frame is the one before it. With a single frame
        // the count goes from 2 to 3 and the repeat is at index 1.
        FramePicture* again = m->Frame(m->FrameCount() - 2);
        // With a start pose in front, index 0 shows that pose and the movement's own first frame
        // is at 1. The loop repeats the own frame, not the pose.
        FramePicture* first = m->Frame(c.head ? 1 : 0);
        again->LoadImage();
        first->LoadImage();
        // The repeat has to be a frame object apart from the first one, though it shows the same
        // picture and waits as long.
        EXPECT_NE(again, first);
        EXPECT_EQ(again->wait, 1);
        EXPECT_TRUE(SamePicture(again->Descriptor(), first->Descriptor()));
        // The frame played again stands where the step from the end pose into the first frame
        // puts it.
        m->Rewind();
        m->x = m->y = 0;
        while (m->FrameIndex() < int32_t(m->FrameCount()) - 2) ASSERT_TRUE(m->NextFrame());
        // In the walk case the steps add up to (14, 0) and the start offset is (3, 0), so the
        // repeated frame stands at (17, 0). The step after it must lead back by (-3, 0) for the
        // end pose to stay at (14, 0).
        EXPECT_EQ(m->Corner(), sum(way, m->startOffset));
        m->Rewind();
        m->x = m->y = 0;
        ASSERT_TRUE(m->OpenLoop());
        EXPECT_FALSE(m->OpenLoop());
        EXPECT_EQ(m->closed, 0);
        EXPECT_EQ(saved(*m), before);
    }
}

TEST_F(EditingTest, WaitsLastOffsetEndPointAndBox) {
    ActorKit k;
    k.pose(1, 8, 8, 1, {4, 8});
    k.pose(2, 8, 8, 1, {4, 8});
    // Frames 8 x 8 with their hot spot at the top-left corner.
    Movement* m = k.move(10, 1, 2, {{0, 0}, {6, -3}, {6, 5}}, {1, 0}, {2, -1});
    // pictures[1] is pose 2, the end pose. Its wait of 4 differs from the 2 set next, so a
    // SetWaits that reached into the actor's poses would show.
    k.get()->pictures[1]->wait = 4;
    ASSERT_TRUE(m->SetWaits(2));
    // A frame lasts its wait plus one: three frames of 2 + 1 and the end pose of 4 + 1 make 14.
    EXPECT_EQ(m->Duration(), 3 * 3 + 5) << "the end pose keeps its own wait";
    EXPECT_EQ(k.get()->pictures[1]->wait, 4);
    ASSERT_TRUE(m->SetLastOffset({10, 2}));
    EXPECT_EQ(m->endOffset, (CPoint{10, 2}));

    // The box: frames at x 0, 6, 12 (y 0, -3, 2) and the end pose at 22, 4.
    EXPECT_EQ(m->BoundingBox(), (CRect{0, -3, 30, 12}));

    // The end point is where playing to the end leaves the hot spot, from any frame.
    struct Case {
        const char* name;
        Movement* movement;
        int steps;
    };
    Movement* mirrored = k.mirror(10);
    ASSERT_TRUE(mirrored);
    for (const Case& c : {Case{"from the first frame", m, 0}, Case{"from the middle", m, 4},
                          Case{"mirrored copy", mirrored, 2}}) {
        SCOPED_TRACE(c.name);
        c.movement->Rewind();
        // Starting away from the origin shows that the prediction builds on the movement's current
        // position and not just on the sum of its steps.
        c.movement->x = 100;
        c.movement->y = 50;
        for (int i = 0; i < c.steps; ++i) c.movement->NextFrame();
        // Asked before the rest is played, so EndPosition has to work out the remaining steps from
        // the current frame without moving anything.
        const CPoint predicted = c.movement->EndPosition();
        while (c.movement->NextFrame()) {
        }
        EXPECT_EQ(predicted, (CPoint{c.movement->x, c.movement->y}));
    }
    // A mirrored copy refuses each of these edits.
    EXPECT_FALSE(mirrored->SetWaits(1));
    EXPECT_FALSE(mirrored->SetLastOffset({1, 1}));
    EXPECT_FALSE(mirrored->CloseLoop());
}

// Re-cut, a frame keeps only its visible part; the steps into it and out of it take up the move of
// its corner, so every frame stands where it stood.
TEST_F(EditingTest, ARecutFrameKeepsItsNeighboursInPlace) {
    // 10 x 10 of background 7 with a block of 3 from (3, 2) to (5, 6).
    std::vector<Bytes> rows(10, Bytes(10, 7));
    for (int y = 2; y <= 6; ++y)
        for (int x = 3; x <= 5; ++x) rows[size_t(y)][size_t(x)] = 3;
    DescPtr picture = cmp(rows);
    // The list mixes a CRLF ending, an empty line, a leading blank and a last name without a line
    // break. Three frames must still come out of it, which with the end pose makes the frame count
    // of 4.
    writeFileBytes("walk.txt", {'a', '.', 'q', 'i', 'b', '\r', '\n', '\n', ' ', 'b', '.', 'q', 'i', 'b', '\n',
                                'c', '.', 'q', 'i', 'b'});
    struct Case {
        const char* name;
        size_t frame;
        bool head;
    };
    for (const Case& c : {Case{"first frame", 0, false}, Case{"middle frame", 1, false}, Case{"last frame", 2, false},
                          Case{"first frame after the start pose", 1, true}}) {
        SCOPED_TRACE(c.name);
        for (const char* file : {"a.qib", "b.qib", "c.qib"})
            ASSERT_FALSE(CutPicture(picture.get(), 0, 0, 10, 10, file, false, OG_TYPE_CMP).empty());
        ActorKit k;
        k.pose(1, 4, 4);
        k.pose(2, 4, 4);
        std::unique_ptr<Movement> m = Movement::FromPictureList("walk.txt", 10, k.get()->FindPicture(1),
                                                                k.get()->FindPicture(2));
        ASSERT_TRUE(m);
        ASSERT_EQ(m->FrameCount(), 4u);
        for (size_t i = 0; i < 3; ++i) {
            // These are the values a frame gets from a 10 x 10 file cut here: the hot spot in the
            // middle and a foot box over the full width.
            EXPECT_EQ(m->Frame(i)->HotSpot(), (CPoint{5, 5}));
            EXPECT_EQ(m->Frame(i)->foot, (CRect{0, 6, 10, 9}));
            // With the hot spots at zero, here and for the end pose below, Corner() follows the
            // offsets alone and the expected places can be read straight from them.
            m->Frame(i)->hotX = m->Frame(i)->hotY = 0;
        }
        k.get()->FindPicture(2)->hotX = k.get()->FindPicture(2)->hotY = 0;
        // One step for each frame plus a last one into the end pose. That last step equals the one
        // given to SetLastOffset, so the two agree.
        m->offsets = {{0, 0}, {4, 1}, {5, -2}, {3, 3}};
        ASSERT_TRUE(m->SetLastOffset({3, 3}));
        // The corners of every frame while it plays, from the start pose's corner.
        auto corners = [](Movement& mv) {
            std::vector<CPoint> out;
            mv.Rewind();
            mv.x = mv.y = 0;
            // Makes both forms comparable. With a head frame, playing starts on the start pose
            // itself and the step into the first own frame is played. Without one, playing starts
            // on the first own frame, so the start offset is added by hand.
            const CPoint pose = mv.headFrame ? CPoint{} : mv.startOffset;
            out.push_back(sum(mv.Corner(), pose));
            while (mv.NextFrame()) out.push_back(sum(mv.Corner(), pose));
            return out;
        };
        if (c.head) m->AddHeadFrame();
        std::vector<CPoint> before = corners(*m);
        const CPoint startBefore = m->startOffset;
        for (FramePicture* f : m->frames) f->hotX = f->hotY = 0;
        ASSERT_TRUE(m->RecutFrame(c.frame));
        // Cleared again after the re-cut, so that the corners measured next are once more free of
        // any hot spot.
        m->Frame(c.frame)->hotX = m->Frame(c.frame)->hotY = 0;
        // The block covers columns 3 to 5 and rows 2 to 6, which leaves 3 x 5 pixels.
        EXPECT_EQ(m->GetFrameSize(int32_t(c.frame)), (CPoint{3, 5}));
        std::vector<CPoint> after = corners(*m);
        ASSERT_EQ(after.size(), before.size());
        // Only the re-cut frame's corner moves, by the (3, 2) of background cut off its left and
        // top. The others keep their place because the step in grows by (3, 2) and the step out
        // shrinks by as much: for the middle frame (4, 1) becomes (7, 3) and (5, -2) becomes (2,
        // -4).
        before[c.frame] = sum(before[c.frame], CPoint{3, 2});
        EXPECT_EQ(after, before);
        // The step into the first own frame is the start offset, so that is where the shift must
        // show up when this frame is cut. With a start pose in front, the first own frame has
        // index 1.
        const bool firstOwn = c.frame == (c.head ? 1u : 0u);
        EXPECT_EQ(m->startOffset, firstOwn ? sum(startBefore, CPoint{3, 2}) : startBefore);
        EXPECT_FALSE(m->RecutFrame(m->FrameCount() - 1)) << "the end pose is the actor's";
    }
}

TEST_F(EditingTest, APictureListThatCannotBeReadBuildsNothing) {
    ActorKit k;
    ActorPicture* p = k.pose(1);
    ASSERT_FALSE(CutPicture(solidCmp(4, 4, 2).get(), 0, 0, 4, 4, "a.qib", false, OG_TYPE_CMP).empty());
    writeFileBytes("empty.txt", {'\n', ' ', '\r', '\n'});
    // The first name exists and the second does not: one picture that cannot be read makes the
    // whole list fail, with no shorter movement built from the rest.
    writeFileBytes("missing.txt", {'a', '.', 'q', 'i', 'b', '\n', 'n', 'o', '.', 'q', 'i', 'b', '\n'});
    EXPECT_FALSE(Movement::FromPictureList("none.txt", 10, p, p));
    EXPECT_FALSE(Movement::FromPictureList("empty.txt", 10, p, p));
    EXPECT_FALSE(Movement::FromPictureList("missing.txt", 10, p, p));
}

TEST_F(EditingTest, SamePictureComparesWhatIsShown) {
    const std::vector<Bytes> rows{{1, 2, 3, 4, 5}, {5, 5, 5, 0, 0}, {9, 9, 9, 9, 9}};
    std::vector<Bytes> changed = rows;
    // One pixel differs, in the middle row, so a comparison of size or of the first row alone
    // would not notice.
    changed[1][2] = 6;
    DescPtr a = cmp(rows);
    DescPtr rle = Encode(a.get());
    ASSERT_TRUE(rle);
    const Bytes wide(2 * 5 * 3, 0x11);
    DescPtr w1 = desc(wide, 5, 3, OG_TYPE_565), w2 = desc(wide, 5, 3, OG_TYPE_565);
    Bytes otherWide = wide;
    // At two bytes a pixel and no padding, byte 7 is the second half of the fourth pixel in the
    // first row, so both bytes of a 16-bit pixel have to be compared.
    otherWide[7] = 0x22;
    DescPtr w3 = desc(otherWide, 5, 3, OG_TYPE_565);
    struct Case {
        const char* name;
        // Plain pointers that own nothing; the DescPtr variables of the test keep the pictures
        // alive while the table is used.
        const OgPictureHeader *left, *right;
        bool same;
    };
    DescPtr b = cmp(rows), c = cmp(changed), narrow = cmp({{1, 2, 3, 4}, {5, 5, 5, 0}, {9, 9, 9, 9}});
    for (const Case& t : {Case{"same pixels", a.get(), b.get(), true}, Case{"RLE and CMP alike", rle.get(), a.get(), true},
                          Case{"one pixel", a.get(), c.get(), false}, Case{"size", a.get(), narrow.get(), false},
                          Case{"16-bit alike", w1.get(), w2.get(), true}, Case{"16-bit pixel", w1.get(), w3.get(), false},
                          Case{"8 and 16 bits", a.get(), w1.get(), false}, Case{"none", a.get(), nullptr, false}}) {
        EXPECT_EQ(SamePicture(t.left, t.right), t.same) << t.name;
    }
}

// Cut at its current frame, a movement becomes two that meet in a new pose showing that frame;
// joined again they are the movement it was, byte for byte.
TEST_F(EditingTest, ASplitMovementJoinsBackIntoItself) {
    struct Case {
        const char* name;
        std::vector<CPoint> offsets;
        int32_t at; // the current frame
        bool head;
        int16_t wait;
    };
    const Case cases[] = {
        {"middle", {{0, 0}, {4, 1}, {5, -2}, {3, 0}}, 2, false, 0},
        {"second frame", {{1, 0}, {4, 1}, {5, -2}}, 1, false, 1},
        {"last frame: the second part only steps into the end pose", {{0, 0}, {4, 1}, {5, -2}}, 2, false, 0},
        {"start pose in front", {{0, 0}, {4, 1}, {5, -2}, {3, 0}}, 3, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActorKit k;
        k.pose(1);
        k.pose(7);
        k.pose(0x4001);
        Movement* m = k.move(10, 1, 7, c.offsets, {2, 0}, {3, -1}, c.wait);
        m->name = CString("walk");
        // Saved before a start pose is put in front: the parts leave that pose out, so joining
        // them gives the movement without it.
        const Bytes whole = saved(*m);
        const CPoint way = m->Displacement(false);
        if (c.head) m->AddHeadFrame();
        // Split cuts at the current frame, which is set directly here instead of playing up to it.
        m->frameIndex = c.at;
        const size_t pictures = k.get()->pictures.size();
        auto [one, two] = m->Split(*k.get(), 30);
        ASSERT_TRUE(one && two);
        ASSERT_EQ(k.get()->pictures.size(), pictures + 1);
        ActorPicture* pose = k.get()->pictures.back().get();
        // Poses 1, 7 and 0x4001 exist. The last carries the mirrored bit and does not count, so
        // the highest plain id is 7 and the new pose gets 8.
        EXPECT_EQ(pose->pictureId, 8) << "one above the highest plain id";
        EXPECT_EQ(one->id, 10);
        EXPECT_EQ(two->id, 30);
        EXPECT_EQ(one->name.Str(), "walk");
        EXPECT_EQ(one->startPicture, m->startPicture);
        EXPECT_EQ(one->endPicture, pose);
        EXPECT_EQ(two->startPicture, pose);
        EXPECT_EQ(two->endPicture, m->endPicture);
        // The movement's own frames in front of the cut; a start pose at index 0 is not one of
        // them. With that pose in front and the cut at 3, this is 2.
        const size_t before = size_t(c.at) - (c.head ? 1 : 0);
        EXPECT_EQ(one->FrameCount(), before + 1);
        // The cut frame itself turns into the shared pose and belongs to neither count. In the
        // middle case, with four frames cut at 2, the first part has 2 frames and its end pose,
        // the second has 1 frame and its end pose.
        EXPECT_EQ(two->FrameCount(), c.offsets.size() - before);
        // The pose takes over the wait of the frame it replaces; without it the joined movement
        // could not get its old timing back.
        EXPECT_EQ(pose->wait, c.wait);
        // Each part reads back from its own archive form: the new pose is the actor's.
        for (const Movement* part : {one.get(), two.get()}) {
            const Bytes bytes = saved(*part);
            CMemFile in(bytes.data(), bytes.size());
            CArchive ar(&in, CArchive::load);
            Movement back(ar, *k.get());
            ASSERT_FALSE(back.Failed());
            EXPECT_EQ(saved(back), bytes);
        }
        // The parts are joined under the old id 10, as the result is compared with the whole
        // archive form of the movement before the cut.
        std::unique_ptr<Movement> joined = Movement::Join(*one, *two, 10);
        ASSERT_TRUE(joined);
        EXPECT_EQ(joined->Displacement(false), way);
        EXPECT_EQ(saved(*joined), whole);
    }
}

TEST_F(EditingTest, OnlyAFrameAfterTheFirstOfTheMovementsOwnIsASplitPoint) {
    ActorKit k;
    k.pose(1);
    k.pose(2);
    Movement* plain = k.move(10, 1, 2, {{0, 0}, {4, 0}, {4, 0}});
    Movement* mirrored = k.mirror(10);
    Movement* loop = k.move(11, 1, 2, {{0, 0}, {4, 0}, {4, 0}});
    Movement* head = k.move(12, 1, 2, {{0, 0}, {4, 0}, {4, 0}});
    ASSERT_TRUE(mirrored && loop && head);
    ASSERT_TRUE(loop->CloseLoop());
    head->AddHeadFrame();
    // Its poses have the same ids as the first actor's but are other objects, so matching ids are
    // not enough for Split to accept this owner.
    ActorKit other;
    other.pose(1);
    other.pose(2);
    ActorKit full;
    full.pose(1);
    // 0x3FFF is the highest plain id; one more would be 0x4000, which is the mirrored bit.
    full.pose(0x3FFF);
    Movement* crowded = full.move(10, 1, 0x3FFF, {{0, 0}, {4, 0}, {4, 0}});
    struct Case {
        const char* name;
        Movement* m;
        Actor* owner;
        int32_t at;
    };
    const Case cases[] = {
        {"first frame", plain, k.get(), 0},
        {"end pose", plain, k.get(), 3},
        {"past the end", plain, k.get(), 40},
        {"below the start", plain, k.get(), -1},
        {"a mirrored copy", mirrored, k.get(), 1},
        {"a closed loop", loop, k.get(), 1},
        {"the start pose in front", head, k.get(), 0},
        {"the first frame after the start pose", head, k.get(), 1},
        {"poses of another actor", plain, other.get(), 1},
        {"no picture id left", crowded, full.get(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case, because several cases share one movement.
        c.m->frameIndex = c.at;
        const size_t pictures = c.owner->pictures.size();
        auto [one, two] = c.m->Split(*c.owner, 30);
        EXPECT_FALSE(one);
        EXPECT_FALSE(two);
        // A refused split must leave the actor as it was, with no new pose left behind.
        EXPECT_EQ(c.owner->pictures.size(), pictures);
    }
}

// The frames of its own go to numbered files under the movement's folder; each reads back as the
// picture it was, the packing kept. The names are made of numbers only, whatever the id.
TEST_F(EditingTest, WrittenFramesReadBackAsTheFrames) {
    ActorKit k;
    k.pose(1);
    k.pose(2);
    struct Case {
        const char* name;
        int16_t id;
        const char* folder;
        bool head;
    };
    const Case cases[] = {
        {"plain", 10, "0010", false},
        {"id 0", 0, "0000", false},
        {"negative id", -1, "65535", false},
        {"start pose in front", 1234, "1234", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Movement::FrameSpec> specs;
        // The three frames differ in packing, CMP, 16-bit and RLE, so the type check below covers
        // each of them.
        specs.push_back({std::make_unique<FramePicture>(cmp({{1, 2, 3, 4, 5}, {5, 5, 5, 0, 0}, {9, 9, 9, 9, 9}})), {}});
        specs.push_back({std::make_unique<FramePicture>(desc(Bytes{1, 2, 3, 4, 5, 6}, 3, 1, OG_TYPE_565)), {}});
        specs.push_back({std::make_unique<FramePicture>(Encode(cmp({{1, 2, 3}, {4, 4, 4}}).get())), {}});
        std::unique_ptr<Movement> m =
            Movement::Build(0, k.get()->FindPicture(1), {}, std::move(specs), k.get()->FindPicture(2), {});
        ASSERT_TRUE(m);
        // The id is set after building so that 0 and -1 can be tried too. As an unsigned 16-bit
        // number -1 is 65535, which gives a folder name without a sign; shorter ids are filled up
        // to four digits.
        m->id = c.id;
        if (c.head) m->AddHeadFrame();
        const std::filesystem::path out = folder_ / c.name;
        std::filesystem::create_directories(out);
        ASSERT_TRUE(m->WriteFrames(out.string()));
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::recursive_directory_iterator(out))
            names.push_back(std::filesystem::relative(e.path(), out).string());
        // A directory is listed in no fixed order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        const std::string f = c.folder;
        // The listing includes the folder itself. There are three files and no fourth, since
        // neither the end pose nor a start pose in front is written.
        EXPECT_EQ(names, (std::vector<std::string>{f, f + "/0000.qib", f + "/0001.qib", f + "/0002.qib"}));
        for (size_t i = 0; i < 3; ++i) {
            FramePicture back((out / f / MakeDataPath(0, uint16_t(i), "qib")).string().c_str());
            // File numbers start at the first own frame, so with a start pose in front file 0000
            // belongs to frame 1.
            const OgPictureHeader* frame = m->Frame(i + (c.head ? 1 : 0))->Descriptor();
            ASSERT_TRUE(back.Descriptor()) << i;
            EXPECT_EQ(back.Descriptor()->type, frame->type) << i;
            EXPECT_TRUE(SamePicture(back.Descriptor(), frame)) << i;
        }
    }
    Movement* walk = k.move(10, 1, 2, {{0, 0}});
    Movement* mirrored = k.mirror(10);
    ASSERT_TRUE(walk && mirrored);
    EXPECT_FALSE(mirrored->WriteFrames(folder_.string())) << "a copy has no frames of its own";
    // WriteFrames creates the movement's own folder, but the folder it is given has to exist
    // already.
    EXPECT_FALSE(walk->WriteFrames((folder_ / "missing" / "deeper").string())) << "no folder to write under";
}

} // namespace
