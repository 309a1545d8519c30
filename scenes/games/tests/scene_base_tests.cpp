// The scene base: script lines, the common handling of the client messages with the warm-up,
// Escape, restarts, the ambient sound set and the multi scene's list.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "fake_server.h"
#include "scenes/games/game_client.h"
#include "scenes/games/game_scene.h"
#include "scenes/games/intro_scenes.h"
#include "sys/profile.h"
#include "sys/time.h"

namespace {

// A scene that records the codes its handler gets.
class ProbeScene : public CGameScene {
public:
    ProbeScene() : CGameScene(999) {}
    void HandleMessage(playlets::GameMessage* m) override { codes.push_back(m->code); }
    std::vector<int32_t> codes;
};

void feed(CGameScene& s, int32_t code) {
    playlets::GameMessage m = clientMessage(code);
    s.dispatch(&m);
}

TEST(SetScript, MillisecondsBecomePulsesAndMissingNamesMinusOne) {
    CSetScript script;
    const char lines[] = "set walk_start, 2000\0set x, 83\0set y ,1000 / one second\0set neg,-100\0noise here\0\0";
    script.parseLines(lines, sizeof lines - 1);
    EXPECT_EQ(script.pulses("walk_start"), 24u);
    EXPECT_EQ(script.pulses("x"), 0u);
    EXPECT_EQ(script.pulses("y"), 12u);
    EXPECT_EQ(script.value("y"), 1000);
    EXPECT_EQ(script.pulses("missing"), uint32_t(-1));
    EXPECT_EQ(script.value("missing"), -1);
    EXPECT_EQ(script.size(), 4u);
}

// A line's word and its arguments are each cut to 255 characters, and what lies beyond is lost.
TEST(SetScript, AnOverlongLineIsCutNotOverrun) {
    struct Case {
        size_t name;
        uint32_t pulses;
    } cases[] = {
        {250, 60}, // ",5000" ends on the 255th character
        {251, 6},  // its last digit is cut: 500 ms
        {400, 0},  // the name itself is cut, and has no value
    };
    for (const Case& c : cases) {
        CSetScript script;
        std::string line = "set " + std::string(c.name, 'n') + ",5000";
        line.push_back('\0');
        line.push_back('\0');
        script.parseLines(line.data(), line.size() - 1);
        EXPECT_EQ(script.size(), 1u) << c.name;
        EXPECT_EQ(script.pulses(std::string(std::min<size_t>(c.name, 255), 'n')), c.pulses) << c.name;
    }
}

TEST(SceneBase, WarmUpReplacesEveryMessageUntilTheThirdPulse) {
    ProbeScene s;
    s.start(17);
    EXPECT_EQ(s.codes, std::vector<int32_t>{SCENE_START});
    s.codes.clear();
    feed(s, MSG_MOUSE_MOVE);
    feed(s, LOOP);
    feed(s, MSG_SPACE);
    feed(s, LOOP);
    feed(s, MSG_SCROLL);
    feed(s, LOOP);
    feed(s, MSG_SPACE);
    const std::vector<int32_t> expected = {MSG_WARMUP, MSG_BEFORE_LOOP, MSG_WARMUP, MSG_WARMUP, MSG_BEFORE_LOOP,
                                           MSG_WARMUP, MSG_WARMUP,      MSG_BEFORE_LOOP, LOOP, MSG_SPACE};
    EXPECT_EQ(s.codes, expected);
    EXPECT_EQ(s.loopCount(), kWarmUpPulses + 1);
}

TEST(SceneBase, EscapeFinishesEvenDuringTheWarmUp) {
    ProbeScene s;
    s.start(17);
    feed(s, MSG_ESC);
    EXPECT_EQ(s.requestedProcess(), 1);
    EXPECT_EQ(s.codes.back(), MSG_WARMUP);
}

TEST(SceneBase, StopAndRestartBeginAfresh) {
    ProbeScene s;
    s.start(17);
    for (int i = 0; i < 5; ++i) feed(s, LOOP);
    s.finish(19);
    s.stop();
    EXPECT_EQ(s.status(), CGameScene::kPassive);
    EXPECT_EQ(s.codes.back(), MSG_SCENE_STOP);
    s.start(17);
    EXPECT_EQ(s.status(), CGameScene::kActive);
    EXPECT_EQ(s.loopCount(), 0);
    EXPECT_EQ(s.requestedProcess(), 0);
    // A passive scene takes no messages.
    s.stop();
    s.codes.clear();
    feed(s, LOOP);
    EXPECT_TRUE(s.codes.empty());
}

// Scripts come from the program folder's "Playlets\ani_moves.ini", read at every start.
class Scripts : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test its own folder: the tests of this fixture may run at the same time.
        root = std::filesystem::temp_directory_path() /
               ("scene_scripts_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "Playlets");
        write("[russia_map]\nset EXIT_TIME, 1000\nplay In_shot.wav, 500\nplay In_jump1.wav, 100\n");
        server.folder_ = root.string() + "/";
        server.sounds = true;
        CGameClient::tickSleepMs = 0;
        client = static_cast<CGameClient*>(createGameClient(&server));
    }
    void TearDown() override {
        client->release();
        CGameClient::tickSleepMs = 20;
        std::filesystem::remove_all(root);
    }
    void write(const std::string& text) {
        std::ofstream(root / "Playlets" / "ani_moves.ini") << text;
        sys::flushProfileCache("");
    }
    FakeServer server;
    CGameClient* client = nullptr;
    std::filesystem::path root;
};

