// Movements and actors: frame stepping, mirrored copies, starting, stopping, looping, placing,
// preparing, drawing, shadows, hit tests, scaling and copies.
#include "motion_support.h"

#include <limits>

using namespace playlets;
using namespace enginetest;

namespace {

// Runs small hand-made actors through their movements and checks what can be seen from outside. A
// test typically builds poses and movements with an ActorKit, hands the actor to a scene with
// stage, then drives it by direct calls or by a queue of commands. Ticks advance time, and the
// results are read from the recorded hook events, the actor's position and pose, and the drawn
// pixels. Queues run in the shared RunningQueues, and the deletion tests also share globals with
// their hook, which they disarm at their end.
class Actors : public MotionTest {
protected:
    void SetUp() override {
        MotionTest::SetUp();
        // Pixel values 1, 2 and 3 become red, green and blue, which the constants below give in
        // 565 form: red in the top five bits, green in the middle six, blue in the low five.
        selectPalette({{1, 0xFF0000}, {2, 0x00FF00}, {3, 0x0000FF}});
    }
    static constexpr uint16_t kRed = 0xF800, kGreen = 0x07E0, kBlue = 0x001F;
};

// Steps a movement by hand, without a scene. An index equal to the number of waits is the end
// pose. With waits {2, 0} two calls stay on frame 0, the third goes to 1 and the fourth to 2; the
// duration is 1 + 3 + 1 = 5, one more than the calls that returned 1.
TEST_F(Actors, FrameStepsHoldWaitsAndDuration) {
    struct Case {
        const char* what;
        std::vector<int16_t> waits; // of the frames; the end pose waits 0
        std::vector<int> indices;   // frame index after each call that returns 1
    };
    const Case cases[] = {
        {"no waits", {0, 0, 0}, {1, 2, 3}},
        {"a wait of 2 holds the frame for three calls", {2, 0}, {0, 0, 1, 2}},
        {"a wait on the last real frame", {0, 1}, {1, 1, 2}},
    };
    for (const Case& c : cases) {
        ActorKit k;
        k.pose(1);
        std::vector<CPoint> offsets(c.waits.size());
        Movement* m = k.move(5, 1, 1, offsets);
        for (size_t i = 0; i < c.waits.size(); ++i) m->Frame(i)->wait = c.waits[i];
        m->Rewind();
        std::vector<int> seen;
        // The guard ends the loop after 20 steps, so a movement that never ends fails the
        // comparison instead of hanging the test.
        for (int guard = 0; guard < 20 && m->NextFrame(); ++guard) seen.push_back(m->FrameIndex());
        EXPECT_EQ(seen, c.indices) << c.what;
        int32_t duration = 1;
        for (int16_t w : c.waits) duration += w + 1;
        EXPECT_EQ(m->Duration(), duration) << c.what;
        EXPECT_EQ(m->NextFrame(), 0) << "stays ended";
    }
}

// The offsets 0, 10 and 10 plus the end offset 10 make 30, and the mirrored copy must give -30.
// Pose 1 gets its counterpart under id 0x4001; asking for it again must not add a third picture.
TEST_F(Actors, AMirroredWalkGoesTheOtherWay) {
    ActorKit k;
    k.pose(1);
    k.move(5, 1, 1, {{0, 0}, {10, 0}, {10, 0}}, {}, {10, 0});
    k.mirror(5); // its poses: the mirrored counterpart of pose 1, made once
    EXPECT_EQ(k.actor->pictures.size(), 2u);
    EXPECT_EQ(k.actor->PictureOrMirror(0x4001), k.actor->pictures.back().get());
    EXPECT_EQ(k.actor->pictures.size(), 2u) << "reused";
    Movement* plain = k.actor->movements[0].get();
    Movement* copy = k.actor->movements[1].get();
    EXPECT_EQ(plain->Displacement(false), (CPoint{30, 0}));
    EXPECT_EQ(copy->Displacement(false), (CPoint{-30, 0}));
    EXPECT_TRUE(copy->IsCopy());
    EXPECT_EQ(copy->FrameCount(), plain->FrameCount());

    // The first actor keeps just the plain movement; the second gets its own mirrored copy below.
    k.actor->movements.pop_back();
    // Two actors, one walking each way, through the start and stop of their movements.
    Actor* a = stage(std::move(k.actor), 12);
    ActorKit k2;
    k2.pose(1);
    k2.move(5, 1, 1, {{0, 0}, {10, 0}, {10, 0}}, {}, {10, 0});
    Actor* b = stage(std::move(k2.actor), 13);
    b->movements.push_back(Movement::MirrorOf(*b->movements[0], *b));
    // An id of its own lets StartMovement pick the copy rather than the movement it was made from.
    b->movements.back()->id = 6;
    a->PlaceAt(100, 40, 5, 0);
    b->PlaceAt(100, 40, 5, 0);
    a->StartMovement(5, 0);
    b->StartMovement(6, 0);
    EXPECT_TRUE(b->flags & Actor::kMirrored);
    // Five ticks are enough to play the movements out: 100 + 30 and 100 - 30.
    tick(5);
    EXPECT_EQ(a->x, 130);
    EXPECT_EQ(b->x, 70);
    EXPECT_EQ(b->y, 40);
    EXPECT_EQ(b->still, b->FindPicture(0x4001)) << "ends in the mirrored pose";
}

// An event set on a frame is not raised by the tick that enters the frame but by the next one, and
// the stop event comes one tick after that. Starting the movement that is already current succeeds
// without a second start event. Once stopped, the actor has no movement and shows the end pose.
TEST_F(Actors, StartStopAndTheEventsOfAMovement) {
    ActorKit k;
    k.pose(1);
    Movement* m = k.move(5, 1, 1, {{0, 0}, {4, 0}});
    m->Frame(1)->eventCode = 950;
    Actor* a = stage(std::move(k.actor));
    EXPECT_EQ(a->PlaceAt(10, 10, -1, 0), 1);
    EXPECT_EQ(a->flags, Actor::kVisible) << "-1 only shows the actor";
    EXPECT_EQ(a->still, nullptr);
    EXPECT_EQ(a->StartMovement(9, 0), 0) << "unknown movement";
    ASSERT_EQ(a->StartMovement(5, 0), 1);
    ASSERT_EQ(a->StartMovement(5, 0), 1) << "already current: running, no second start event";
    EXPECT_EQ(hookCodes(), (std::vector<int32_t>{kEventMovementStarted}));
    EXPECT_EQ(hookEvents()[0].param, 5);
    EXPECT_EQ(hookEvents()[0].objectId, 12);
    tick(); // to frame 1
    tick(); // frame 1 was entered: its event, then on to the end pose
    EXPECT_EQ(hookCodes(), (std::vector<int32_t>{kEventMovementStarted, 950}));
    EXPECT_EQ(hookEvents()[1].param, 0);
    tick();
    EXPECT_EQ(hookCodes().back(), kEventMovementStopped);
    EXPECT_FALSE(a->Running());
    EXPECT_EQ(a->movement, nullptr);
    EXPECT_EQ(a->still, a->FindPicture(1));
}

// Execute starts the first pass, and each pass of this one-frame movement takes two ticks, so six
// ticks give three stops, each followed by a new start. The queue stays bound to the actor all the
// while; StopLooping completes the command, and the next event is sent without another tick.
TEST_F(Actors, ALoopingMovementRestartsUntilStopped) {
    ActorKit k;
    k.pose(1);
    k.move(5, 1, 1, {{0, 0}});
    Actor* a = stage(std::move(k.actor));
    a->PlaceAt(0, 0, 5, 0);
    TaskQueue* q = queue({cmd(kCmdLoopMovement, 12, 5, true), cmd(kCmdSendEvent, 0, 951, false)});
    q->Execute();
    tick(6);
    const std::vector<int32_t> loop{kEventMovementStarted, kEventMovementStopped, kEventMovementStarted,
                                    kEventMovementStopped, kEventMovementStarted, kEventMovementStopped,
                                    kEventMovementStarted};
    EXPECT_EQ(hookCodes(), loop) << "the queue does not go on";
    EXPECT_EQ(a->queueId, q->id);
    a->StopLooping();
    EXPECT_EQ(hookCodes().back(), 951);
    EXPECT_EQ(RunningQueues.Count(), 0u);
}

// A prepared movement is given the point where it has to end, not where it begins. It waits for
// the next tick to start and raises no start event, so the first code recorded is the stop. The
// end pose has its hot spot at (4, 7), which puts its corner at (200 - 4, 50 - 7) = (196, 43).
TEST_F(Actors, PreparedMovementsEndOnTheirPoint) {
    ActorKit k;
    k.pose(1, 8, 8, 1, {4, 7});
    Movement* m = k.move(5, 1, 1, {{0, 0}, {6, -2}, {6, -2}}, {3, 0}, {5, 1});
    // A frame on the way with a hot spot of its own must not shift the point of arrival.
    m->Frame(1)->hotX = 2;
    Actor* a = stage(std::move(k.actor));
    TaskQueue* q = queue({cmd(kCmdPrepare, 12, 5, true, 200, 50, 40), cmd(kCmdSendEvent, 0, 952, false)});
    q->Execute();
    EXPECT_EQ(a->depth, 40);
    EXPECT_TRUE(a->flags & Actor::kStartPrepared);
    EXPECT_FALSE(a->Running());
    EXPECT_TRUE(hookCodes().empty());
    tick(); // started
    EXPECT_TRUE(a->Running());
    for (int i = 0; i < 10 && hookCodes().empty(); ++i) tick();
    EXPECT_EQ(hookCodes(), (std::vector<int32_t>{kEventMovementStopped, 952}));
    EXPECT_EQ((CPoint{a->x, a->y}), (CPoint{200, 50}));
    EXPECT_EQ((CPoint{a->still->x, a->still->y}), (CPoint{196, 43})) << "the end pose by its hot spot";
}

// The pose is plain red and the frame is green on the left and blue on the right, so one pixel
// tells which picture is shown and whether it is mirrored. All are 8 pixels wide: column 107 is
// the last one inside and 108 the first outside.
TEST_F(Actors, DrawsItsFrameItsMirrorAndNothingWhenHidden) {
    ActorKit k;
    k.pose(1, 8, 8, 1);
    std::vector<Bytes> halves(8, Bytes{2, 2, 2, 2, 3, 3, 3, 3});
    std::vector<Movement::FrameSpec> specs; // one frame, green on the left and blue on the right
    auto f = std::make_unique<FramePicture>(cmp(halves, OG_FLAG_KEYED));
    f->hotX = f->hotY = 0;
    specs.push_back({std::move(f), {}});
    k.actor->movements.push_back(Movement::Build(5, k.actor->FindPicture(1), {}, std::move(specs), k.actor->FindPicture(1), {}));
    k.mirror(5);
    k.actor->movements.back()->id = 6;
    Actor* a = stage(std::move(k.actor));
    a->PlaceAt(100, 50, 5, 0);
    clear();
    scene_->Draw();
    EXPECT_EQ(at(100, 50), kRed) << "the start pose";
    EXPECT_EQ(at(107, 57), kRed);
    EXPECT_EQ(at(108, 50), 0);
    a->StartMovement(5, 0);
    clear();
    scene_->Draw();
    EXPECT_EQ(at(100, 50), kGreen);
    EXPECT_EQ(at(107, 50), kBlue);
    // Starts at 1 so that the 0 expected below shows that HitTest wrote to it.
    uint16_t grid = 1;
    EXPECT_TRUE(a->HitTest(107, 50, &grid));
    EXPECT_EQ(grid, 0);
    EXPECT_FALSE(a->HitTest(108, 50));
    // A scale of no size (SetScale refuses one, the field does not) tests the frame unscaled.
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        a->scale = bad;
        EXPECT_TRUE(a->HitTest(107, 50)) << bad;
        EXPECT_FALSE(a->HitTest(108, 50)) << bad;
    }
    a->scale = 1.0f;
    a->StopMovement();
    a->StartMovement(6, 0);
    clear();
    scene_->Draw();
    EXPECT_EQ(at(100, 50), kBlue) << "reversed";
    EXPECT_EQ(at(107, 50), kGreen);
    // Only the flag is taken away; the movement stays current, so the empty pixel comes from the
    // flag alone.
    a->flags &= uint16_t(~Actor::kVisible);
    clear();
    scene_->Draw();
    EXPECT_EQ(at(100, 50), 0);
}

