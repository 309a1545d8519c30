// The intro and the outros run on the built game folder's scenes, frame by frame on the scripted
// back end: each chain visits its scenes in order, draws them, and ends with its game's end. With
// TAIGRUN_SCENE_SHOTS set to a folder, frames of every scene are written there as PNG files.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/tests/png_io.h"
#include "fake_server.h"
#include "scenes/games/game_client.h"
#include "scenes/games/game_scene.h"
#include "scenes/games/intro_scenes.h"
#include "scenes/games/processor.h"
#include "sys/time.h"

namespace {

struct ChainRun {
    std::vector<int32_t> processes; // in the order they became active
    std::map<int32_t, int> frames;   // pulses seen by each process
    int ticks = 0;
    bool drew = false;
    int longestDark = 0; // the longest run of pulses with a screen all but black
};

// Whether nearly the whole screen is black or near it (a sample every 16 pixels).
bool screenDark(const uint16_t* px, int w, int h) {
    int dark = 0, all = 0;
    for (int y = 0; y < h; y += 16)
        for (int x = 0; x < w; x += 16, ++all) {
            const uint16_t c = px[size_t(y) * size_t(w) + size_t(x)];
            dark += ((c >> 11) & 31) < 3 && ((c >> 5) & 63) < 6 && (c & 31) < 3;
        }
    return dark * 100 >= all * 97;
}

// Ticks the client until its game ends (or the limit), recording the processes.
ChainRun runChain(FakeServer& server, CGameClient* client, int32_t game, int limitTicks = 20000) {
    ChainRun run;
    client->activateGame(game);
    const char* shots = std::getenv("TAIGRUN_SCENE_SHOTS");
    std::map<int32_t, int> shotCount;
    int32_t last = -1;
    int lastLoop = -1, darkRun = 0;
    while (server.ended.empty() && run.ticks < limitTicks) {
        client->processTick();
        ++run.ticks;
        CGameScene* s = client->processor()->activeScene();
        const int32_t p = s ? s->process() : 0;
        if (p && p != last) run.processes.push_back(p);
        last = p;
        if (!s) continue;
        const int loops = s->loopCount();
        run.frames[p] = loops;
        int w = 0, h = 0;
        const uint16_t* px = ogSurfacePixels(server.getScreenSurface(), &w, &h);
        if (px && px[size_t(384) * size_t(w) + 512] != 0) run.drew = true;
        if (px && loops != lastLoop) {
            lastLoop = loops;
            darkRun = screenDark(px, w, h) ? darkRun + 1 : 0;
            run.longestDark = std::max(run.longestDark, darkRun);
        }
        if (shots && px && loops > 0 && loops % 18 == 0 && shotCount[p] < loops / 18) {
            shotCount[p] = loops / 18;
            char name[64];
            std::snprintf(name, sizeof name, "/g%02d_p%02d_%03d.png", game, p, loops);
            pngio::write(std::string(shots) + name, pngio::from565(px, w, 0, 0, w, h));
        }
    }
    return run;
}

// A digest of the screen (FNV-1a over its pixels), to compare a frame with one recorded earlier.
uint64_t screenDigest(const uint16_t* px, int w, int h) {
    uint64_t d = 1469598103934665603ull;
    for (size_t i = 0; i < size_t(w) * size_t(h); ++i) d = (d ^ px[i]) * 1099511628211ull;
    return d;
}

// Every scene of a chain, frame by frame from a fixed random seed: "game process pulse digest"
// lines at every fifth pulse of each scene.
std::string chainFrames(FakeServer& server, CGameClient* client, int32_t game) {
    sys::srand(20);
    client->activateGame(game);
    std::ostringstream out;
    int32_t last = -1;
    int lastLoop = -1;
    for (int ticks = 0; server.ended.empty() && ticks < 20000; ++ticks) {
        client->processTick();
        CGameScene* s = client->processor()->activeScene();
        if (!s) continue;
        const int loops = s->loopCount();
        if (s->process() == last && loops == lastLoop) continue;
        last = s->process();
        lastLoop = loops;
        if (loops % 5 != 1) continue;
        int w = 0, h = 0;
        const uint16_t* px = ogSurfacePixels(server.getScreenSurface(), &w, &h);
        if (px) out << game << ' ' << last << ' ' << loops << ' ' << std::hex << screenDigest(px, w, h) << std::dec << '\n';
    }
    return out.str();
}

class IntroChain : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::string(TAIGRUN_GAME_DIR) + "/Playlets/Playlets.gam"))
            GTEST_SKIP() << "the game folder has no scenes";
        CGameClient::tickSleepMs = 20;
        client = static_cast<CGameClient*>(createGameClient(&server));
    }
    void TearDown() override {
        if (client) client->release();
    }
    FakeServer server;
    CGameClient* client = nullptr;
};

