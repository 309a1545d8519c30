/*
 * Drives the game session from outside: a new game without data files, a level start over a played
 * game, and saves and loads through slots on disk. Each test plays a game through the shared world
 * services, lets the session act, and then reads the same services to see what was replaced,
 * restored or kept. Those services are single shared objects, so the fixture starts and ends every
 * test with a clean-up, and each test has a folder of its own for the slot files.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "app/mode_manager.h"
#include "world/save_slot.h"
#include "world_fixture.h"

using namespace worldtest;

namespace {

// play() here moves the clock by whole days and sets one recognisable value in several services,
// so tests can name the exact values they expect back.
class SessionTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        folder = std::filesystem::temp_directory_path() /
                 ("world_session_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        // The save folder is made in advance, so these tests do not depend on the session making
        // it.
        std::filesystem::create_directories(folder / "save");
        programFolder = folder.string() + "/";
        session = &GameSession::get();
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        WorldTest::TearDown();
    }
    // A played game: a level, some days, a changed grid, camera, layers and counter.
    void play(int level, int days) {
        // Everything below must follow the level start, which resets the clock, the grid and the
        // bonus.
        session->startLevel(level);
        MapGrid::get().build(landRect(20, 20, 29, 29, 30));
        LeopardCounter::get().reset();
        // nextDay() gives an exact day count whatever the speed, so tests can compare with the
        // number they passed in.
        for (int i = 0; i < days; ++i) GameClock::get().nextDay();
        MapCamera::get().scrollBy(300, 200, false);
        LayerState::get().setFlags(kLayerRoe, true);
        // On top of the 4.0 the counter starts with, this gives the 5.0 that the test of broken
        // saves looks for.
        LeopardCounter::get().addBonus(1.0f);
        GameClock::get().setSpeed(3);
    }
    std::filesystem::path folder;
    std::string programFolder;
    GameSession* session = nullptr;
};

TEST_F(SessionTest, NewGameWithoutDataStartsWithZeros) {
    session->newGame(); // no search folders: no tables, no pictures
    EXPECT_EQ(session->level(), kLevelHard);
    EXPECT_EQ(GameClock::get().speed(), 0);
    EXPECT_EQ(GameClock::get().totalDays(), 0);
    EXPECT_EQ(MapGrid::get().total(kLeopard), 0.0f);
    EXPECT_EQ(populationModel().table().leo.req, 0.0f);
    // The grid has no leopards, so the whole 4.0 is the counter's starting bonus.
    EXPECT_FLOAT_EQ(LeopardCounter::get().value(), 4.0f);
    GameClock::get().setSpeed(4);
    for (int i = 1; i <= 40; ++i) {
        // setTime() takes the time since the start, not a step. At speed 4 a day lasts 0.05
        // seconds, so 40 frames up to 2.0 seconds give exactly 40 days.
        setTime(i * 0.05);
        session->tick();
    }
    EXPECT_EQ(GameClock::get().totalDays(), 40);
    // The days ran on a table of zeros. A division by zero that left a NaN in the total would fail
    // this check, as NaN equals nothing.
    EXPECT_EQ(MapGrid::get().total(kLeopard), 0.0f);
}

// The one reset the tests use leaves none of the world's objects behind a played game.
TEST_F(SessionTest, ResetOfTheWorldServicesLeavesNoneBehind) {
    play(2, 30);
    // play() does not call these three itself, so they are asked for by name; otherwise their null
    // pointers below could mean that they were never made.
    EquipmentEditor::get();
    SlotManager::get();
    CellMarkSnapshot::get();
    resetWorldServices();
    // instance() only looks, while get() would make the object again and hide what the reset left.
    // The pointers are held as const void* so that unrelated types fit one table.
    const std::pair<const char*, const void*> left[] = {
        {"clock", GameClock::instance()},           {"grid", MapGrid::instance()},
        {"counter", LeopardCounter::instance()},    {"objects", MapObjectList::instance()},
        {"selection", AreaSelection::instance()},   {"camera", MapCamera::instance()},
        {"finance", FinanceModel::instance()},      {"history", HistoryRecorder::instance()},
        {"office", Office::instance()},             {"deals", DealSelection::instance()},
        {"layers", LayerState::instance()},         {"queue", MessageQueue::instance()},
        {"scheduler", EventScheduler::instance()},  {"params", MessageParams::instance()},
        {"funds", FundTicker::instance()},          {"members", MembershipTicker::instance()},
        {"outcome", OutcomeMonitor::instance()},    {"session", GameSession::instance()},
        {"equipment", EquipmentEditor::instance()}, {"slots", SlotManager::instance()},
        {"marks", CellMarkSnapshot::instance()},
    };
    for (const auto& [what, object] : left) EXPECT_EQ(object, nullptr) << what;
}

TEST_F(SessionTest, LevelStartCarriesNothingOver) {
    // More than a year, so that the year as well as the day count has to go back to 0.
    play(1, 400);
    // Leaving the game screen first makes the check of the mode mean something: the level start
    // itself has to switch back to it.
    ModeManager::get().setMode(kModeMainMenu);
    session->startLevel(2);
    EXPECT_EQ(session->level(), 2);
    EXPECT_EQ(GameClock::get().totalDays(), 0);
    EXPECT_EQ(GameClock::get().year(), 0);
    EXPECT_EQ(GameClock::get().speed(), 0);
    EXPECT_EQ(MapGrid::get().total(kRoe), 0.0f) << "the grid is built again from the (missing) pictures";
    EXPECT_FLOAT_EQ(LeopardCounter::get().bonus(), 4.0f);
    EXPECT_EQ(ModeManager::get().mode(), kModeGame);
    EXPECT_EQ(populationModel().leopardVariant(), 1.0f);
}

TEST_F(SessionTest, SaveAndLoadRoundTrip) {
    play(1, 400);
    // Variant 1 is the factor 0.9 expected after the load, distinct from the 1.0 that a level
    // start can leave.
    setLeopardVariant(1);
    const GameDate date = GameClock::get().date();
    const float leopards = LeopardCounter::get().value();
    const float roe = MapGrid::get().total(kRoe);
    SaveSlot slot(2, programFolder);
    EXPECT_EQ(slot.path(), programFolder + "save/slot03.sav");
    ASSERT_TRUE(session->saveOrLoad(true, slot));
    // Without geo_enum.ini the object list holds only the 36 fixed objects: the file of a game
    // with an empty deal log is then 692,181 bytes (the parts' sizes are checked one by one in
    // save_tests.cpp).
    EXPECT_EQ(std::filesystem::file_size(folder / "save/slot03.sav"), 692181u);

    // Another game meanwhile; the load brings back the saved one, at the level it was saved at.
    session->startLevel(0);
    ASSERT_TRUE(session->saveOrLoad(false, slot));
    EXPECT_EQ(session->level(), 1);
    EXPECT_EQ(GameClock::get().date(), date);
    EXPECT_EQ(GameClock::get().speed(), 3) << "the saved speed, as the level is not the easy one";
    EXPECT_FLOAT_EQ(LeopardCounter::get().value(), leopards);
    EXPECT_FLOAT_EQ(MapGrid::get().total(kRoe), roe);
    EXPECT_EQ(MapCamera::get().scroll(), (Point{300, 200}));
    EXPECT_TRUE(LayerState::get().has(0x4));
    EXPECT_FLOAT_EQ(populationModel().leopardVariant(), 0.9f);
}

TEST_F(SessionTest, BrokenOrMissingSaves) {
    play(2, 100);
    SaveSlot missing(5, programFolder);
    EXPECT_FALSE(session->saveOrLoad(false, missing)) << "a slot that cannot be opened changes nothing";
    EXPECT_EQ(GameClock::get().totalDays(), 100);

    SaveSlot slot(0, programFolder);
    ASSERT_TRUE(session->saveOrLoad(true, slot));
    const auto path = folder / "save/slot01.sav";
    // Keeps the header, the clock and 5000 bytes of the grid. At 152 bytes a cell that is 32 whole
    // cells and 136 bytes of the next, so the file ends in the middle of a cell.
    std::filesystem::resize_file(path, 24 + 32 + 5000);
    EXPECT_FALSE(session->saveOrLoad(false, slot)) << "the file ends inside the grid";
    EXPECT_EQ(GameClock::get().totalDays(), 100) << "the game in play stays as it was";
    EXPECT_FLOAT_EQ(LeopardCounter::get().bonus(), 5.0f);

    std::ofstream(path, std::ios::binary | std::ios::trunc) << "NOT:Tai0 and something else entirely";
    EXPECT_FALSE(slot.open(false)) << "a file without the magic is no save";
}

TEST_F(SessionTest, SavingTwiceReplacesTheFile) {
    play(2, 10);
    SaveSlot slot(1, programFolder);
    ASSERT_TRUE(session->saveOrLoad(true, slot));
    const auto size = std::filesystem::file_size(folder / "save/slot02.sav");
    // With the first 10 days this makes 50, past the first month. The old file would still say
    // month 0, so month 1 below proves that the second save took its place.
    for (int i = 0; i < 40; ++i) GameClock::get().nextDay();
    ASSERT_TRUE(session->saveOrLoad(true, slot));
    // An equal size shows that the second save replaced the bytes and did not add to them.
    EXPECT_EQ(std::filesystem::file_size(folder / "save/slot02.sav"), size);
    ASSERT_TRUE(slot.open(false));
    EXPECT_EQ(slot.header().month, 1);
    EXPECT_EQ(slot.header().year, 0);
    slot.close();
    // No temporary file may stay beside the slot after a save that succeeded.
    EXPECT_FALSE(std::filesystem::exists(folder / "save/slot02.sav.tmp"));
}

} // namespace
