// The engine's event handler, frame timers, subtitles and the placing of scene sounds.
#include "motion_support.h"
#include "playlets/hero_table.h"

using namespace playlets;
using namespace enginetest;

namespace {

// MotionTest empties the timers, subtitles and sound banks and installs recordingHook before each
// test. SoundOn is not among the things it resets, so a test that clears it has to set it back.
class Events : public MotionTest {};

// The events at which a timer on code 500 sent its message (code 77).
std::vector<int> firings(FrameTimer* t, int events) {
    std::vector<int> at;
    for (int e = 1; e <= events; ++e) {
        // The hook also records the 500 message itself. Only the records added during this event
        // are searched, so each firing is credited to the event that caused it, counted from 1.
        const size_t before = hookEvents().size();
        GameMessage m(0, 500, 0, 0, 0, 1);
        // The second argument is 0 because the message lives on the stack and must not be deleted
        // by the handler.
        EngineEventHook(&m, 0);
        for (size_t i = before; i < hookEvents().size(); ++i)
            if (hookEvents()[i].code == 77) at.push_back(e);
    }
    (void)t;
    return at;
}

TEST_F(Events, TimersWithLimitsAndRestarts) {
    struct Case {
        const char* what;
        int32_t limit, restart;
        bool oneShot;
        int32_t startAt; // -2: not started
        std::vector<int> fires;
    };
    // A timer counts one up per event and fires on reaching its limit. With limit 3 and restart 1
    // it fires at event 3, goes back to 1 and needs two more events, hence 5, 7 and 9. Started at
    // 10 it is already past the limit, so event 1 fires it; from 0 it then takes three events each
    // time, giving 4 and 7.
    const Case cases[] = {
        {"limit 3, restart 0", 3, 0, false, 0, {3, 6, 9}},
        {"one-shot", 3, 0, true, 0, {3}},
        {"restart -1 keeps nothing to restart from", 3, -1, false, 0, {3}},
        {"restart 1", 3, 1, false, 0, {3, 5, 7, 9}},
        {"started beyond its limit", 3, 0, false, 10, {1, 4, 7}},
        {"not started", 3, 0, false, -2, {}},
    };
    for (const Case& c : cases) {
        // Each case needs an empty list: a timer left from the case before also listens to code
        // 500 and would add its own 77 messages.
        FrameTimers.Clear();
        hookEvents().clear();
        FrameTimer* t =
            FrameTimers.Add(std::make_unique<FrameTimer>(GameMessage(0, 77, 0, 0, 0, 1), c.limit, 500, c.oneShot, c.restart));
        if (c.startAt != -2) t->Start(c.startAt);
        EXPECT_EQ(firings(t, 9), c.fires) << c.what;
    }
}

// Takes ownership only when deleteAfter is set; the message then lives until the return, so
// reading its code is still valid. Nothing is passed on to DefaultEventHandler.
int32_t removingHook(GameMessage* message, int32_t deleteAfter) {
    std::unique_ptr<GameMessage> owned(deleteAfter ? message : nullptr);
    if (message->code == 77) FrameTimers.Clear();
    return 1;
}

TEST_F(Events, ATimerWhoseMessageRemovesEveryTimer) {
    // Limit 1 makes all three timers due on the same event. The message of the first one to fire
    // empties the list while the handler is still working through it.
    for (int i = 0; i < 3; ++i) {
        FrameTimer* t = FrameTimers.Add(std::make_unique<FrameTimer>(GameMessage(0, 77, 0, 0, 0, 1), 1, 500, false, 0));
        t->Start(0);
    }
    EngineEventHook = removingHook;
    GameMessage m(0, 500, 0, 0, 0, 1);
    // The handler is called directly because removingHook would swallow code 500 before it reached
    // the timers.
    EXPECT_EQ(DefaultEventHandler(&m, 0), 1);
    EXPECT_EQ(FrameTimers.Count(), 0u);
}

TEST_F(Events, TheEnginesOwnCodes) {
    ActorKit k;
    k.pose(1);
    k.move(5, 1, 1, {{0, 0}});
    Actor* a = stage(std::move(k.actor));
    // Every message goes to object 12, the id that stage gives an actor by default. The result is
    // the handler's own return value, 0 for a code it does not know.
    auto send = [](int32_t code, int32_t x, int32_t y, int32_t param) {
        auto m = std::make_unique<GameMessage>(12, code, x, y, param, 1);
        return DefaultEventHandler(m.release(), 1); // handed over: deleted also when not handled
    };
    send(kEventSetDepth, 0, 0, 33);
    EXPECT_EQ(a->depth, 33);
    send(kEventPlayBackwards, 0, 0, 1);
    ASSERT_NE(a->stepCallback, nullptr);
    // Played backwards, the callback turns step 5 into step 4. Sending the code with param 0 takes
    // the callback away again.
    EXPECT_EQ(a->stepCallback(5), 4);
    EXPECT_TRUE(a->flags & Actor::kBackwards);
    send(kEventPlayBackwards, 0, 0, 0);
    EXPECT_EQ(a->stepCallback, nullptr);
    // A movement has to be running, since the slide event looks for its own code on the movement's
    // frames and clears it there.
    a->StartMovement(5, 0);
    a->movement->Frame(0)->secondEventCode = kEventSlide;
    send(kEventSlide, 3, -2, 0);
    // The message's x and y end up as the slide's deltas, 3 and -2, and not as its target.
    EXPECT_EQ((std::vector<int32_t>{a->slideTargetX, a->slideTargetY, a->slideDx, a->slideDy}),
              (std::vector<int32_t>{0, 0, 3, -2}));
    EXPECT_EQ(a->movement->Frame(0)->secondEventCode, 0) << "the end marker fires once";
    Heroes.groups = {HeroTable::Group{{12}, 0}};
    send(kEventSpeechEnded, 0, 0, 1);
    EXPECT_EQ(Heroes.IsSpeaking(12), 1);
    // An object the scene does not hold changes nothing; an unknown code is not handled.
    auto other = std::make_unique<GameMessage>(99, kEventSetDepth, 0, 0, 1, 1);
    DefaultEventHandler(other.release(), 1);
    EXPECT_EQ(send(4242, 0, 0, 0), 0);
}

TEST_F(Events, SubtitlesAppendAndStayBounded) {
    // The second entry is long enough that appending it twice has to run into the buffer's limit.
    Subtitles.entries = {{600, CString("Hello. ")}, {601, CString(std::string(3000, 'x'))}};
    GameMessage m(0, 600 + 0x10000, 0, 0, 0, 1); // matched by the low 16 bits
    DefaultEventHandler(&m, 0);
    EXPECT_EQ(Subtitles.buffer, "") << "subtitles off";
    Subtitles.on = true;
    Subtitles.counter = 9;
    DefaultEventHandler(&m, 0);
    EXPECT_EQ(Subtitles.buffer, "Hello. ");
    // Appending a text sets the counter back to 0, whatever it had reached.
    EXPECT_EQ(Subtitles.counter, 0);
    GameMessage big(0, 601, 0, 0, 0, 1);
    DefaultEventHandler(&big, 0);
    DefaultEventHandler(&big, 0);
    // Text that does not fit is cut, not refused: the buffer is filled to exactly the limit and
    // ends in the long entry's characters.
    EXPECT_EQ(Subtitles.buffer.size(), SubtitleTable::kBufferLimit);
    EXPECT_EQ(Subtitles.buffer.back(), 'x');
}

TEST_F(Events, SoundPlacementAgainstTheViewport) {
    SetEngineSoundDevice(&device_);
    ActorKit k;
    k.pose(1);
    Actor* a = stage(std::move(k.actor), 12);
    SoundSample s;
    // For a sample, kind holds the id of the scene object it is bound to, here the actor staged as
    // 12.
    s.kind = 12;
    const Bytes wav = wavBytes(100);
    BlockPtr b(ogAlloc(wav.size()));
    std::memcpy(b.get(), wav.data(), wav.size());
    s.Adopt(std::move(b), uint32_t(wav.size()));
    ASSERT_EQ(s.LoadSound(), 1);
    // The edges are inclusive, so this is a view of 1024 x 768.
    ViewportRect = CRect{1000, 1000, 2023, 1767};
    struct Case {
        int x, y, volume, pan;
    };
    // Volume falls in proportion to the distance past the edge, reaching -3500 at 1024 pixels. At
    // x 488 the actor is 512 left of 1000, so 3500 * 512 / 1024 = 1750; at 2279 it is 256 past
    // 2023, giving 875. Pan takes the same amount with the sign of the side, but is 0 once the
    // sound is fully out of range. Vertical distance uses the same scale and leaves pan at 0.
    const Case cases[] = {
        {488, 1200, -1750, -1750}, {-1000, 1200, -3500, 0}, {1500, 1500, 0, 0},  {2279, 1200, -875, 875},
        {1500, 2279, -1750, 0},    {1500, 488, -1750, 0},   {1500, 5000, -3500, 0},
    };
    for (const Case& c : cases) {
        a->x = c.x;
        a->y = c.y;
        s.Place();
        EXPECT_EQ(s.Volume(), c.volume) << c.x << ", " << c.y;
        EXPECT_EQ(s.Pan(), c.pan) << c.x << ", " << c.y;
        EXPECT_EQ(s.buffer->Volume(), c.volume);
    }
    // Not bound, or bound to an object the scene lacks: left alone.
    s.kind = 77;
    // The last case left the actor far below the view, so a placement would give -3500; a volume
    // still at -100 shows that none took place.
    s.SetVolumePan(-100, 5);
    s.Place();
    EXPECT_EQ(s.Volume(), -100);
}

TEST_F(Events, EventsPlayTheirSampleOnce) {
    SetEngineSoundDevice(&device_);
    ActorKit k;
    k.pose(1);
    Actor* a = stage(std::move(k.actor), 12);
    SoundBank bank;
    for (int32_t soundId : {700, 701}) {
        auto s = std::make_unique<SoundSample>();
        s->id = soundId;
        // Sample 700 is bound to nothing and plays as it is; 701 follows actor 12.
        s->kind = soundId == 701 ? 12 : 0;
        const Bytes wav = wavBytes(100);
        BlockPtr b(ogAlloc(wav.size()));
        std::memcpy(b.get(), wav.data(), wav.size());
        s->Adopt(std::move(b), uint32_t(wav.size()));
        bank.samples.push_back(std::move(s));
    }
    bank.Index();
    ActiveSoundBanks.push_back(&bank);
    GameMessage m(0, 700, 0, 0, 0, 1);
    EXPECT_EQ(DefaultEventHandler(&m, 0), 1);
    ASSERT_NE(bank.FindSound(700)->buffer, nullptr) << "loaded on first use";
    EXPECT_EQ(static_cast<MemoryBuffer*>(bank.FindSound(700)->buffer.get())->plays, 1);
    // Bound to an actor 3000 pixels away: placed at the quietest volume, and not played.
    a->x = 5000;
    GameMessage far(0, 701, 0, 0, 0, 1);
    // Loaded by hand so that the buffer surely exists when its count of plays is read below.
    bank.FindSound(701)->LoadSound();
    DefaultEventHandler(&far, 0);
    EXPECT_EQ(bank.FindSound(701)->Volume(), kQuietestVolume);
    EXPECT_EQ(static_cast<MemoryBuffer*>(bank.FindSound(701)->buffer.get())->plays, 0);
    // Without SoundOn nothing of it.
    SoundOn = 0;
    EXPECT_EQ(DefaultEventHandler(&m, 0), 0);
    SoundOn = 1;
    // The list holds a plain pointer to the local bank, so it is emptied before the bank goes out
    // of scope.
    ActiveSoundBanks.clear();
}

TEST_F(Events, StoryFilesFillTheSubtitlesAndTheHeroes) {
    EXPECT_EQ(LoadStoryFiles("Playlets.gam"), 0) << "no project";
    EXPECT_FALSE(Subtitles.on);
    useFixture("motion");
    // The first line is the number of entries to read, so 602 is left out, and the text of an
    // entry stops at the bar.
    const std::string st = "2\n600;Hello|ignored\n601;World\n602;beyond the count\n";
    const std::string tasks = "1\r\n7;Find the deer\r\n";
    const std::string hero = "1\n2 12 13\n";
    writeFileBytes("0000.st", Bytes(st.begin(), st.end()));
    writeFileBytes("tasks.000", Bytes(tasks.begin(), tasks.end()));
    writeFileBytes("hero.000", Bytes(hero.begin(), hero.end()));
    ASSERT_EQ(LoadStoryFiles("Playlets.gam"), 1);
    ASSERT_NE(CurrentProject, nullptr);
    EXPECT_TRUE(Subtitles.on);
    // Two entries come from the subtitle file and one from the tasks file; both kinds share one
    // table.
    ASSERT_EQ(Subtitles.entries.size(), 3u);
    EXPECT_EQ(Subtitles.Find(600)->Str(), "Hello");
    EXPECT_EQ(Subtitles.Find(7)->Str(), "Find the deer");
    EXPECT_EQ(Subtitles.Find(602), nullptr);
    EXPECT_TRUE(Heroes.SameGroup(12, 13));
}

TEST_F(Events, DebugServicesStayQuietUnlessAsked) {
    EXPECT_NE(MemoryReport().find(" Memory Status: \n Merko gived "), std::string::npos);
    EXPECT_EQ(PlayCdTrack(3, false), "play cddream from 3 to 4 notify");
    // Track 3 plays up to the start of track 4, while track 18 is given no end.
    EXPECT_EQ(PlayCdTrack(18, false), "play cddream from 18 notify");
    SoundOn = 0;
    EXPECT_EQ(PlayCdTrack(3, false), "");
    SoundOn = 1;
    LogMemoryReport();
    EXPECT_FALSE(readFileBytes("memstat").empty());
}

} // namespace
