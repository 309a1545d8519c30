// The client's translation of window messages, the scene manager's mapping of games to
// processes and scenes, and the global part's sounds, cursor, screen grab and BMP writer.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "fake_server.h"
#include "playlets/engine.h"
#include "playlets/event_hook.h"
#include "playlets/game_project.h"
#include "playlets/scene.h"
#include "scenes/games/debug_set.h"
#include "scenes/games/game_client.h"
#include "scenes/games/game_scene.h"
#include "scenes/games/gsys_base.h"
#include "scenes/games/intro_scenes.h"
#include "scenes/games/processor.h"
#include "scenes/games/pulser.h"
#include "sys/cursor.h"
#include "sys/time.h"

namespace {

class Client : public ::testing::Test {
protected:
    void SetUp() override {
        // The tick's sleep is switched off so that the tests do not wait in real time; TearDown
        // sets it to 20 again.
        CGameClient::tickSleepMs = 0;
        server.sounds = true;
        client = static_cast<CGameClient*>(createGameClient(&server));
    }
    void TearDown() override {
        // The client is released while the server it was given still exists, since the fixture's
        // members are destroyed after TearDown.
        client->release();
        CGameClient::tickSleepMs = 20;
    }
    FakeServer server;
    CGameClient* client = nullptr;
};

// With no scene active every message the client posts ends the game at once, so the table
// reads what was posted from the server's record.
TEST_F(Client, TranslatesKeysOnReleaseAndThePointer) {
    // The codes are the Windows ones: 0x100 and 0x101 for a key pressed and released, 0x102 for a
    // character, 0x200 to 0x202 for moves and the left button. result is the return value and
    // posts tells whether the game gets a message: Escape is accepted when pressed but posts when
    // released, while the left and right arrows post both times.
    const struct {
        uint32_t message;
        uintptr_t key;
        bool result, posts;
    } cases[] = {
        {0x100, 37, true, true},  {0x100, 39, true, true},  {0x100, 65, true, false}, {0x100, 27, true, false},
        {0x101, 27, true, true},  {0x101, 32, true, true},  {0x101, 37, true, true},  {0x101, 38, true, true},
        {0x101, 39, true, true},  {0x101, 40, true, true},  {0x101, 65, false, false}, {0x200, 0, true, true},
        {0x201, 0, true, true},   {0x202, 0, true, true},   {0x204, 0, false, false}, {0x20A, 0, false, false},
        {0x102, 'a', false, false},
    };
    for (const auto& c : cases) {
        // Emptied for each row, so the size below counts what this one message caused.
        server.ended.clear();
        EXPECT_EQ(client->processWindowMessage(c.message, c.key, (20 << 16) | 10), c.result) << c.message << "/" << c.key;
        EXPECT_EQ(server.ended.size(), c.posts ? 1u : 0u) << c.message << "/" << c.key;
    }
}

// F10 ends the game where its own end leads, as a game left unplayed.
TEST_F(Client, F10EndsTheRunningGameUnplayed) {
    for (int32_t game : {int32_t(kGameIntro), int32_t(kGameOfficeFinance)}) {
        // Each game starts with an empty record, so a single entry proves that the end was
        // announced once and not twice.
        server.ended.clear();
        client->activateGame(game);
        ASSERT_TRUE(client->processor()->isActive()) << game;
        EXPECT_TRUE(client->processWindowMessage(0x101, 121, 0));
        EXPECT_FALSE(client->processor()->isActive());
        EXPECT_EQ(client->processor()->activeGame(), 0u);
        EXPECT_FALSE(client->playTimer()->isRunning());
        ASSERT_EQ(server.ended.size(), 1u);
        // The expected result comes from notPlayedResult, because an unplayed game does not give
        // the same number everywhere; the next test sees -1 for an office game and 0 for the
        // intro.
        EXPECT_EQ(server.ended[0], std::make_pair(game, notPlayedResult(game)));
    }
}

// A shown error with stop-on-error set, and a fatal error of the engine, end the running game
// unplayed after the message; the process goes on and the next game plays.
TEST_F(Client, AStoppingErrorEndsTheGameUnplayed) {
    // Static, so the lambda can use it without a capture and the hook still has a live list to
    // write to after this test.
    static std::vector<std::string> boxes;
    boxes.clear();
    DebugSet->showBox = [](const std::string& caption, const std::string&) { boxes.push_back(caption); };
    DebugSet->setType(4);
    DebugSet->setStopOnError(true);
    client->activateGame(kGameOfficeLeopards);
    ASSERT_TRUE(client->processor()->isActive());
    dbgError(kStreamScene, "broken");
    // The pointer move gives the client a message to handle; the game is expected to be over once
    // it returns.
    EXPECT_TRUE(client->processWindowMessage(0x200, 0, (20 << 16) | 10));
    EXPECT_FALSE(client->processor()->isActive());
    ASSERT_EQ(server.ended.size(), 1u);
    EXPECT_EQ(server.ended[0], std::make_pair(int32_t(kGameOfficeLeopards), -1));
    EXPECT_FALSE(boxes.empty());

    // Switched off, an error is only shown.
    DebugSet->setStopOnError(false);
    // The same error with the switch off must leave the intro running, so server.ended still holds
    // the one entry from before.
    client->activateGame(kGameIntro);
    dbgError(kStreamScene, "broken");
    client->processWindowMessage(0x200, 0, 0);
    EXPECT_TRUE(client->processor()->isActive());

    // The switch is still off here, which shows that a fatal error ends the game regardless of it.
    // The call itself returns, and the end comes with the next message.
    playlets::FatalError("no way on");
    client->processWindowMessage(0x200, 0, 0);
    EXPECT_FALSE(client->processor()->isActive());
    ASSERT_EQ(server.ended.size(), 2u);
    EXPECT_EQ(server.ended[1], std::make_pair(int32_t(kGameIntro), 0));
    DebugSet->setType(2);
}

// The client finds its data under the program folder it is lent and leaves the process's working
// folder alone.
TEST(ClientFolder, DataComeFromTheProgramFolderAndTheWorkingFolderStays) {
    // The fixture is not used, because the working folder has to be changed before the client is
    // created.
    CGameClient::tickSleepMs = 0;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    // Read back rather than taken from temp_directory_path, since the system may report the same
    // folder under another spelling, for instance behind a symbolic link.
    const std::filesystem::path here = std::filesystem::current_path();
    FakeServer server;
    auto* client = static_cast<CGameClient*>(createGameClient(&server));
    EXPECT_EQ(std::filesystem::current_path(), here);
    client->activateGame(kGameIntro);
    EXPECT_TRUE(client->processor()->isActive());
    // An empty record means that the intro did not end itself on starting from a foreign working
    // folder.
    EXPECT_TRUE(server.ended.empty());
    client->release();
    EXPECT_EQ(std::filesystem::current_path(), here);
    std::filesystem::current_path(before);
    CGameClient::tickSleepMs = 20;
}

TEST_F(Client, PointerMovesReachTheSceneWithTheirPosition) {
    client->activateGame(kGameIntro);
    // The position is packed with y in the high 16 bits and x in the low ones. Two different
    // numbers are used so that swapped coordinates would fail.
    client->processWindowMessage(0x200, 0, (300 << 16) | 700);
    CGameScene* s = client->processor()->activeScene();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->pointerX(), 700);
    EXPECT_EQ(s->pointerY(), 300);
}

