// The scenario, the office and the funds of the built data set: dates that come, offers on days
// of their own, advisers hired where the messages need them, donors worth asking, the size of a
// new game's save, and a game that the player's choices win or lose.
#include <filesystem>
#include <set>
#include <unistd.h>

#include "deal_script.h"
#include "world/deal_operations.h"
#include "world/event_scheduler.h"
#include "world/funds.h"
#include "world/map_object_kinds.h"
#include "world/office.h"
#include "world/outcome_monitor.h"
#include "world/rule_tables.h"
#include "world/save_slot.h"
#include "world/village.h"
#include "world_driver.h"
#include "world_fixture.h"

using namespace worldtest;

namespace {

class BuiltEventsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        std::string error;
        ASSERT_TRUE(driver.start(TAIGRUN_GAME_DIR, kLevelHard, 1, error)) << error;
    }
    static bool inGame(const GameDate& d) {
        return d.year >= 0 && d.year < kGameYears && d.month >= 0 && d.day >= 0 && d.day < monthLength(d.month) &&
               !(d.year == 0 && d.month == 0 && d.day == 0);
    }
    // A game of the plan at the level: the outcome the monitor reached.
    int32_t outcomeOf(DealPlan plan, int32_t level) {
        std::string error;
        EXPECT_TRUE(driver.start(TAIGRUN_GAME_DIR, level, 1, error)) << error;
        DealScript script(plan);
        driver.run(30 * 365, nullptr, [&script] { script.day(); });
        return OutcomeMonitor::get().outcome();
    }
    WorldDriver driver;
};

TEST_F(BuiltEventsTest, EveryEventComesOnARealDayOfTheGame) {
    const ScenarioEvents& e = EventScheduler::get().events();
    EXPECT_TRUE(e.winOn && e.defOn && e.genOn && e.firOn && e.burOn && e.epzOn && e.prkOn);
    for (const GameDate& d : {e.winDates[0], e.winDates[1], e.winDates[2], e.defDate1, e.defDate2, e.genDate1,
                              e.genDate2, e.firDate, e.burDate, e.epzDate, e.prkDate})
        EXPECT_TRUE(inGame(d)) << d.day << "." << d.month << "." << d.year;
    // Offers on days of their own: a second question would wait behind the first dialog while
    // the clock runs on.
    std::set<int64_t> days;
    for (const GameDate& d : {e.gphDates[0], e.gphDates[1], e.gboDate, e.gtDates[0], e.gtDates[1], e.gtDates[2]}) {
        EXPECT_TRUE(inGame(d));
        EXPECT_TRUE(days.insert(int64_t(d.year) * 1000 + d.month * 40 + d.day).second) << "two offers on one day";
    }
    EXPECT_GT(e.gphGoal, 0);
    EXPECT_GT(e.gphMems, 0);
    for (int32_t prize : e.gtPrizes) EXPECT_GT(prize, 0);
    // The winters, the logging and the fires are each answered within one game.
    EXPECT_LT(e.defDate1.year * 12 + e.defDate1.month, e.defDate2.year * 12 + e.defDate2.month);
    EXPECT_LT(e.genDate1.year, e.genDate2.year);
    const ScenarioMisc& misc = scenarioMisc();
    EXPECT_GT(misc.leoSuc, LeopardCounter::get().value());
    EXPECT_LT(misc.leoLos, LeopardCounter::get().value());
    EXPECT_GT(misc.leoUssur, areaLeopards());
    EXPECT_GT(misc.kRate, 0.0f);
}

TEST_F(BuiltEventsTest, TheOfficeHearsEveryCallOnEveryLevel) {
    Office& office = Office::get();
    for (int32_t level = 0; level < 3; ++level) {
        office.load(level);
        EXPECT_NE(office.firstHired(0), -1) << "level " << level;
        EXPECT_NE(office.firstHired(4), -1) << "level " << level;
        // Fires and the forest (3), winters and epizootics (2), the genetic crisis (1), the boat
        // (0), the photos (4), the talks (5), the donors' stops (7).
        for (int32_t slot : {0, 1, 2, 3, 4, 5, 7})
            EXPECT_NE(office.adviser(slot)->workMode(), kNotHired) << "level " << level << ", adviser " << slot;
        for (int32_t slot = 0; slot < kAdvisers; ++slot) {
            EXPECT_FALSE(office.adviser(slot)->items().empty()) << slot;
            EXPECT_FALSE(office.adviser(slot)->description().empty()) << slot;
            EXPECT_FALSE(office.adviser(slot)->greeting().empty()) << slot;
        }
        EXPECT_LT(office.yearlySalaries(), 20000) << "the office must not eat the fund";
    }
    EXPECT_GT(office.invitationWait(), 0);
}

