// What the end of a scenes-library game books in the world: each row of the booking table, only
// while the game screen is shown, with the photo goal's edge and the office's no-answer.
#include <gtest/gtest.h>

#include "app/mode_manager.h"
#include "events_fixture.h"
#include "world/finance_model.h"
#include "world/map_grid.h"
#include "world/scene_results.h"

namespace {

using namespace evtest;

class SceneResults : public EventsTest {
protected:
    void SetUp() override {
        EventsTest::SetUp();
        ScenarioEvents e;
        e.gphGoal = 6;
        e.gphMems = 250;
        e.gtPrizes[0] = 10000;
        e.gtPrizes[1] = 25000;
        e.gtPrizes[2] = 1500000;
        scheduler->setEvents(e);
        ModeManager::get().setMode(kModeGame);
        drain();
    }
    void TearDown() override {
        ModeManager::instance(nullptr, true);
        EventsTest::TearDown();
    }
    static int32_t cellValue(int32_t cell) { return FinanceModel::get().value(cell); }
    static float leopards() { return MapGrid::get().total(kLeopard); }
};

TEST_F(SceneResults, EachMiniGameBooksItsEffectAndMessage) {
    struct Case {
        int32_t game, result;
        int32_t message;
        int32_t cell, gain;
        float leopardsLost;
        const char* param;
        const char* text;
    } cases[] = {
        {3, 5, 27, 7, 0, 0, nullptr, nullptr},           // one photo short of the goal
        {3, 6, 26, 7, 250, 0, "<members>", "250"},       // the goal itself counts
        {3, 40, 26, 7, 250, 0, "<members>", "250"},
        {4, 1, 29, 1, 0, 0, nullptr, nullptr},           // the poachers caught
        {4, 0, 30, 1, 0, 1, nullptr, nullptr},           // the chase lost: a leopard less
        {5, 1, 32, 1, 10000, 0, "<prize>", "10 000"},
        {6, 1, 35, 1, 25000, 0, "<prize>", "25 000"},
        {7, 1, 38, 1, 1500000, 0, "<prize>", "1 500 000"},
        {5, 0, 33, 1, 0, 0, nullptr, nullptr},
        {6, 0, 36, 1, 0, 0, nullptr, nullptr},
        {7, 0, 39, 1, 0, 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const int32_t before = cellValue(c.cell);
        const float leoBefore = leopards();
        bookSceneResult(c.game, c.result);
        ASSERT_FALSE(queue->empty()) << c.game << "/" << c.result;
        EXPECT_EQ(queue->front()->id, c.message) << c.game << "/" << c.result;
        if (c.param) {
            EXPECT_EQ(param(c.param), c.text) << c.game;
        }
        EXPECT_EQ(cellValue(c.cell) - before, c.gain) << c.game << "/" << c.result;
        EXPECT_NEAR(leoBefore - leopards(), c.leopardsLost, 1e-3) << c.game << "/" << c.result;
        drain();
    }
}

TEST_F(SceneResults, OutsideTheGameScreenNothingIsBooked) {
    ModeManager::get().setMode(kModeMainMenu);
    const int32_t members = cellValue(kCellPrivateMembers), common = cellValue(kAccountCommon);
    const float leo = leopards();
    for (int32_t game : {3, 4, 5, 6, 7}) bookSceneResult(game, game == 4 ? 0 : 99);
    EXPECT_TRUE(queue->empty());
    EXPECT_EQ(cellValue(kCellPrivateMembers), members);
    EXPECT_EQ(cellValue(kAccountCommon), common);
    EXPECT_FLOAT_EQ(leopards(), leo);
}

TEST_F(SceneResults, IdentifiersWithoutABookingChangeNothing) {
    for (int32_t game : {0, 8, 9, 10, 11, 12, -1}) bookSceneResult(game, 1);
    EXPECT_TRUE(queue->empty());
}

TEST_F(SceneResults, OfficeWithoutAnswerOrAdviserBooksNothing) {
    Office& office = Office::get();
    Adviser* a = office.adviser(3);
    ASSERT_NE(a, nullptr);
    a->setWorkMode(kAdviserMode);
    // -1 is the office left without an answer: no adviser is asked.
    const int32_t before = a->workMode();
    bookSceneResult(1, -1);
    EXPECT_EQ(a->workMode(), before);
    EXPECT_TRUE(queue->empty());
    // An adviser index past the eight of the office is no adviser at all.
    bookSceneResult(2, (9 << 8) | 1);
    EXPECT_TRUE(queue->empty());
}

} // namespace
