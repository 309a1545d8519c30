// The world on the built data set: the region's map, the rule tables and the balance the tables
// were tuned for.
#include <vector>

#include "world/rule_tables.h"
#include "world_driver.h"
#include "world_fixture.h"

using namespace worldtest;

namespace {

class BuiltWorldTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        std::string error;
        ASSERT_TRUE(driver.start(TAIGRUN_GAME_DIR, kLevelHard, 1, error)) << error;
        grid = &MapGrid::get();
    }
    WorldDriver driver;
    MapGrid* grid = nullptr;
};

TEST_F(BuiltWorldTest, RegionFitsTheGrid) {
    int active = 0;
    for (int y = 0; y < kGridSize; ++y)
        for (int x = 0; x < kGridSize; ++x) {
            const MapCell& c = grid->cell(x, y);
            if (x >= 63 || y >= 60) {
                ASSERT_FALSE(c.active()) << x << "," << y;
                ASSERT_EQ(c.leopard.value, 0.0f);
            }
            active += c.active();
        }
    EXPECT_GT(active, 2500);
    EXPECT_GT(grid->total(kLeopard), 30.0f);
    EXPECT_GT(grid->total(kMusk), 500.0f);
    EXPECT_GT(grid->total(kRoe), 5000.0f);
    EXPECT_GT(grid->total(kDeer), 5000.0f);
    int zones[3] = {}, fire1 = 0, fire2 = 0, soy = 0;
    for (const MapCell* c = grid->firstCell(); c; c = c->next) {
        if (!c->active()) continue;
        ASSERT_GE(c->zone, 0);
        ASSERT_LE(c->zone, 2);
        ++zones[c->zone];
        fire1 += (c->flags & kCellFireZone1) != 0;
        fire2 += (c->flags & kCellFireZone2) != 0;
        soy += (c->flags & kCellFodSoyAllowed) != 0;
    }
    for (int z : zones) EXPECT_GT(z, 50);
    EXPECT_GT(fire1, 50);
    EXPECT_GT(fire2, 50);
    EXPECT_GT(soy, 50);
}

// Over land the eastern upland is reached only through the nine crossings.
TEST_F(BuiltWorldTest, CrossingsAreTheOnlyWayEast) {
    for (const Crossing& k : kCrossings) {
        ASSERT_TRUE(grid->cell(k.first, k.row).active());
        ASSERT_TRUE(grid->cell(k.second, k.row).active());
    }
    auto reach = [this](bool withPartners) {
        std::vector<uint8_t> seen(kGridCells, 0);
        std::vector<MapCell*> todo{&grid->cell(10, 40)};
        while (!todo.empty()) {
            MapCell* c = todo.back();
            todo.pop_back();
            const size_t i = size_t(c - grid->firstCell());
            if (seen[i]) continue;
            seen[i] = 1;
            for (MapCell* n : c->neighbours)
                if (n) todo.push_back(n);
            if (withPartners && c->partner && c->partner->active()) todo.push_back(c->partner);
        }
        return seen;
    };
    const MapCell& east = grid->cell(58, 10);
    ASSERT_TRUE(east.active());
    const size_t e = size_t(&east - grid->firstCell());
    EXPECT_FALSE(reach(false)[e]);
    EXPECT_TRUE(reach(true)[e]);
}

TEST_F(BuiltWorldTest, TablesAreReadAndSafe) {
    // Every coefficient is in the table: a key spelt wrong would read 0 without a word.
    MathTable keys;
    const ProfileFile math = openRuleTable("math.cod");
    forEachMathKey(keys, [&math](const char* section, const char* key, float&) {
        EXPECT_TRUE(math.hasKey(section, key)) << section << " " << key;
    });
    const MathTable& t = populationModel().table();
    EXPECT_GT(t.leo.req, 0.0f);
    EXPECT_GT(populationModel().poachingScale(), 0.0f);
    EXPECT_GT(t.poa.maxArea, t.poa.effArea);
    EXPECT_GT(scenarioMisc().bonWait, 0);
    EXPECT_EQ(scenarioMisc().payDeals, 30);
    EXPECT_GT(scenarioMisc().leoCrtcl, 0.0f);
}

// Left alone the leopards slowly decline, about a third in 30 years; with net poaching held below
// 0.08 they grow. The population model alone: the scenario's winters, fires and logging are off
// (the game's balance with them is tested in events_data_tests.cpp).
TEST_F(BuiltWorldTest, LeopardsDeclineUntouchedAndGrowUnderProtection) {
    const float start = grid->total(kLeopard);
    EventScheduler::get().setEvents(ScenarioEvents{});
    driver.run(30 * 365, nullptr);
    const float untouched = grid->total(kLeopard) / start;
    EXPECT_GT(untouched, 0.55f);
    EXPECT_LT(untouched, 0.80f);

    std::string error;
    ASSERT_TRUE(driver.start(TAIGRUN_GAME_DIR, kLevelHard, 1, error)) << error;
    EventScheduler::get().setEvents(ScenarioEvents{});
    driver.limitNetPoaching(0.075f);
    driver.run(30 * 365, nullptr);
    EXPECT_GT(grid->total(kLeopard) / start, 1.1f);
}

} // namespace