// Stands in for the shadow maker and ignores the size asked for: the picture is 20 by 10 pixels of
// 565 white, 400 bytes with the header behind them. It is built on the first call and owned by the
// static block, so the pointer returned stays valid between calls and callers must not free it.
const OgPicture* whiteShadow(int w, int h) {
    static BlockPtr block;
    static int made = 0;
    (void)w;
    (void)h;
    if (!made++) {
        Bytes px(size_t(20) * 10 * 2, 0xFF);
        block = playlets::BlockPtr(ogAlloc(px.size() + ogfmt::kHeaderBytes));
        std::memcpy(block.get(), px.data(), px.size());
        ogfmt::writeHeader(block.get() + px.size(), ogfmt::DiskHeader{0, 0, 20, 10, 0, OG_TYPE_565, int32_t(px.size()), 0});
    }
    return block.get();
}

// Under the feet the top row is 100 + 30 - 5 - 3 = 122, and on the fixed line it is 500 - 5 = 495.
// The rows just above and below the ten are checked to be empty, so a shift by one row fails.
// Column 110 lies right of the pose, which covers 100 to 107, so what is drawn there is the
// shadow.
TEST_F(Actors, AShadowUnderTheFeetOrOnAFixedLine) {
    ActorKit k;
    k.pose(1, 8, 30, 1);
    Actor* a = stage(std::move(k.actor));
    a->PlaceAt(0, 0, -1, 0);
    a->SetPosition(100, 100);
    // Set by hand, since placing with -1 shows the actor without giving it a pose.
    a->still = a->FindPicture(1);
    a->still->foot = CRect{0, 20, 8, 30};
    SceneShadowMaker = whiteShadow;
    struct Case {
        int32_t shadow;
        int top; // of the shadow's ten rows
    };
    // Under the feet: y - hot + foot bottom - h / 2 - 3. Any other value: centred on that line.
    for (const Case c : {Case{1, 100 + 30 - 5 - 3}, Case{500, 495}}) {
        a->shadow = c.shadow;
        clear();
        a->Draw();
        EXPECT_EQ(at(110, c.top - 1), 0) << c.shadow;
        EXPECT_NE(at(110, c.top), 0) << c.shadow;
        EXPECT_NE(at(110, c.top + 9), 0) << c.shadow;
        EXPECT_EQ(at(110, c.top + 10), 0) << c.shadow;
    }
}