TEST_F(Client, GamesMapToTheirProcessesAndScenes) {
    CProcessor* p = client->processor();
    // Several games share a scene: 1 and 2 both use the office, and 5 to 7 the talks. The process
    // number tells them apart, so both are compared.
    const struct {
        uint32_t game;
        int32_t process;
        int order;
    } cases[] = {
        {8, 17, kOrderRussiaMap}, {9, 30, kOrderOutroWin}, {10, 31, kOrderOutroLose}, {11, 32, kOrderSummer},
        {1, 2, kOrderOffice},     {2, 3, kOrderOffice},    {3, 4, kOrderFoto},         {4, 9, kOrderSea},
        {5, 10, kOrderTalks},     {6, 11, kOrderTalks},    {7, 12, kOrderTalks},
    };
    for (const auto& c : cases) {
        client->activateGame(int32_t(c.game));
        EXPECT_EQ(p->activeGame(), c.game);
        ASSERT_EQ(p->activeScene(), p->sceneAt(c.order)) << c.game;
        EXPECT_EQ(p->activeScene()->process(), c.process) << c.game;
        p->endCurrentGame();
    }
    // The outro by time is the summer scene, not the lost outro.
    client->activateGame(kGameOutroTime);
    EXPECT_NE(dynamic_cast<CSummer*>(p->activeScene()), nullptr);
    p->endCurrentGame();
    // The numbers on either side of the table's 1 to 11 start no scene, yet activeGame still
    // reports the number that was asked for.
    for (uint32_t game : {0u, 12u}) {
        client->activateGame(int32_t(game));
        EXPECT_FALSE(p->isActive()) << game;
        EXPECT_EQ(p->activeGame(), game);
    }
}