TEST_F(Scripts, AStartReadsTheSectionOfItsProcess) {
    ProbeScene s;
    s.start(17);
    ASSERT_NE(s.setScript(), nullptr);
    EXPECT_EQ(s.setScript()->pulses("EXIT_TIME"), 12u);
    ASSERT_EQ(s.playScript()->size(), 2u);
    EXPECT_EQ(s.playScript()->pulseAt(0), 6);
    write("[russia_map]\nset EXIT_TIME, 2000\n");
    s.stop();
    EXPECT_EQ(s.setScript(), nullptr);
    s.start(17);
    EXPECT_EQ(s.setScript()->pulses("EXIT_TIME"), 24u);
    EXPECT_EQ(s.playScript()->size(), 0u);
    // The mini-games have no section.
    s.stop();
    s.start(4);
    EXPECT_EQ(s.setScript()->size(), 0u);
}

// A section without its scene's timings: the scene runs on (the events never come) instead of
// leaving at its first pulse; Space still skips it.
TEST_F(Scripts, AMissingTimingKeepsTheSceneRunning) {
    write("[russia_map]\nplay In_shot.wav, 500\n");
    CRussiaMap s;
    s.start(17);
    for (int i = 0; i < 200; ++i) feed(s, LOOP);
    EXPECT_EQ(s.requestedProcess(), 0);
    feed(s, MSG_SPACE);
    EXPECT_EQ(s.requestedProcess(), s.nextProcess());
    s.stop();
}

// A fade that starts at the scene's exit time has no pulses to spread over: the scene leaves at
// its time without it.
TEST_F(Scripts, AFadeStartingAtTheExitIsLeftOut) {
    write("[autumn]\nset EXIT_TIME, 1000\nset KILL_TIME, 500\nset START_FADE, 1000\n");
    CAutumn s;
    s.start(18);
    for (int i = 0; i < 20 && s.requestedProcess() == 0; ++i) feed(s, LOOP);
    EXPECT_EQ(s.requestedProcess(), s.nextProcess());
    EXPECT_EQ(s.loopCount(), 12);
    s.stop();
}

// A scene stopped while its sounds play lets its background and script sounds go at once; a
// restart makes them afresh.
TEST_F(Scripts, AStopMidPlayReleasesTheSceneSounds) {
    ProbeScene s;
    for (int round = 0; round < 2; ++round) {
        server.released.clear();
        s.start(17);
        s.startBackgroundSound("In_bkg1.wav");
        for (int i = 0; i < 3; ++i) feed(s, LOOP);
        ASSERT_TRUE(s.hasBackgroundSound());
        s.stop();
        EXPECT_FALSE(s.hasBackgroundSound());
        EXPECT_EQ(s.playScript(), nullptr);
        std::vector<std::string> gone = server.released;
        std::sort(gone.begin(), gone.end());
        EXPECT_EQ(gone, (std::vector<std::string>{"In_bkg1.wav", "In_jump1.wav", "In_shot.wav"})) << round;
    }
}

TEST_F(Scripts, PlayLinesSoundAtTheirPulse) {
    ProbeScene s;
    s.start(17);
    server.played.clear();
    for (int i = 0; i < 7; ++i) feed(s, LOOP);
    EXPECT_EQ(server.played, (std::vector<std::string>{"In_jump1.wav", "In_shot.wav"}));
}

TEST_F(Scripts, AmbientSetPlaysAtTheFirstPulseAndThenWithinItsInterval) {
    CSoundSet set;
    set.enable(); // no sound yet: stays off
    EXPECT_FALSE(set.enabled());
    set.add("fo_1.wav");
    set.setInterval(5, 5);
    set.enable(); // maximum not above minimum: stays off
    EXPECT_FALSE(set.enabled());
    set.setInterval(2, 4);
    set.enable();
    ASSERT_TRUE(set.enabled());
    server.played.clear();
    set.tick();
    EXPECT_EQ(server.played.size(), 1u);
    EXPECT_GE(set.countdown(), 2);
    EXPECT_LT(set.countdown(), 4);
    for (int i = 0; i < 40; ++i) set.tick();
    EXPECT_GE(server.played.size(), 11u);
    EXPECT_LE(server.played.size(), 21u);
    // An interval that closes while the set plays stops it rather than dividing by nothing.
    set.setInterval(3, 3);
    const size_t played = server.played.size();
    for (int i = 0; i < 10; ++i) set.tick();
    EXPECT_EQ(server.played.size(), played);
    set.setInterval(2, 4);
    set.clear();
    EXPECT_FALSE(set.enabled());
    set.tick();
}

TEST(MultiObject, SelectsOnlyListedScenes) {
    const uint16_t list[] = {243, 251, 247, 241, 0};
    CMultiObject m(list);
    EXPECT_EQ(m.length(), 4u);
    EXPECT_EQ(m.current(), 243);
    EXPECT_TRUE(m.select(247));
    EXPECT_EQ(m.current(), 247);
    EXPECT_FALSE(m.select(300));
    EXPECT_EQ(m.current(), 247);
    CMultiObject counted(list, 2);
    EXPECT_EQ(counted.length(), 2u);
}

} // namespace