// At scale 2 the second frame's offset of 10 moves the actor by 20, to 120, and its 8 pixels
// become 16: column 135 is the last one drawn and 136 is empty.
TEST_F(Actors, ScaledActorsDrawAndStepScaled) {
    ActorKit k;
    k.pose(1, 8, 8, 1);
    k.move(5, 1, 1, {{0, 0}, {10, 0}}, {}, {10, 0});
    Actor* a = stage(std::move(k.actor));
    a->SetScale(2.0f);
    EXPECT_EQ(a->packing, 0);
    a->PlaceAt(100, 50, 5, 0);
    a->StartMovement(5, 0);
    tick();
    EXPECT_EQ(a->x, 120) << "offsets scaled";
    clear();
    scene_->Draw();
    EXPECT_EQ(at(120 + 15, 50 + 15), kGreen) << "16 x 16";
    EXPECT_EQ(at(120 + 16, 50), 0);
}

// The template is destroyed before the copy is used, so the copy needs frames of its own and a
// mirrored movement whose source lies in the copy. The palette is the one thing shared, and it
// must live until the last actor holding it goes.
TEST_F(Actors, CopiesShareThePaletteAndOutliveTheirTemplate) {
    ActorKit k;
    k.pose(1);
    k.move(5, 1, 1, {{0, 0}, {10, 0}}, {}, {10, 0});
    k.mirror(5);
    k.actor->movements.back()->id = 6;
    // Maps the frames' pixel value 2 to blue instead of the fixture's green, so a blue pixel later
    // proves that the actor's own palette was used.
    writeFileBytes("t.col", paletteBytes({{2, 0x0000FF}}));
    k.actor->SetPalette(new PaletteFile("t.col"));
    auto copy = std::make_unique<Actor>(*k.actor);
    EXPECT_EQ(copy->palette, k.actor->palette);
    EXPECT_EQ(copy->instance, 1);
    ASSERT_EQ(copy->movements.size(), 2u);
    EXPECT_EQ(copy->movements[1]->source, copy->movements[0].get());
    EXPECT_NE(copy->movements[0]->Frame(0), k.actor->movements[0]->Frame(0));
    EXPECT_FALSE(copy->Visible());
    k.actor.reset();
    Actor* c = stage(std::move(copy));
    c->PlaceAt(100, 50, 6, 0);
    c->StartMovement(6, 0);
    scene_->Draw();
    EXPECT_EQ(at(100, 50), kBlue) << "the shared palette";
    scene_.reset();
    EXPECT_EQ(PaletteTable, nullptr) << "the palette went with its last owner";
}