TEST_F(Client, AGameStartedTwiceReplacesTheFirst) {
    client->activateGame(kGameOutroWin);
    CGameScene* first = client->processor()->activeScene();
    // The first game is not ended beforehand; starting the second has to turn its scene passive.
    client->activateGame(kGameOutroLeopards);
    EXPECT_EQ(first->status(), CGameScene::kPassive);
    EXPECT_EQ(client->processor()->activeGame(), uint32_t(kGameOutroLeopards));
}

TEST_F(Client, AnEndedGameLetsItsScenesGoAndPlaysAsBeforeWhenStartedAgain) {
    if (!playlets::CurrentProject) GTEST_SKIP() << "the game folder has no scenes";
    // Counts the project entries that currently hold a loaded scene.
    auto loaded = [] {
        int n = 0;
        for (const auto& e : playlets::CurrentProject->entries) n += e->scene != nullptr;
        return n;
    };
    // Plays a game for 40 loop messages, ends it and returns the last screen. The checks inside
    // are EXPECT ones, because ASSERT needs a function that returns nothing.
    auto play = [&](int32_t game) {
        // The same seed for each run, so that random choices cannot make the two screens differ.
        sys::srand(4);
        client->activateGame(game);
        for (int i = 0; i < 40; ++i) {
            playlets::GameMessage loop = clientMessage(LOOP);
            client->processor()->processMessage(&loop);
        }
        int w = 0, h = 0;
        const uint16_t* px = ogSurfacePixels(server.getScreenSurface(), &w, &h);
        // Copied before the game ends, because the next run draws on the same server surface.
        std::vector<uint16_t> shown(px, px + size_t(w) * size_t(h));
        EXPECT_GT(loaded(), 0) << game;
        client->processWindowMessage(0x101, 27, 0); // Escape ends it
        EXPECT_FALSE(client->processor()->isActive()) << game;
        EXPECT_EQ(loaded(), 0) << game;
        EXPECT_EQ(playlets::CurrentScene, nullptr);
        return shown;
    };
    for (int32_t game : {kGameOfficeLeopards, kGameOfficeFinance, kGameTalkFirst, kGameIntro}) {
        const std::vector<uint16_t> first = play(game);
        // The second run must match the first pixel for pixel, so state left over from an earlier
        // play shows up as a difference.
        EXPECT_EQ(play(game), first) << game;
    }
    // A game broken off with F10 lets them go too.
    client->activateGame(kGamePhotoSafari);
    // Makes sure that scenes were loaded, without which the zero after F10 would prove nothing.
    EXPECT_GT(loaded(), 0);
    client->processWindowMessage(0x101, 121, 0);
    EXPECT_EQ(loaded(), 0);
}