TEST_F(BuiltEventsTest, TwentyThreeDonorsOfFiveKindsWorthAsking) {
    std::set<int32_t> kinds;
    for (int32_t i = 0; i < kFundCount; ++i) {
        FundRecord& f = *fundRecord(i);
        kinds.insert(f.type);
        EXPECT_FALSE(f.name.empty()) << i;
        EXPECT_FALSE(f.text2.empty()) << i;
        EXPECT_GT(f.aMin, 0) << i;
        EXPECT_GE(f.aMax, f.aMin) << i;
        EXPECT_GT(f.tWai, 0) << i;
        EXPECT_GT(f.pBrk + f.pStp, 0.0f) << i;
        // For the purpose it gives most for, at the middle of its range: neither certain nor
        // hopeless, and the fee well below what the grant is worth on average.
        int32_t best = kFirstPurpose;
        for (int32_t p = kFirstPurpose; p <= kLastPurpose; ++p)
            if (f.factor(p) > f.factor(best)) best = p;
        f.purpose = best;
        const int32_t amount = (f.aMin + f.aMax) / 2;
        const float chance = fundSuccessChance(i, amount);
        EXPECT_GT(chance, 0.1f) << i;
        EXPECT_LT(chance, 0.95f) << i;
        EXPECT_LT(float(applicationFee(i, amount)), 0.25f * chance * float(amount)) << i;
        f.purpose = kFirstPurpose;
    }
    EXPECT_EQ(kinds, (std::set<int32_t>{kFundFamily, kFundCorporate, kFundAgency, kFundPrivate, kFundGovernment}));
    // The funds whose stop has its own message are the agencies and the governments of the texts.
    for (int32_t i : {11, 12, 13, 14}) EXPECT_EQ(fundRecord(i)->type, kFundAgency) << i;
    for (int32_t i : {15, 21, 22}) EXPECT_EQ(fundRecord(i)->type, kFundGovernment) << i;
}

TEST_F(BuiltEventsTest, ANewGameSavesIn692181BytesAndItsMapObjects) {
    // The objects of geo_enum.ini come before the 36 fixed ones; each is its base part (21 bytes
    // and 8 a cell) and what its kind adds: the days of a village or of a fire marker.
    const auto& objects = MapObjectList::get().objects();
    ASSERT_GT(objects.size(), 36u);
    size_t enumBytes = 0;
    for (size_t i = 0; i + 36 < objects.size(); ++i) {
        const MapObject& o = *objects[i];
        enumBytes += 21 + 8 * o.cells.size();
        if (o.type == kObjVillage || o.type == kObjFire) enumBytes += 8;
    }
    const std::string path = (std::filesystem::temp_directory_path() / ("new_game_" + std::to_string(::getpid()) + ".sav")).string();
    SaveSlot slot(path);
    ASSERT_TRUE(GameSession::get().saveOrLoad(true, slot));
    EXPECT_EQ(std::filesystem::file_size(path), 692181u + enumBytes);
    std::filesystem::remove(path);
}

// The three levels play differently: waiting loses everywhere (the easy office does not save the
// leopards alone), the medium effort wins the easy and the medium level but not the hard one, and
// the good player wins everywhere.
TEST_F(BuiltEventsTest, ThePlayersChoicesWinOrLoseTheGame) {
    struct Case {
        int32_t level;
        DealPlan plan;
        int32_t outcome;
    };
    const Case cases[] = {
        {kLevelEasy, DealPlan::None, kOutcomeLeopardsLost},   {kLevelEasy, DealPlan::Medium, kOutcomeWon},
        {kLevelEasy, DealPlan::Good, kOutcomeWon},            {kLevelMedium, DealPlan::None, kOutcomeLeopardsLost},
        {kLevelMedium, DealPlan::Medium, kOutcomeWon},        {kLevelMedium, DealPlan::Good, kOutcomeWon},
        {kLevelHard, DealPlan::None, kOutcomeLeopardsLost},   {kLevelHard, DealPlan::Medium, kOutcomeTimeOver},
        {kLevelHard, DealPlan::Good, kOutcomeWon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + dealPlanName(c.plan));
        EXPECT_EQ(outcomeOf(c.plan, c.level), c.outcome);
    }
}

// A pace a player can bear: over the first ten years of a medium game without deals, the windows
// that stop the clock (calls, notices, offers and the advisers' proposals) come at most once in
// three months, and a declined proposal does not come back within the year.
TEST_F(BuiltEventsTest, TheMediumGameStopsTheClockAtMostOnceInThreeMonths) {
    std::string error;
    ASSERT_TRUE(driver.start(TAIGRUN_GAME_DIR, kLevelMedium, 1, error)) << error;
    driver.run(10 * 365, nullptr);
    const Pace& pace = WorldDriver::pace();
    int32_t windows = 0, proposals = 0;
    for (int32_t y = 0; y < 10; ++y) {
        windows += pace.years[size_t(y)].messages + pace.years[size_t(y)].proposals;
        proposals += pace.years[size_t(y)].proposals;
    }
    EXPECT_GT(proposals, 0) << "the advisers still speak";
    EXPECT_LE(windows, 40);
    if (pace.shortestRepeat >= 0) {
        EXPECT_GE(pace.shortestRepeat, 365) << pace.shortestRepeatText;
    }
}

} // namespace