// The second constructor argument makes a copy that borrows: its frames are separate objects that
// point at the lender's descriptors and hold no bytes. The lender therefore has to be alive while
// the copy draws them.
TEST_F(Actors, BorrowingCopiesShowTheLendersImagesWithoutBytesOfTheirOwn) {
    ActorKit k;
    k.pose(1);
    k.move(5, 1, 1, {{0, 0}, {10, 0}}, {}, {10, 0});
    k.mirror(5);
    k.actor->movements.back()->id = 6;
    k.actor->SetScale(2.0f);
    auto copy = std::make_unique<Actor>(*k.actor, true);
    ASSERT_EQ(copy->movements.size(), 2u);
    EXPECT_EQ(copy->movements[1]->source, copy->movements[0].get());
    for (size_t i = 0; i < k.actor->movements[0]->FrameCount(); ++i) {
        const FramePicture* own = k.actor->movements[0]->Frame(i);
        const FramePicture* shown = copy->movements[0]->Frame(i);
        EXPECT_NE(shown, own);
        EXPECT_EQ(shown->Descriptor(), own->Descriptor()) << i;
        EXPECT_EQ(shown->Bytes(), nullptr) << i;
    }
    // Going back to RLE, the copy makes its own images and the lender keeps its.
    const OgPictureHeader* lent = k.actor->FindPicture(1)->Descriptor();
    // Repacking must build new images for the copy; doing it in place would change the pictures
    // the lender still shows.
    copy->SetPacking(1);
    EXPECT_NE(copy->FindPicture(1)->Descriptor(), lent);
    EXPECT_NE(copy->FindPicture(1)->Bytes(), nullptr);
    EXPECT_EQ(k.actor->FindPicture(1)->Descriptor(), lent);
    EXPECT_EQ(lent->type, uint32_t(OG_TYPE_CMP));
    // A borrowing copy draws as the lender does.
    copy = std::make_unique<Actor>(*k.actor, true);
    copy->SetScale(2.0f);
    Actor* c = stage(std::move(copy));
    c->PlaceAt(100, 50, 6, 0);
    c->StartMovement(6, 0);
    clear();
    scene_->Draw();
    EXPECT_EQ(at(100, 50), kGreen);
}