TEST_F(Client, EngineEventsPlayTheGlobalSoundOfTheirCode) {
    // A null sound marks codes that must stay silent. SendEngineEvent is expected to return 1 for
    // them as well, so the return value does not tell whether a sound was played.
    const struct {
        int32_t code;
        const char* sound;
    } cases[] = {{557, "In_step2.wav"}, {558, "In_step1.wav"}, {560, "In_jump2.wav"}, {590, "In_leos3.wav"},
                 {594, "In_leos2.wav"}, {561, nullptr},        {589, nullptr},        {1011, nullptr}};
    for (const auto& c : cases) {
        server.played.clear();
        auto m = std::make_unique<playlets::GameMessage>(0, c.code, 0, 0, 0, 0);
        EXPECT_EQ(playlets::SendEngineEvent(std::move(m)), 1);
        if (c.sound) {
            EXPECT_EQ(server.played, std::vector<std::string>{c.sound}) << c.code;
        } else {
            EXPECT_TRUE(server.played.empty()) << c.code;
        }
    }
    client->gsys()->setEventSounds(false);
    server.played.clear();
    // Code 557 played a sound in the table above, so silence here comes from the switch.
    auto m = std::make_unique<playlets::GameMessage>(0, 557, 0, 0, 0, 0);
    playlets::SendEngineEvent(std::move(m));
    EXPECT_TRUE(server.played.empty());
}

TEST_F(Client, HidingTheCursorTwiceNeedsOneShow) {
    // showCursor returns the new display count, so raising it and taking 1 off reads the old one;
    // the next line lowers it again. From 0 the call returns 1, giving 0.
    const int shown = sys::showCursor(true) - 1;
    sys::showCursor(false);
    CGsysBase* g = client->gsys();
    g->hideCursor();
    g->hideCursor();
    // Two hides lower the count by one in total; otherwise the single showCursor below could not
    // bring it back.
    EXPECT_EQ(sys::showCursor(true) - 1, shown - 1);
    sys::showCursor(false);
    g->showCursor();
    EXPECT_EQ(sys::showCursor(true) - 1, shown);
    sys::showCursor(false);
}

TEST(ScreenGrab, RowsBottomUpAndBlackBelowTheScreen) {
    FakeServer server;
    OgSurface* s = server.getScreenSurface();
    // Fill corners are inclusive, so this covers the whole screen of 1024 by 768.
    ogFillRect(s, 0x000000, 0, 0, 1023, 767);
    ogFillRect(s, 0xFF0000, 0, 766, 1023, 767); // the two bottom rows red
    ogFillRect(s, 0x0000FF, 0, 760, 1023, 760);
    // 5 rows from 763: rounded up to 8, the first stored rows come from below the bottom edge.
    OgPicture* block = CGsysBase::grabScreen(s, 10, 763, 16, 768);
    ASSERT_NE(block, nullptr);
    OgPictureHeader d;
    ASSERT_TRUE(ogGetDesc(block, &d));
    // The right and lower bounds are exclusive: 16 - 10 = 6 columns and 768 - 763 = 5 rows.
    EXPECT_EQ(d.width, 6);
    EXPECT_EQ(d.height, 5);
    EXPECT_EQ(d.type, OG_TYPE_565);
    // The data size uses both sides rounded up to 8, at two bytes a pixel: 128 bytes. The rows
    // themselves are still 6 pixels apart, as the indices below show.
    EXPECT_EQ(d.dataSize, 8 * 8 * 2);
    const auto* px = reinterpret_cast<const uint16_t*>(d.pixels);
    const uint16_t red = ogRgbTo565(0xFF0000), blue = ogRgbTo565(0x0000FF);
    // Stored row r is screen row 763 + 7 - r: rows 770, 769 and 768 are past the edge.
    for (int r = 0; r < 3; ++r) EXPECT_EQ(px[r * 6], 0) << r;
    // Stored rows 3 and 4 are screen rows 767 and 766, the red ones; row 5 is screen row 765,
    // which is black.
    EXPECT_EQ(px[3 * 6], red);
    EXPECT_EQ(px[4 * 6], red);
    EXPECT_EQ(px[5 * 6], 0);
    ogFree(block);
    // Four rows need no rounding, so stored row 0 is screen row 757 + 3 = 760, the blue line.
    OgPicture* tall = CGsysBase::grabScreen(s, 0, 757, 4, 761);
    ASSERT_NE(tall, nullptr);
    ASSERT_TRUE(ogGetDesc(tall, &d));
    EXPECT_EQ(reinterpret_cast<const uint16_t*>(d.pixels)[0], blue);
    ogFree(tall);
    // Equal left and right edges leave no width, and the result is null instead of an empty
    // picture.
    EXPECT_EQ(CGsysBase::grabScreen(s, 5, 5, 5, 9), nullptr);
}