TEST_F(IntroChain, IntroVisitsEverySeasonAndEndsOnItsLastScene) {
    const ChainRun run = runChain(server, client, kGameIntro);
    const std::vector<int32_t> expected = {17, 19, 27, 20, 24, 21, 25, 26, 18, 22, 29, 23, 28};
    EXPECT_EQ(run.processes, expected);
    EXPECT_LE(run.longestDark, 12);
    ASSERT_EQ(server.ended.size(), 1u);
    EXPECT_EQ(server.ended[0], std::make_pair(int32_t(kGameIntro), 0));
    EXPECT_TRUE(run.drew);
    // Every scene ran to its exit time, not skipped through at its first pulse.
    for (int32_t p : expected) EXPECT_GT(run.frames.at(p), 20) << "process " << p;
    EXPECT_FALSE(client->processor()->isActive());
}

TEST_F(IntroChain, EachOutroRunsItsSceneAndEnds) {
    const struct {
        int32_t game, process;
    } cases[] = {{kGameOutroWin, 30}, {kGameOutroLeopards, 31}, {kGameOutroTime, 32}};
    for (const auto& c : cases) {
        server.ended.clear();
        const ChainRun run = runChain(server, client, c.game);
        EXPECT_EQ(run.processes, std::vector<int32_t>{c.process}) << c.game;
        ASSERT_EQ(server.ended.size(), 1u) << c.game;
        EXPECT_EQ(server.ended[0].first, c.game);
        EXPECT_GT(run.frames.at(c.process), 100) << c.game;
        // No more than a second (twelve pulses) of a black screen.
        EXPECT_LE(run.longestDark, 12) << c.game;
    }
}

// A started scene is on the screen at once, before its first pulse: the frame between the
// loading picture and the intro's first pulse shows the intro, not a black screen.
TEST_F(IntroChain, AStartedSceneIsDrawnBeforeItsFirstPulse) {
    int w = 0, h = 0;
    const uint16_t* px = ogSurfacePixels(server.getScreenSurface(), &w, &h);
    ASSERT_NE(px, nullptr);
    ASSERT_EQ(px[size_t(384) * size_t(w) + 512], 0) << "the screen starts black";
    client->activateGame(kGameIntro);
    EXPECT_EQ(client->processor()->activeScene()->loopCount(), 0);
    EXPECT_NE(px[size_t(384) * size_t(w) + 512], 0);
}

TEST_F(IntroChain, SpaceSkipsAScene) {
    client->activateGame(kGameIntro);
    // Past the warm-up, then Space: the Russia map gives way to the Hasan map.
    for (int i = 0; i < 40; ++i) client->processTick();
    ASSERT_EQ(client->processor()->activeScene()->process(), 17);
    client->processWindowMessage(0x101, 32, 0);
    EXPECT_EQ(client->processor()->activeScene()->process(), 19);
    // Escape leaves the whole intro.
    for (int i = 0; i < 40; ++i) client->processTick();
    client->processWindowMessage(0x101, 27, 0);
    ASSERT_EQ(server.ended.size(), 1u);
    EXPECT_EQ(server.ended[0].first, kGameIntro);
}

