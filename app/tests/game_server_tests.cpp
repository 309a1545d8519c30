// The scenes host on the scripted back end with a client that records what reaches it: what a
// scene start takes from the game (input, frame stack, game timer, cursor, ambience) and what
// its end gives back, the bookings by game identifier, and the input that is not forwarded.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/application.h"
#include "app/cursor_manager.h"
#include "app/game_server.h"
#include "app/game_timer.h"
#include "app/mode_manager.h"
#include "app/world_link.h"
#include "sys/time.h"
#include "sys/window.h"
#include "sys/winconst.h"

namespace {

// Collects in call order what the client and the world hooks receive. It belongs to the fixture,
// so every test starts with empty lists and zero counts.
struct Record {
    std::vector<int32_t> activated;
    std::vector<std::pair<uint32_t, intptr_t>> messages;
    int ticks = 0;
    int released = 0;
    std::vector<std::pair<int32_t, int32_t>> booked;
    std::vector<std::pair<int32_t, int32_t>> modeEntries;
    std::vector<std::string> ambience;
    int worldTicks = 0;
};
// The hooks and the client factory are lambdas without captures, so they reach the current record
// through this pointer. It is valid from SetUp until the end of TearDown.
Record* rec = nullptr;

// Stands in for the scene player. The host gets it from clientFactory and gives it up through
// release().
class RecordingClient : public IGameClient {
public:
    void activateGame(int32_t game) override { rec->activated.push_back(game); }
    void release() override {
        ++rec->released;
        // The object frees itself, so it must come from new, as the factory in SetUp does, and
        // nothing may touch it after release().
        delete this;
    }
    bool processWindowMessage(uint32_t message, uintptr_t, intptr_t lParam) override {
        // The message and lParam are kept as they arrive, so a test can check that the host passes
        // them on unchanged. The true answer is what makes dispatch report the input as handled.
        rec->messages.emplace_back(message, lParam);
        return true;
    }
    void processTick() override { ++rec->ticks; }
};

// A game listener that records every input it is offered.
struct GameListener : InputListener {
    // Each handler counts and answers true, so input that slips past a running scene shows up
    // twice: in this count and in the result of dispatch.
    int seen = 0;
    bool onMouseMove(const InputEvent&) override { return ++seen, true; }
    bool onLeftDoubleClick(const InputEvent&) override { return ++seen, true; }
    bool onWheel(const InputEvent&) override { return ++seen, true; }
    bool onKeyDown(const InputEvent&) override { return ++seen, true; }
    bool onSysKeyDown(const InputEvent&) override { return ++seen, true; }
};

class ScenesHost : public ::testing::Test {
protected:
    void SetUp() override {
        rec = &record;
        sys::selectBackend(sys::BackendKind::Scripted);
        sys::script::reset();
        // The world link is shared by the whole program. Without this copy, put back in TearDown,
        // later tests would call hooks that write through a null rec.
        saved = worldLink();
        WorldLink& link = worldLink();
        link.tick = [] { ++rec->worldTicks; };
        link.bookSceneResult = [](int32_t g, int32_t r) { rec->booked.emplace_back(g, r); };
        link.pauseAmbience = [](bool immediately) { rec->ambience.push_back(immediately ? "pause now" : "pause"); };
        link.resumeAmbience = [] { rec->ambience.push_back("resume"); };
        // A lambda that captured the mode could not become a plain function pointer, so each mode
        // gets its own. The unary plus converts both to the same pointer type, which the
        // conditional expression needs.
        for (int mode : {1, 6})
            link.modeEntry[mode] = mode == 1 ? +[](int32_t a) { rec->modeEntries.emplace_back(1, a); }
                                             : +[](int32_t a) { rec->modeEntries.emplace_back(6, a); };
        // Set before the application starts, so that a host made from here on gets the recording
        // client.
        GameServer::clientFactory = [](IGameServer*) -> IGameClient* { return new RecordingClient(); };
        app = std::make_unique<GameApplication>();
        ASSERT_TRUE(app->init("", sys::SW_SHOWNORMAL, "Taigrun.ini"));
        ModeManager::get().setMode(kModeGame);
        // The listener takes the place of the game's own input handling; a scene started later has
        // to keep input away from it.
        app->dispatcher()->push(&listener, false);
    }
    // The order matters: the listener leaves while the dispatcher exists, and the host goes before
    // the application whose frame stack and capture it uses. rec is cleared last because releasing
    // the client still writes to it.
    void TearDown() override {
        app->dispatcher()->pop(&listener);
        GameServer::instance(nullptr, true);
        app->shutdown();
        app.reset();
        GameServer::clientFactory = GameServer::loadClient;
        worldLink() = saved;
        rec = nullptr;
    }
    // Goes straight to the dispatcher, so the result tells whether some listener took the input.
    bool dispatch(uint32_t message, uintptr_t wParam, intptr_t lParam = 0) {
        return app->dispatcher()->dispatch(message, wParam, lParam);
    }