// A turn finds the movement between two poses by itself: from 1 to 2 that is movement 12, with the
// playing direction set before it starts. The actor is named by 12 as well, so the command's first
// 12 is the actor and its 2 the wanted pose.
TEST_F(Actors, TurnQueuesAndCancelling) {
    ActorKit k;
    k.pose(1);
    k.pose(2);
    k.move(12, 1, 2, {{0, 0}});
    k.move(21, 2, 1, {{0, 0}});
    Actor* a = stage(std::move(k.actor));
    a->PlaceAt(0, 0, 12, 0); // showing pose 1
    TaskQueue* q = queue({cmd(kCmdTurn, 12, 2, true), cmd(kCmdSendEvent, 0, 953, false)});
    q->Execute();
    EXPECT_EQ(hookCodes(), (std::vector<int32_t>{kEventPlayBackwards, kEventMovementStarted}));
    EXPECT_EQ(hookEvents()[1].param, 12);
    for (int i = 0; i < 5; ++i) tick();
    EXPECT_EQ(hookCodes().back(), 953);
    EXPECT_EQ(a->PresentPose(), 2);
    // Already there: an empty turn, and the queue goes on at once.
    hookEvents().clear();
    queue({cmd(kCmdTurn, 12, 2, true), cmd(kCmdSendEvent, 0, 954, false)})->Execute();
    EXPECT_EQ(hookCodes(), (std::vector<int32_t>{954}));
    EXPECT_EQ(RunningQueues.Count(), 0u);
    // Cancelling ends the queue the actor works for, which lets its parent go on.
    TaskQueue* parent = queue({cmd(kCmdTurn, 12, 1, true), cmd(kCmdSendEvent, 0, 955, false)});
    parent->Execute();
    // Without a queue at work the cancelling below would prove nothing, so the test stops here.
    ASSERT_NE(a->queueId, 0u);
    a->CancelQueues(nullptr);
    EXPECT_EQ(a->queueId, 0u);
    EXPECT_EQ(hookCodes().back(), 955);
}

