// Task queues: identifiers, the run cycle pulse by pulse, children, speech, scrolling, and the
// commands that nothing would complete.
#include <fstream>
#include <sstream>

#include "classlib/archive.h"
#include "classlib/mem_file.h"
#include "motion_support.h"
#include "playlets/borrowed_objects.h"
#include "playlets/hero_table.h"

using namespace playlets;
using namespace enginetest;

namespace {

class Queues : public MotionTest {
protected:
    // An actor with pose 1 and movement 5 of two frames (three with the end pose), standing.
    Actor* walker() {
        ActorKit k;
        k.pose(1);
        k.move(5, 1, 1, {{0, 0}, {4, 0}}, {}, {4, 0});
        Actor* a = stage(std::move(k.actor));
        a->PlaceAt(100, 100, 5, 0);
        return a;
    }
    void addTemplate(uint16_t templateId, std::vector<TaskCommand> commands) {
        auto t = std::make_unique<TaskQueue>(templateId);
        for (TaskCommand& c : commands) t->AppendCommand(std::make_shared<TaskCommand>(c));
        scene_->templates.push_back(std::move(t));
    }
    // A speech sample of 24 frames (2 seconds of 8-bit mono), found by its id in the bank.
    void addSpeechSample(SoundBank& bank, int32_t id) {
        SetEngineSoundDevice(&device_);
        auto sample = std::make_unique<SoundSample>();
        sample->id = id;
        const Bytes wav = wavBytes(22050, 11025);
        BlockPtr b(ogAlloc(wav.size()));
        std::memcpy(b.get(), wav.data(), wav.size());
        sample->Adopt(std::move(b), uint32_t(wav.size()));
        ASSERT_EQ(sample->LoadSound(), 1);
        bank.samples.push_back(std::move(sample));
        bank.Index();
    }
    // The commands left in the running speech queue, 0 when there is none.
    static size_t speechCommandsLeft() {
        for (size_t i = 0; i < RunningQueues.Count(); ++i)
            if (RunningQueues.At(i)->templateId == kSpeechQueueId) return RunningQueues.At(i)->CommandCount();
        return 0;
    }
    static std::string log() {
        std::ifstream in("queues");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(Queues, IdentifiersFillGapsAndEndedQueuesLeaveAtOnce) {
    std::vector<TaskQueue*> q;
    for (int i = 0; i < 4; ++i) q.push_back(queue({}));
    EXPECT_EQ(q[3]->id, 4u);
    RunningQueues.DeleteQueue(3);
    EXPECT_EQ(RunningQueues.NewId(), 3u) << "the gap";
    EXPECT_EQ(queue({})->id, 3u);
    EXPECT_EQ(RunningQueues.NewId(), 5u) << "1 to 4 all live";
    // A queue with nothing to do finishes when run; its identifier is free again at once and the
    // queue itself is freed once no queue code runs.
    q[1]->Execute();
    EXPECT_EQ(RunningQueues.FindQueue(2), nullptr);
    EXPECT_EQ(RunningQueues.Unfreed(), 0u);
    EXPECT_EQ(RunningQueues.NewId(), 2u);
}

TEST_F(Queues, AWaitingMovementThenAnEventPulseByPulse) {
    Actor* a = walker();
    TaskQueue* q = queue({cmd(kCmdStartMovement, 12, 5, true), cmd(kCmdSendEvent, 12, 900, false)});
    const uint32_t id = q->id;
    q->Execute();
    EXPECT_EQ(hookCodes(), (std::vector<int32_t>{kEventMovementStarted}));
    EXPECT_EQ(a->queueId, id);
    for (int pulse = 1; pulse <= 2; ++pulse) {
        tick();
        ASSERT_NE(RunningQueues.FindQueue(id), nullptr) << "pulse " << pulse;
        EXPECT_EQ(q->pending, 1) << "pulse " << pulse;
        EXPECT_EQ(q->CommandCount(), 1u);
    }
    tick(); // at the end pose with no wait left: the movement stops and the queue goes on once
    EXPECT_EQ(hookCodes(), (std::vector<int32_t>{kEventMovementStarted, kEventMovementStopped, 900}));
    EXPECT_EQ(RunningQueues.FindQueue(id), nullptr);
    EXPECT_EQ(a->queueId, 0u);
    EXPECT_EQ(a->x, 108) << "two steps of 4 pixels";
    tick(2);
    EXPECT_EQ(hookCodes().size(), 3u) << "nothing runs twice";
}

TEST_F(Queues, FrameWaitsOfTheActor) {
    Actor* a = walker();
    TaskQueue* q = queue({cmd(kCmdWaitFrames, 12, 3, true), cmd(kCmdSendEvent, 0, 901, false)});
    const uint32_t id = q->id;
    q->Execute();
    tick(2);
    EXPECT_TRUE(hookCodes().empty());
    tick();
    EXPECT_EQ(hookCodes(), (std::vector<int32_t>{901})) << "on the third tick";
    EXPECT_EQ(RunningQueues.FindQueue(id), nullptr);
    // A wait of 0, or one asked of an actor busy for another queue, goes on at once.
    TaskQueue* other = queue({cmd(kCmdWaitFrames, 12, 50, true)});
    other->Execute();
    TaskQueue* busy = queue({cmd(kCmdWaitFrames, 12, 2, true), cmd(kCmdWaitFrames, 12, 0, true), cmd(kCmdSendEvent, 0, 902, false)});
    busy->Execute();
    EXPECT_EQ(hookCodes().back(), 902);
    EXPECT_EQ(a->queueId, other->id);
}

TEST_F(Queues, ChildQueuesWaitedForAndDetached) {
    walker();
    addTemplate(40, {cmd(kCmdWaitFrames, 12, 2, true)});
    // Waited for: the parent stays on the command until the child ends.
    TaskQueue* parent = queue({cmd(kCmdChildQueue, 0, 40, true), cmd(kCmdSendEvent, 0, 903, false)});
    const uint32_t pid = parent->id;
    parent->Execute();
    EXPECT_EQ(queuesOf(40), 1);
    tick();
    EXPECT_TRUE(hookCodes().empty());
    tick();
    EXPECT_EQ(hookCodes(), (std::vector<int32_t>{903}));
    EXPECT_EQ(RunningQueues.FindQueue(pid), nullptr);
    EXPECT_EQ(queuesOf(40), 0);

    // Detached and last: the parent waits with the child counted, then ends after it.
    TaskQueue* p2 = queue({cmd(kCmdChildQueue, 0, 40, false)});
    const uint32_t p2id = p2->id;
    p2->Execute();
    ASSERT_EQ(RunningQueues.FindQueue(p2id), p2);
    EXPECT_EQ(p2->pending, 1);
    EXPECT_EQ(p2->CommandCount(), 0u);
    tick(2);
    EXPECT_EQ(RunningQueues.FindQueue(p2id), nullptr);
    EXPECT_EQ(RunningQueues.Count(), 0u);

    // A deleted parent leaves its child to end silently.
    TaskQueue* p3 = queue({cmd(kCmdChildQueue, 0, 40, true), cmd(kCmdSendEvent, 0, 904, false)});
    p3->Execute();
    RunningQueues.DeleteQueue(p3->id);
    ASSERT_EQ(RunningQueues.Count(), 1u);
    EXPECT_EQ(RunningQueues.At(0)->parentId, 0u);
    tick(2);
    EXPECT_EQ(RunningQueues.Count(), 0u);
    EXPECT_EQ(hookCodes().back(), 903) << "904 never sent";
}

TEST_F(Queues, AChildEndingWhileBorrowedObjectsGoDeletesItsParent) {
    walker();
    addTemplate(40, {cmd(kCmdWaitFrames, 12, 1, true)});
    TaskQueue* parent = queue({cmd(kCmdChildQueue, 0, 40, true), cmd(kCmdSendEvent, 0, 911, false)});
    const uint32_t pid = parent->id;
    parent->Execute();
    ReleasingBorrowed = 1;
    tick();
    ReleasingBorrowed = 0;
    EXPECT_EQ(RunningQueues.FindQueue(pid), nullptr);
    EXPECT_TRUE(hookCodes().empty()) << "deleted, not continued";
}

TEST_F(Queues, ATemplateThatStartsItselfStopsAtTheNestingLimit) {
    walker();
    addTemplate(41, {cmd(kCmdChildQueue, 0, 41, true)});
    TaskQueue* q = queue({cmd(kCmdChildQueue, 0, 41, true), cmd(kCmdSendEvent, 0, 905, false)});
    q->Execute();
    EXPECT_EQ(hookCodes(), (std::vector<int32_t>{905})) << "the innermost child is skipped and the chain unwinds";
    EXPECT_EQ(RunningQueues.Count(), 0u);
    // Two detached children of itself in every copy: the starts are bounded between frames.
    addTemplate(42, {cmd(kCmdChildQueue, 0, 42, false), cmd(kCmdChildQueue, 0, 42, false)});
    queue({cmd(kCmdChildQueue, 0, 42, false)})->Execute();
    EXPECT_EQ(RunningQueues.Count(), 0u) << "every copy ended";
}

TEST_F(Queues, CommandsThatNothingCompletesGoOnAtOnce) {
    walker();
    VerboseLog = 1;
    TaskQueue* q = queue({cmd(kCmdScrollVertical, 0, -15, true), cmd(99, 0, 0, true), cmd(kCmdHide, 12, 0, true),
                          cmd(kCmdStartMovement, 999, 5, true), cmd(kCmdChildQueue, 0, 77, true),
                          cmd(kCmdSendEvent, 0, 906, true), cmd(kCmdSendEvent, 0, 907, false)});
    const uint32_t id = q->id;
    q->Execute();
    VerboseLog = 0;
    EXPECT_EQ(hookCodes(), (std::vector<int32_t>{906, 907}));
    EXPECT_EQ(RunningQueues.FindQueue(id), nullptr);
    EXPECT_EQ(scene_->scrollY, -10) << "-15 toward zero on a step of 10";
    const std::string l = log();
    EXPECT_NE(l.find("nowait id 1; code 3"), std::string::npos) << l;
    EXPECT_NE(l.find("skip id 1; code 99; obj 0; unknown code"), std::string::npos);
    EXPECT_NE(l.find("skip id 1; code 1; obj 999; no actor"), std::string::npos);
    EXPECT_NE(l.find("skip id 1; code 18; obj 0; no template"), std::string::npos);
    EXPECT_NE(l.find("fini id 1"), std::string::npos);
}

TEST_F(Queues, NonWaitingCommandsDoNotTieTheActor) {
    Actor* a = walker();
    TaskQueue* q = queue({cmd(kCmdStartMovement, 12, 5, false), cmd(kCmdSendEvent, 0, 908, false)});
    q->Execute();
    EXPECT_EQ(hookCodes(), (std::vector<int32_t>{kEventMovementStarted, 908}));
    EXPECT_EQ(RunningQueues.Count(), 0u);
    EXPECT_TRUE(a->Running());
    EXPECT_EQ(a->queueId, 0u);
    tick(3);
    EXPECT_FALSE(a->Running());
}

// Place and prepare without waiting run the next command at once, and the queue stays pending
// until the actor's movement is over; only then does it finish.
TEST_F(Queues, NonWaitingPlaceAndPrepareKeepTheQueueUntilTheActorEnds) {
    for (int32_t code : {int32_t(kCmdPlace), int32_t(kCmdPrepare)}) {
        hookEvents().clear();
        Actor* a = walker();
        TaskQueue* q = queue({cmd(code, 12, 5, false, 40, 40, 9), cmd(kCmdSendEvent, 0, 910, false)});
        const uint32_t id = q->id;
        q->Execute();
        EXPECT_EQ(hookCodes().back(), 910) << code << ": the next command ran at once";
        ASSERT_NE(RunningQueues.FindQueue(id), nullptr) << code;
        EXPECT_EQ(q->pending, 1) << code;
        EXPECT_EQ(a->queueId, id) << code;
        for (int i = 0; i < 10 && RunningQueues.FindQueue(id); ++i) tick();
        EXPECT_EQ(RunningQueues.FindQueue(id), nullptr) << code << ": finished with the movement";
        EXPECT_FALSE(a->Running()) << code;
        EXPECT_EQ(a->depth, 9) << code;
        scene_.reset();
    }
}

TEST_F(Queues, SpeechWithoutBanksAndWithASample) {
    walker();
    // Without a bank: one start of the talking movement, then the end of speech.
    TaskQueue* q = queue({cmd(kCmdSpeech, 12, 5, true, 0, 0, 300), cmd(kCmdSendEvent, 0, 909, false)});
    q->Execute();
    ASSERT_GE(hookEvents().size(), 2u);
    EXPECT_EQ(hookEvents()[0].code, 300) << "the sound's event";
    EXPECT_EQ(hookEvents()[0].objectId, 0);
    EXPECT_EQ(hookEvents()[0].flag, 1);
    EXPECT_EQ(hookEvents()[1].code, kEventMovementStarted);
    ASSERT_EQ(queuesOf(kSpeechQueueId), 1);
    TaskQueue* talk = nullptr;
    for (size_t i = 0; i < RunningQueues.Count(); ++i)
        if (RunningQueues.At(i)->templateId == kSpeechQueueId) talk = RunningQueues.At(i);
    ASSERT_EQ(talk->CommandCount(), 1u);
    EXPECT_EQ(talk->CommandAt(0)->code, kCmdSendEvent);
    EXPECT_EQ(talk->CommandAt(0)->num, kEventSpeechEnded);
    tick(3);
    EXPECT_EQ(hookCodes(), (std::vector<int32_t>{300, kEventMovementStarted, kEventMovementStopped, kEventSpeechEnded, 909}));
    EXPECT_EQ(RunningQueues.Count(), 0u);

    // A sample of 24 frames over a movement of 3 frames (one held one frame more: 4): 6 plays.
    SoundBank bank;
    addSpeechSample(bank, 300);
    ActiveSoundBanks.push_back(&bank);
    static_cast<Actor*>(scene_->objects[0])->FindMovement(5)->Frame(0)->wait = 1;
    hookEvents().clear();
    queue({cmd(kCmdSpeech, 12, 5, false, 0, 0, 300)})->Execute();
    EXPECT_EQ(speechCommandsLeft(), 5u + 1) << "six starts (one under way) and the end event";
    EXPECT_EQ(bank.FindSound(300)->buffer ? static_cast<MemoryBuffer*>(bank.FindSound(300)->buffer.get())->plays : 0, 1);
    ActiveSoundBanks.clear();
}

// The repeats divide the sample's length by the talking movement's duration and by the step
// delay plus one: a missing movement (no duration) and a negative delay divide by nothing.
TEST_F(Queues, SpeechRepeatsWithoutATalkingMovementOrWithANegativeStepDelay) {
    Actor* a = walker();
    a->FindMovement(5)->Frame(0)->wait = 1; // four frames: six plays fill the sample
    SoundBank bank;
    addSpeechSample(bank, 300);
    ActiveSoundBanks.push_back(&bank);
    struct Case {
        int32_t movement, stepDelay;
        size_t left; // commands in the speech queue once it runs: one start is under way
    };
    const Case cases[] = {
        {5, 0, 5 + 1},
        {5, -1, 5 + 1}, // a negative delay is none
        {5, 2, 1 + 1},  // every frame held three pulses: two plays
        {9, 0, 0},      // no such movement: one start that ends at once, then the end of speech
        {9, -1, 0},
    };
    for (const Case& c : cases) {
        a->stepDelay = c.stepDelay;
        queue({cmd(kCmdSpeech, 12, c.movement, false, 0, 0, 300)})->Execute();
        EXPECT_EQ(speechCommandsLeft(), c.left) << c.movement << " delay " << c.stepDelay;
        for (int i = 0; i < 400 && RunningQueues.Count() > 0; ++i) tick();
        EXPECT_EQ(RunningQueues.Count(), 0u) << c.movement << " delay " << c.stepDelay;
    }
    ActiveSoundBanks.clear();
}

TEST_F(Queues, SpeechSetsTheSpeakerBeforeItRuns) {
    ActorKit k;
    k.pose(1);
    Actor* a = stage(std::move(k.actor)); // no talking movement: the speech ends at once
    a->PlaceAt(0, 0, -1, 0);
    Heroes.groups = {HeroTable::Group{{12, 13}, 0}};
    queue({cmd(kCmdSpeech, 12, 5, true, 0, 0, 300)})->Execute();
    EXPECT_EQ(Heroes.IsSpeaking(12), 0) << "the end of speech comes last";
    EXPECT_EQ(RunningQueues.Count(), 0u);
}

TEST_F(Queues, ScrollToATargetInStepsAndAtOnce) {
    walker();
    struct Case {
        int left, top, x, y;
        int frames; // until the waiting queue goes on
    };
    const Case cases[] = {{0, 0, 105, 57, 11}, {3, 8, 100, 50, 10}, {500, 0, 0, 0, 51}};
    for (const Case& c : cases) {
        ViewportRect = CRect{c.left, c.top, c.left + 1023, c.top + 767};
        hookEvents().clear();
        queue({cmd(kCmdScrollTo, 0, 1, true, c.x, c.y), cmd(kCmdSendEvent, 0, 910, false)})->Execute();
        int frames = 0;
        while (hookCodes().empty() && frames < 200) {
            scene_->StepScroll();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << c.left;
        EXPECT_EQ(ViewportRect.left, c.x / 10 * 10) << c.left;
        EXPECT_EQ(ViewportRect.top, c.y / 10 * 10) << "always arrives, from " << c.top;
    }
    // With num 0 the view moves at once and stays on the background.
    ViewportRect = CRect{0, 0, 1023, 767};
    queue({cmd(kCmdScrollTo, 0, 0, true, 5000, 30)})->Execute();
    EXPECT_EQ(ViewportRect.right, 4095);
    EXPECT_EQ(ViewportRect.top, 30);
    EXPECT_EQ(scene_->scrollX, 0);
    EXPECT_EQ(RunningQueues.Count(), 0u);
}

// A scroll step of 0 divides nothing: the scroll commands give no remaining scroll, and a
// scroll-to still arrives (one pixel a step) and lets its queue go on.
TEST_F(Queues, AZeroScrollStepDividesNothing) {
    walker();
    ScrollStep = 0;
    queue({cmd(kCmdScrollVertical, 0, -15, false), cmd(kCmdScrollHorizontal, 0, 25, false)})->Execute();
    EXPECT_EQ(scene_->scrollX, 0);
    EXPECT_EQ(scene_->scrollY, 0);
    ViewportRect = CRect{0, 0, 1023, 767};
    queue({cmd(kCmdScrollTo, 0, 1, true, 7, 3), cmd(kCmdSendEvent, 0, 911, false)})->Execute();
    for (int i = 0; i < 50 && hookCodes().empty(); ++i) scene_->StepScroll();
    EXPECT_EQ(RunningQueues.Count(), 0u);
    ScrollStep = 10;
}

TEST_F(Queues, TemplatesFromTheirArchiveAndBack) {
    TaskQueue t(uint16_t(44));
    t.AppendCommand(std::make_shared<TaskCommand>(cmd(kCmdSendEvent, 3, 555, true, -3, 4, 9)));
    t.CommandAt(0)->p28 = 7;
    t.CommandAt(0)->instance = 2;
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        t.Write(ar);
    }
    ASSERT_EQ(out.Buffer().size(), 6u + TaskCommand::kArchiveBytes);
    CMemFile in(out.Buffer().data(), out.Buffer().size());
    CArchive ar(&in, CArchive::load);
    TaskQueue back(ar);
    ASSERT_FALSE(back.Failed());
    EXPECT_EQ(back.templateId, 44);
    ASSERT_EQ(back.CommandCount(), 1u);
    const TaskCommand& c = *back.CommandAt(0);
    EXPECT_EQ((std::vector<int32_t>{c.code, c.objectId, c.num, c.flag, c.x, c.y, c.param, c.p28, c.instance, c.free}),
              (std::vector<int32_t>{kCmdSendEvent, 3, 555, 1, -3, 4, 9, 7, 2, 0}));
    EXPECT_FALSE(back.Listed());
    // A count beyond the bytes fails before anything is made.
    Bytes cut = out.Buffer();
    cut[4] = 0xFF;
    CMemFile bad(cut.data(), cut.size());
    CArchive bar(&bad, CArchive::load);
    EXPECT_TRUE(TaskQueue(bar).Failed());
}

TEST_F(Queues, ShallowCopiesShareCommandsUntilTheyChangeThem) {
    TaskQueue t(uint16_t(45));
    t.AppendCommand(std::make_shared<TaskCommand>(cmd(kCmdSendEvent, 3, 1, false)));
    TaskQueue* copy = TaskQueue::StartCopy(t, 0, false);
    EXPECT_EQ(copy->CommandAt(0), t.CommandAt(0));
    copy->SetObject(9, 1);
    EXPECT_EQ(t.CommandAt(0)->objectId, 3) << "the template keeps its own";
    EXPECT_EQ(copy->CommandAt(0)->objectId, 9);
    // The template may go while the copy still runs.
    auto heap = std::make_unique<TaskQueue>(uint16_t(46));
    heap->AppendCommand(std::make_shared<TaskCommand>(cmd(kCmdSendEvent, 3, 1, false)));
    TaskQueue* second = TaskQueue::StartCopy(*heap, 0, false);
    heap.reset();
    second->Execute();
    EXPECT_EQ(hookCodes(), (std::vector<int32_t>{1}));
}

} // namespace
