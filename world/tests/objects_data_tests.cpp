// The map objects, deals, equipment, accounts and messages on the built data set: every object
// stands where the map shows it, every table and text they read is there, and the balance the
// tables were tuned for holds.
#include <set>

#include "app/resource_manager.h"
#include "deal_script.h"
#include "objects_fixture.h"
#include "world_driver.h"

using namespace objtest;

namespace {

class BuiltObjectsTest : public worldtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        std::string error;
        ASSERT_TRUE(driver.start(TAIGRUN_GAME_DIR, kLevelMedium, 1, error)) << error;
        list = &MapObjectList::get();
    }
    int count(int32_t type) const {
        int n = 0;
        for (const auto& o : list->objects()) n += o->type == type;
        return n;
    }
    // A game with a scripted player; the leopards the player sees at the end of the 30 years.
    float play(DealPlan plan) {
        std::string error;
        EXPECT_TRUE(driver.start(TAIGRUN_GAME_DIR, kLevelMedium, 1, error)) << error;
        DealScript script(plan);
        driver.run(30 * 365, nullptr, [&script] { script.day(); });
        return LeopardCounter::get().value();
    }
    WorldDriver driver;
    MapObjectList* list = nullptr;
};

TEST_F(BuiltObjectsTest, ObjectsStandWhereTheMapShowsThem) {
    EXPECT_EQ(count(kObjVillage), 13);
    EXPECT_EQ(count(kObjFireBase), 1);
    EXPECT_EQ(count(kObjGenetic), 1);
    EXPECT_GE(count(kObjFire), 1);
    EXPECT_GE(count(kObjReserve), 3);
    EXPECT_LE(count(kObjReserve), 6);
    EXPECT_GE(count(kObjArea), 8);
    EXPECT_LE(count(kObjArea), 15);
    EXPECT_EQ(list->size(), size_t(13 + 2 + count(kObjFire) + count(kObjReserve) + count(kObjArea) + 36));
    uint32_t bits = 0;
    std::set<std::pair<int, int>> reserveCells;
    const MapGrid& grid = MapGrid::get();
    for (const auto& o : list->objects()) {
        if (o->type > kObjRaidTeam || o->type == kObjFirPrp || o->type == kObjFirBrk) continue; // fields have no name
        EXPECT_FALSE(o->name.empty()) << o->key << " of type " << o->type;
        if (o->type != kObjVillage && o->type != kObjReserve) continue;
        ASSERT_FALSE(o->cells.empty()) << o->key << " has no mask";
        // The name's cell is one of the object's own, or next to one.
        const Point at = pixelToCell(o->pos);
        bool near = false;
        for (const CellPos& c : o->cells) {
            near = near || (std::abs(c.x - at.x) <= 1 && std::abs(c.y - at.y) <= 1);
            EXPECT_TRUE(grid.cell(c.x, c.y).active()) << o->key << " " << c.x << "," << c.y;
        }
        EXPECT_TRUE(near) << o->key << " stands at cell " << at.x << "," << at.y;
        if (o->type == kObjVillage) {
            auto* v = static_cast<Village*>(o.get());
            EXPECT_EQ(bits & v->bit, 0u) << v->key;
            bits |= v->bit;
            EXPECT_GT(v->homes, 0);
            EXPECT_GT(v->weight, 0.0f);
        } else {
            auto* r = static_cast<Reserve*>(o.get());
            EXPECT_GT(r->cost, 0);
            EXPECT_FALSE(r->working()) << "no reserve is protected at the start";
            float leopards = 0;
            for (const CellPos& c : r->cells) {
                EXPECT_TRUE(reserveCells.insert({c.x, c.y}).second) << "reserves overlap at " << c.x << "," << c.y;
                leopards += grid.cell(c.x, c.y).leopard.value;
            }
            EXPECT_GT(leopards, 1.0f) << r->key << " protects leopards";
        }
    }
    EXPECT_EQ(bits, 0x1fffu) << "the thirteen villages of the table";
}

TEST_F(BuiltObjectsTest, TablesAndTextsAreComplete) {
    ResourceManager& resources = ResourceManager::get();
    for (int32_t row = 0; row < kDealTypeRows; ++row) {
        const DealType& t = *dealTypeAt(row);
        for (const char* prefix : {"desc_", "short_", "hlp_"})
            EXPECT_FALSE(resources.getText(std::string(prefix) + t.code).empty()) << prefix << t.code;
        if (t.hasCosts) {
            EXPECT_GT(t.onceCost + t.yearCost, 0) << t.code;
        }
    }
    EXPECT_GT(ecoMaxProfit(), ecoMinProfit());
    for (int32_t k = 0; k < kEquipmentKinds; ++k) {
        const EquipmentKind& e = equipmentKind(k);
        EXPECT_GT(e.max, 0) << e.code;
        EXPECT_GT(e.eff, 0.0f) << e.code;
        EXPECT_GT(e.lifeTime, 0) << e.code;
        if (e.inDialog) {
            EXPECT_FALSE(e.name.empty()) << e.code;
            EXPECT_FALSE(e.description.empty()) << e.code;
        }
    }
    for (int i = 0; messageAt(i)->id; ++i) {
        const MessageInfo& m = *messageAt(i);
        for (const char* key : {m.textKey, m.helpKey})
            if (key) {
                EXPECT_FALSE(resources.getText(key).empty()) << key;
            }
    }
    for (int32_t slot = 0; slot < 8; ++slot) EXPECT_FALSE(adviserView(slot).description.empty()) << slot;
    EXPECT_GT(FinanceModel::get().value(kAccountCommon), FinanceModel::get().value(kAccountPoa));
    // The tips carry their number through the formatter.
    DealSelection::get().select(kDealIdFodSoy);
    markMatching(CellRect{0, 0, 63, 63}, kCellFodSoyAllowed, 0);
    const int32_t marked = countCells(kCellSelected, 0);
    ASSERT_GT(marked, 0);
    EXPECT_NE(dealTipText(kDealIdFodSoy).find(std::to_string(tipAreaUnits(marked))), std::string::npos)
        << dealTipText(kDealIdFodSoy);
}

// A player who spends on reserves and teams where the leopards live turns the decline around; one
// who spends the same money on fodder for farmland, raids and the rest does not.
TEST_F(BuiltObjectsTest, RightDealsTurnTheDeclineAround) {
    const float start = LeopardCounter::get().value();
    const float untouched = play(DealPlan::None);
    const float medium = play(DealPlan::Medium);
    const float waste = play(DealPlan::Waste);
    EXPECT_LT(untouched, start * 0.8f);
    EXPECT_GT(medium, start * 1.5f);
    EXPECT_LT(waste, start * 0.8f);
}

} // namespace