// The actor is reset in the middle of a movement, with a queue waiting on it and a slide set, so
// there is something of each to clear.
TEST_F(Actors, ResetEndsTheQueueAndClearsTheState) {
    ActorKit k;
    k.pose(1);
    k.move(5, 1, 1, {{0, 0}, {1, 0}});
    Actor* a = stage(std::move(k.actor));
    TaskQueue* q = queue({cmd(kCmdStartMovement, 12, 5, true)});
    q->Execute();
    a->SetMoveParams(1, 2, 3, 4);
    a->ResetState();
    EXPECT_EQ(RunningQueues.Count(), 0u);
    EXPECT_EQ((std::vector<int32_t>{a->flags, int32_t(a->queueId), a->slideDx, a->slideTargetY}),
              (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(a->movement, nullptr);
    tick(3); // nothing left to run
}

// Points at the test's owning pointer, so the hook can delete the actor and the test can see that
// it is gone. Null disarms the hook.
std::unique_ptr<Actor>* g_doomed = nullptr;
Scene* g_doomedScene = nullptr;
int32_t g_doomedOn = kEventMovementStopped;

// Records a copy of the message first, since the message may be freed on return when the hook is
// told to delete it. The actor leaves the scene before it is destroyed, so the scene keeps no
// pointer to it. After that the owning pointer is empty, and later events with the same code are
// only recorded.
int32_t deletingHook(GameMessage* message, int32_t deleteAfter) {
    std::unique_ptr<GameMessage> owned(deleteAfter ? message : nullptr);
    hookEvents().push_back(*message);
    if (message->code == g_doomedOn && g_doomed && *g_doomed) {
        g_doomedScene->RemoveObject(g_doomed->get());
        g_doomed->reset();
    }
    return 1;
}

TEST_F(Actors, AHandlerMayDeleteTheActorItHears) {
    ActorKit k;
    k.pose(1);
    k.move(5, 1, 1, {{0, 0}});
    // A scene without an actor: the test keeps the ownership itself, so the hook can end the
    // actor's life. That is why id and scene entry are set by hand below.
    stage(nullptr);
    std::unique_ptr<Actor> a = std::move(k.actor);
    a->id = 12;
    scene_->AddObject(a.get(), true);
    g_doomed = &a;
    g_doomedScene = scene_.get();
    EngineEventHook = deletingHook;
    a->PlaceAt(0, 0, 5, 0);
    TaskQueue* q = queue({cmd(kCmdStartMovement, 12, 5, true), cmd(kCmdSendEvent, 0, 957, false)});
    const uint32_t id = q->id;
    q->Execute();
    tick(3);
    EXPECT_EQ(a, nullptr);
    // The event 957 is missing on purpose: the actor went while its stop was being announced,
    // before the command counted as done.
    EXPECT_EQ(hookCodes(), (std::vector<int32_t>{kEventMovementStarted, kEventMovementStopped}));
    EXPECT_NE(RunningQueues.FindQueue(id), nullptr) << "the queue waits: its actor is gone";
    // The pointer leads to a local variable that ends with this test.
    g_doomed = nullptr;
}

// The hook may delete the actor while a command starts it; nothing is left to complete the
// command, so its queue goes on at once.
TEST_F(Actors, AnActorDeletedAsACommandStartsItLetsTheQueueGoOn) {
    // All three commands start movement 5, the turn by finding it as the way from pose 1 to pose
    // 2. The actor is deleted inside Execute, so the expectations hold without a single tick.
    for (int32_t code : {int32_t(kCmdStartMovement), int32_t(kCmdLoopMovement), int32_t(kCmdTurn)}) {
        ActorKit k;
        k.pose(1);
        k.pose(2);
        k.move(5, 1, 2, {{0, 0}});
        k.move(6, 2, 1, {{0, 0}});
        stage(nullptr);
        std::unique_ptr<Actor> a = std::move(k.actor);
        a->id = 12;
        scene_->AddObject(a.get(), true);
        a->PlaceAt(0, 0, 5, 0); // showing pose 1
        g_doomed = &a;
        g_doomedScene = scene_.get();
        g_doomedOn = kEventMovementStarted;
        EngineEventHook = deletingHook;
        hookEvents().clear();
        TaskQueue* q = queue({cmd(code, 12, code == kCmdTurn ? 2 : 5, true), cmd(kCmdSendEvent, 0, 958, false)});
        // Kept because the queue is expected to be gone after Execute, when q may no longer be
        // read.
        const uint32_t id = q->id;
        q->Execute();
        EXPECT_EQ(a, nullptr) << code;
        EXPECT_EQ(hookCodes().back(), 958) << code;
        EXPECT_EQ(RunningQueues.FindQueue(id), nullptr) << code;
        // Each pass starts with no running queue and a scene of its own.
        RunningQueues.Clear();
        scene_.reset();
    }
    g_doomed = nullptr;
    // The global outlives the test, so it goes back to the value the other deletion test relies
    // on.
    g_doomedOn = kEventMovementStopped;
}

// The looping movement has no offset, so the slide alone moves the actor: from 100 by 5 a tick
// towards 130. The y step is 0 and y stays far from its target of 300, yet the arrival along x is
// enough to end the loop and let the queue go on.
TEST_F(Actors, ASlideArrivesAtItsTarget) {
    ActorKit k;
    k.pose(1);
    k.move(5, 1, 1, {{0, 0}});
    Actor* a = stage(std::move(k.actor));
    a->handOver = 2;
    a->PlaceAt(100, 100, 5, 0);
    TaskQueue* q = queue({cmd(kCmdLoopMovement, 12, 5, true), cmd(kCmdSendEvent, 0, 956, false)});
    q->Execute();
    a->SetMoveParams(130, 300, 5, 0);
    for (int i = 0; i < 20 && hookCodes().back() != 956; ++i) tick();
    EXPECT_EQ(hookCodes().back(), 956) << "the arrival hands over";
    // The arrival may be noticed up to one step early, but the actor must not run past its target.
    EXPECT_GE(a->x, 125);
    EXPECT_LE(a->x, 130);
    EXPECT_EQ(a->slideDx, 0);
}

} // namespace