    Record record;
    WorldLink saved;
    GameListener listener;
    std::unique_ptr<GameApplication> app;
};

// Values read before the start are compared again after the end, so the test holds for any initial
// stack size or cursor. A start adds one frame handler and two cursor entries, and the end must
// remove exactly these.
TEST_F(ScenesHost, StartTakesTheGameAndEndGivesItBack) {
    GameServer& server = GameServer::get();
    FrameStack* stack = app->frameStack();
    const size_t handlers = stack->size();
    const int kind = CursorManager::currentKind();
    const size_t depth = CursorManager::stackDepth();

    server.startGame(kGamePhotoSafari);
    EXPECT_EQ(record.activated, std::vector<int32_t>{kGamePhotoSafari});
    EXPECT_TRUE(server.running());
    EXPECT_EQ(stack->size(), handlers + 1);
    EXPECT_NE(app->dispatcher()->capture(), nullptr);
    EXPECT_TRUE(GameTimer::get().isPaused());
    EXPECT_EQ(CursorManager::currentKind(), CursorManager::kWait);
    EXPECT_EQ(CursorManager::stackDepth(), depth + 2);
    EXPECT_EQ(record.ambience, std::vector<std::string>{"pause now"});
    // The frame step now ticks the client and nothing of the game below.
    app->frameStep();
    app->frameStep();
    // Two steps give two client ticks while the world gets none; the single step after the end
    // brings the world to 1.
    EXPECT_EQ(record.ticks, 2);
    EXPECT_EQ(record.worldTicks, 0);

    server.endGame(kGamePhotoSafari, 7);
    EXPECT_FALSE(server.running());
    EXPECT_EQ(stack->size(), handlers);
    EXPECT_EQ(app->dispatcher()->capture(), nullptr);
    EXPECT_FALSE(GameTimer::get().isPaused());
    EXPECT_EQ(CursorManager::currentKind(), kind);
    EXPECT_EQ(CursorManager::stackDepth(), depth);
    // The result 7 handed to endGame must reach the booking unchanged, under the identifier of the
    // game.
    EXPECT_EQ(record.booked, (std::vector<std::pair<int32_t, int32_t>>{{kGamePhotoSafari, 7}}));
    EXPECT_EQ(record.ambience, (std::vector<std::string>{"pause now", "resume"}));
    app->frameStep();
    EXPECT_EQ(record.worldTicks, 1);
}

// A drag in progress when a scene starts must not come back afterwards, so the cursor at the end
// is the arrow and not the move cursor.
TEST_F(ScenesHost, AHeldCaptureIsReleasedWithItsCursor) {
    GameListener dragger;
    CursorManager::setKind(CursorManager::kMove, true);
    app->dispatcher()->setCapture(&dragger);
    const size_t depth = CursorManager::stackDepth();
    GameServer::get().startGame(kGameBoatChase);
    EXPECT_NE(app->dispatcher()->capture(), &dragger);
    // The depth was read with the drag's cursor on the stack: the start takes that one off and
    // adds its own two. A depth of 2 would thus become 3.
    EXPECT_EQ(CursorManager::stackDepth(), depth - 1 + 2);
    GameServer::get().endGame(kGameBoatChase, 1);
    EXPECT_EQ(CursorManager::currentKind(), CursorManager::kArrow);
}

// Fifty steps of 100 ms make five seconds of scene, during which the elapsed game time must not
// change by a single tick.
TEST_F(ScenesHost, NoGameDaysPassWhileASceneRuns) {
    GameTimer& timer = GameTimer::get();
    app->frameStep();
    const int64_t before = timer.elapsed();
    GameServer::get().startGame(kGameTalkFirst);
    for (int i = 0; i < 50; ++i) {
        sys::script::advanceTime(100);
        app->frameStep();
    }
    EXPECT_EQ(timer.elapsed(), before);
    GameServer::get().endGame(kGameTalkFirst, 0);
    // The clock goes on from where it stood, not by the five seconds of the scene.
    sys::script::advanceTime(10);
    // After the end 10 ms pass, well under the limit of 0.1 s, while the five seconds of the scene
    // would break it. The next check makes sure that the clock does not jump back either.
    EXPECT_LT(timer.seconds(timer.elapsed() - before), 0.1f);
    EXPECT_GE(timer.elapsed(), before);
}

TEST_F(ScenesHost, SceneInputGoesToTheClientAndWheelAndDoubleClickToNoOne) {
    GameServer::get().startGame(kGameBoatChase);
    // The position is packed as in a window message, x 300 in the low word and y 40 in the high
    // word.
    EXPECT_TRUE(dispatch(sys::WM_MOUSEMOVE, 0, (40 << 16) | 300));
    EXPECT_TRUE(dispatch(sys::WM_KEYDOWN, sys::VK_LEFT, 0x4B0001));
    EXPECT_FALSE(dispatch(sys::WM_MOUSEWHEEL, uintptr_t(120) << 16, (40 << 16) | 300));
    EXPECT_FALSE(dispatch(sys::WM_LBUTTONDBLCLK, 1, (40 << 16) | 300));
    EXPECT_FALSE(dispatch(sys::WM_SYSKEYDOWN, sys::VK_F10, 0));
    // The three refused inputs must not fall through to the listener below the scene: false means
    // that nobody received them.
    EXPECT_EQ(listener.seen, 0);
    // An assertion that stops the test, because the next lines index both entries.
    ASSERT_EQ(record.messages.size(), 2u);
    EXPECT_EQ(record.messages[0], std::make_pair(uint32_t(sys::WM_MOUSEMOVE), intptr_t((40 << 16) | 300)));
    EXPECT_EQ(record.messages[1], std::make_pair(uint32_t(sys::WM_KEYDOWN), intptr_t(0x4B0001)));
    GameServer::get().endGame(kGameBoatChase, 1);
    // The same wheel message is taken again once the scene has ended, which shows that the earlier
    // refusal came from the scene and not from the listener.
    EXPECT_TRUE(dispatch(sys::WM_MOUSEWHEEL, uintptr_t(120) << 16, 0));
    EXPECT_EQ(listener.seen, 1);
}

// These scenes lead to a mode instead of a booked result: the intro to mode 1 with argument 0, the
// three outros to mode 6 with 9, 10 and 11, which tell the endings apart.
TEST_F(ScenesHost, IntroAndOutrosEndOnTheirModesWithoutBooking) {
    const struct {
        int32_t game, mode, argument;
    } cases[] = {{kGameIntro, 1, 0}, {kGameOutroWin, 6, 9}, {kGameOutroLeopards, 6, 10}, {kGameOutroTime, 6, 11}};
    for (const auto& c : cases) {
        // Cleared in each round, so the comparison expects one entry and also catches a mode that
        // is entered twice.
        record.modeEntries.clear();
        GameServer::get().startGame(c.game);
        GameServer::get().endGame(c.game, 0);
        EXPECT_EQ(record.modeEntries, (std::vector<std::pair<int32_t, int32_t>>{{c.mode, c.argument}})) << c.game;
        EXPECT_EQ(ModeManager::get().mode(), c.mode) << c.game;
    }
    EXPECT_TRUE(record.booked.empty());
}

// The second start reaches the client but takes nothing more from the game: one handler and two
// cursors, not two and four. That is why a single end, given the identifier of the second game,
// restores everything.
TEST_F(ScenesHost, AGameStartedWhileOneRunsIsHandedOnOnly) {
    const size_t handlers = app->frameStack()->size();
    const size_t depth = CursorManager::stackDepth();
    GameServer::get().startGame(kGameIntro);
    GameServer::get().startGame(kGameOutroWin);
    EXPECT_EQ(record.activated, (std::vector<int32_t>{kGameIntro, kGameOutroWin}));
    EXPECT_EQ(app->frameStack()->size(), handlers + 1);
    EXPECT_EQ(CursorManager::stackDepth(), depth + 2);
    GameServer::get().endGame(kGameOutroWin, 0);
    EXPECT_EQ(app->frameStack()->size(), handlers);
    EXPECT_EQ(CursorManager::stackDepth(), depth);
    EXPECT_FALSE(GameTimer::get().isPaused());
}

// An end that gave things back without a start would take a handler or cursor belonging to the
// game, or book a result nobody played for.
TEST_F(ScenesHost, AnEndWithoutARunningGameChangesNothing) {
    GameServer& server = GameServer::get();
    const size_t handlers = app->frameStack()->size();
    const int kind = CursorManager::currentKind();
    server.endGame(0, 0);
    EXPECT_EQ(app->frameStack()->size(), handlers);
    EXPECT_EQ(CursorManager::currentKind(), kind);
    EXPECT_FALSE(GameTimer::get().isPaused());
    EXPECT_TRUE(record.booked.empty());
}

TEST_F(ScenesHost, WithoutAClientAStartTakesNothingAndEndsUnplayed) {
    // Replaced before create(), so the host made on the next line gets no client. TearDown puts
    // the real loader back.
    GameServer::clientFactory = [](IGameServer*) -> IGameClient* { return nullptr; };
    GameServer* server = GameServer::create();
    const size_t handlers = app->frameStack()->size();
    server->startGame(kGameOfficeLeopards);
    EXPECT_FALSE(server->running());
    EXPECT_EQ(app->frameStack()->size(), handlers);
    EXPECT_EQ(app->dispatcher()->capture(), nullptr);
    EXPECT_FALSE(GameTimer::get().isPaused());
    EXPECT_TRUE(record.ambience.empty());
    // The start itself books -1 for the game, so whoever waits for a result gets one although no
    // scene ran and endGame was not called.
    EXPECT_EQ(record.booked, (std::vector<std::pair<int32_t, int32_t>>{{kGameOfficeLeopards, -1}}));
}

// Here the count is taken with the scene running, so removing the host must lower it by one.
// TearDown asks for the same removal again, which therefore has to work without a host.
TEST_F(ScenesHost, ShutDownDuringASceneLeavesNothingPointingAtTheHost) {
    GameServer::get().startGame(kGameIntro);
    const size_t handlers = app->frameStack()->size();
    GameServer::instance(nullptr, true);
    EXPECT_EQ(record.released, 1);
    EXPECT_EQ(app->frameStack()->size(), handlers - 1);
    EXPECT_EQ(app->dispatcher()->capture(), nullptr);
    app->frameStep(); // would tick a freed host
}

TEST_F(ScenesHost, LendsTheProgramFolderWithABackslash) {
    const std::string folder = GameServer::get().getProgramFolder();
    // Stops the test on an empty folder, since back() on an empty string is undefined.
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '\\');
    EXPECT_EQ(GameServer::get().getEmployee(0), nullptr);
    EXPECT_EQ(GameServer::get().createSound("none.wav", 0), nullptr);
}

} // namespace