TEST(Bmp32, WritesTheHeadersAndEachPixelAsFourBytes) {
    FakeServer server;
    OgSurface* s = server.getScreenSurface();
    // Red 0xF8 and green 0xFC fit into 5 and 6 bits without loss, so the bytes read back can be
    // compared exactly.
    ogFillRect(s, 0xF8FC00, 0, 0, 1023, 767);
    OgPicture* block = CGsysBase::grabScreen(s, 0, 0, 3, 2);
    const std::string path =
        (std::filesystem::temp_directory_path() / ("scene_test_" + std::to_string(::getpid()) + ".bmp")).string();
    // A link planted at the temporary name is removed, not written through.
    const std::string victim = path + ".victim";
    std::ofstream(victim) << "precious";
    // Clears what an earlier run may have left, since create_symlink throws when the name is
    // taken.
    std::filesystem::remove(path + ".tmp");
    std::filesystem::create_symlink(victim, path + ".tmp");
    ASSERT_TRUE(CGsysBase::writeBmp32(path.c_str(), block));
    {
        std::ifstream v(victim);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(v), {}), "precious");
    }
    std::filesystem::remove(victim);
    std::ifstream f(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(f), {}};
    // 54 bytes of headers, 14 for the file and 40 for the picture, then 3 by 2 pixels of four
    // bytes. Rows of four-byte pixels need no padding.
    ASSERT_EQ(bytes.size(), 54u + 3 * 2 * 4);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    // The file length is 78 and fits into the low byte; the fields checked below are small enough
    // for their low byte too.
    EXPECT_EQ(bytes[2] | bytes[3] << 8, 54 + 24);
    EXPECT_EQ(bytes[10], 54);
    EXPECT_EQ(bytes[14], 40);
    EXPECT_EQ(bytes[18], 3);
    EXPECT_EQ(bytes[22], 2);
    EXPECT_EQ(bytes[28], 32);
    // 0xF8FC00 is 5-6-5 0xFFE0: blue (p << 3) low byte 0, green (p >> 3) & 0xFC, red (p >> 8) & 0xF8.
    EXPECT_EQ(bytes[54], 0x00);
    EXPECT_EQ(bytes[55], 0xFC);
    EXPECT_EQ(bytes[56], 0xF8);
    EXPECT_EQ(bytes[57], 0);
    ogFree(block);
    // Any other packing is not written.
    uint8_t* other = ogAlloc(16 + OG_HEADER_BYTES);
    OgPictureHeader h;
    h.width = 4;
    h.height = 4;
    h.type = OG_TYPE_CMP;
    h.dataSize = 16;
    ogPutDesc(other, &h);
    // The file from the first write has to go, or the check that none exists would find it.
    std::filesystem::remove(path);
    EXPECT_FALSE(CGsysBase::writeBmp32(path.c_str(), other));
    EXPECT_FALSE(std::filesystem::exists(path));
    ogFree(other);
}

} // namespace