TEST_F(IntroChain, TheFirstSchemeSkipsTheZoomAndStepsItsMarkersAtOnce) {
    client->activateGame(kGameIntro);
    // Space is taken once a scene is past its warm-up.
    auto space = [&] {
        while (client->processor()->activeScene()->loopCount() < 3) client->processTick();
        client->processWindowMessage(0x101, 32, 0);
    };
    for (int32_t expect : {17, 19, 27}) {
        ASSERT_EQ(client->processor()->activeScene()->process(), expect);
        space();
    }
    auto* scheme = dynamic_cast<CScheme*>(client->processor()->activeScene());
    ASSERT_NE(scheme, nullptr);
    EXPECT_EQ(scheme->entry(), 1);
    // Before any pulse: the leopard's marker alone.
    EXPECT_EQ(scheme->nodeCode(0), 16);
    EXPECT_EQ(scheme->nodeCode(5), 14);
    // Past the warm-up and two steps of six pulses, every other node shows its prey marker.
    while (scheme->loopCount() < 3 + 13) client->processTick();
    for (int node = 1; node < CScheme::kNodes; ++node) EXPECT_EQ(scheme->nodeCode(node), 15) << node;
    // Space in the last winter ends the intro.
    while (client->processor()->activeScene()->process() != 28) space();
    space();
    ASSERT_EQ(server.ended.size(), 1u);
    EXPECT_EQ(server.ended[0].first, kGameIntro);
}

TEST_F(IntroChain, TheOutroByTimeBringsTheMascot) {
    client->activateGame(kGameOutroTime);
    auto* summer = dynamic_cast<CSummer*>(client->processor()->activeScene());
    ASSERT_NE(summer, nullptr);
    ASSERT_TRUE(summer->outroByTime());
    ASSERT_NE(summer->walker().actor(), nullptr);
    EXPECT_FALSE(summer->walker().actor()->Visible());
    while (summer->loopCount() < 40 && server.ended.empty()) client->processTick();
    EXPECT_TRUE(summer->walker().actor()->Visible());
    EXPECT_EQ(summer->walker().actor()->x, CMascotWalker::kHomeX + playlets::ViewportRect.left);
}

// The seasons and the outros draw the frames that were recorded from them (TAIGRUN_UPDATE_REFERENCE=1
// records them anew after a deliberate change of what they show).
TEST_F(IntroChain, EveryChainDrawsItsRecordedFrames) {
    std::string frames;
    for (int32_t game : {kGameIntro, kGameOutroWin, kGameOutroLeopards, kGameOutroTime}) {
        server.ended.clear();
        frames += chainFrames(server, client, game);
    }
    const std::string reference = std::string(TAIGRUN_SOURCE_DIR) + "/scenes/games/tests/reference/intro_frames.txt";
    if (const char* update = std::getenv("TAIGRUN_UPDATE_REFERENCE"); update && std::string(update) == "1") {
        std::filesystem::create_directories(std::filesystem::path(reference).parent_path());
        std::ofstream(reference) << frames;
    }
    std::ifstream in(reference);
    ASSERT_TRUE(in) << "no reference " << reference;
    std::stringstream recorded;
    recorded << in.rdbuf();
    EXPECT_EQ(frames, recorded.str());
}

// The frame closes in over its steps: no steps, or fewer, is one step, never a division by none.
TEST(ZoomFrame, ConvergesInItsStepsAndInOneWithoutAny) {
    for (const int32_t steps : {4, 1, 0, -5}) {
        CZoomFrame z;
        z.setup(100, 100, 300, 200, steps, 0xFFFFFF);
        EXPECT_TRUE(z.active()) << steps;
        int pulses = 0;
        while (!z.done() && pulses < 10) {
            z.step();
            ++pulses;
        }
        EXPECT_EQ(pulses, std::max(steps, 1)) << steps;
    }
    CZoomFrame unset; // never set up: a step draws nothing
    unset.step();
    EXPECT_FALSE(unset.active());
    EXPECT_FALSE(unset.done());
}

} // namespace
