// The money rules: area units and their rounding, the accounts' check and payment (with
// borrowing from the common account and 64-bit clamps), the stop that only credits, the
// starting values by level, and the equipment's wear, value and shop.
#include <climits>

#include "objects_fixture.h"
#include "world/save_slot.h"

using namespace objtest;

namespace {

using FinanceTest = ObjectsTest;

// One cell is 791.015625 units (3240000 over 4096 cells), so only half values tell the two
// functions apart. 32 cells make 25312.5, which becomes 25312 as a cost and 25313 as the shown
// number; 96 cells make 75937.5, which both take to 75938.
TEST(Money, AreaUnitsRoundTiesToEvenAndTheTipAsEveryShownNumber) {
    struct Case {
        int64_t cells;
        int32_t units, tip;
    } cases[] = {
        {0, 0, 0},         {1, 791, 791},         {10, 7910, 7910},
        {32, 25312, 25313}, // 25312.5: the cost's tie goes to the even 25312, the shown one away from zero
        {96, 75938, 75938}, // 75937.5: the even neighbour is above
        {4096, 3240000, 3240000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(areaUnits(c.cells), c.units) << c.cells;
        EXPECT_EQ(tipAreaUnits(c.cells), c.tip) << c.cells;
    }
    EXPECT_EQ(perThousandUnits(areaUnits(32), 1000), 25312);
    // 7910 x 250 / 1000 is 1977.5. Expecting 1977 pins that the per-thousand step drops the
    // fraction; rounding to even would give 1978.
    EXPECT_EQ(perThousandUnits(7910, 250), 1977);
    // Products beyond 32 bits clamp instead of wrapping into negative money.
    EXPECT_EQ(perThousandUnits(areaUnits(4096), INT32_MAX), INT32_MAX);
    // The cast has to come before the product: INT32_MAX * 3 in plain int would overflow before
    // clampMoney saw it.
    EXPECT_EQ(clampMoney(int64_t(INT32_MAX) * 3), INT32_MAX);
}

TEST(Money, EcotourismIncomeWithAnEmptyRange) {
    setEcoProfitRange(1500, 1500);
    EXPECT_EQ(ecoIncome(12345), 1500) << "equal bounds give min_profit, no division by zero";
    setEcoProfitRange(0, 0);
    EXPECT_EQ(ecoIncome(777), 0);
    setEcoProfitRange(3000, 1000);
    EXPECT_EQ(ecoIncome(777), 3000);
    // The expected value fits an argument wrapped over the width of the range: 2500 % 2000 is 500,
    // and 1000 + 500 is 1500.
    setEcoProfitRange(1000, 3000);
    EXPECT_EQ(ecoIncome(2500), 1500);
    // The range is kept between calls and no fixture restores it here, so the test puts it back to
    // zero itself.
    setEcoProfitRange(0, 0);
}

// check() fills the request with what would remain after the once cost and a year's upkeep, taking
// from the common account what the deal's own account lacks; pay() then books it. The upkeep is
// only reserved. In the first case 120 is asked of 100, so 20 is borrowed and 480 remains, and
// after pay the common account stands at 480 + 60 = 540. With nothing borrowed the 60 returns to
// the deal's account: 200 - 120 + 60 = 140.
TEST_F(FinanceTest, CheckAndPayWithBorrowing) {
    struct Case {
        const char* what;
        int32_t account, saleTarget;
        bool fromCommon;
        int32_t inAccount, inCommon, once, year, sale;
        bool payable;
        int32_t accountAfter, commonAfter, borrowed, shortfall;
        int32_t paidAccount, paidCommon; // the cells after pay
    } cases[] = {
        {"the first year is borrowed", 2, 0, false, 100, 500, 60, 60, 0, true, 0, 480, 20, 0, 0, 540},
        {"once and year borrowed", 2, 0, false, 10, 500, 60, 60, 0, true, 0, 390, 110, 0, 0, 450},
        {"the account holds it all", 6, 0, false, 200, 500, 60, 60, 0, true, 80, 500, 0, 0, 140, 500},
        {"the account holds exactly once + year", 6, 0, false, 120, 0, 60, 60, 0, true, 0, 0, 0, 0, 60, 0},
        {"short of money", 3, 0, false, 0, 50, 60, 0, 0, false, 0, 0, 60, 10, 0, -10},
        {"from the common account", 1, 0, true, 500, 500, 60, 60, 0, true, 500, 380, 0, 0, 440, 440},
        {"a sale into the deal's account", 2, 2, false, 100, 500, 0, 0, 300, true, 400, 500, 0, 0, 400, 500},
        {"a sale into the common account", 2, 1, false, 100, 500, 0, 0, 300, true, 100, 800, 0, 0, 100, 800},
        {"sums beyond 32 bits do not wrap", 2, 0, false, 10, INT32_MAX, INT32_MAX, INT32_MAX, 0, false, 0, 0,
         INT32_MAX, INT32_MAX, 0, 0},
    };
    for (const Case& c : cases) {
        // A new model for each case keeps out the pending cells and paid totals of the last one;
        // the reference is taken only after create().
        FinanceModel::create();
        FinanceModel& f = FinanceModel::get();
        setMoney(c.account, c.inAccount);
        // Account 1 is the common account, so in that row both columns would write one cell, and
        // both paid columns expect the same 440.
        if (c.account != kAccountCommon) setMoney(kAccountCommon, c.inCommon);
        f.add(kPendingOnce, c.once);
        f.add(kPendingYear, c.year);
        f.add(kPendingSale, c.sale);
        PaymentRequest r;
        r.account = c.account;
        r.saleTarget = c.saleTarget;
        r.payFromCommon = c.fromCommon;
        EXPECT_EQ(f.check(r), c.payable) << c.what;
        EXPECT_EQ(r.accountAfter, c.accountAfter) << c.what;
        EXPECT_EQ(r.commonAfter, c.commonAfter) << c.what;
        // INT32_MAX in the table marks a value left uncompared, as the last case's sums exceed 32
        // bits; the sign of the shortfall is still checked below.
        if (c.borrowed != INT32_MAX) {
            EXPECT_EQ(r.borrowed, c.borrowed) << c.what;
        }
        EXPECT_EQ(r.shortfall > 0, c.shortfall > 0) << c.what;
        if (c.shortfall != INT32_MAX) {
            EXPECT_EQ(r.shortfall, c.shortfall) << c.what;
        }
        if (!c.payable) continue;
        f.pay(r);
        EXPECT_EQ(money(c.account), c.paidAccount) << c.what;
        EXPECT_EQ(money(kAccountCommon), c.paidCommon) << c.what;
        EXPECT_EQ(money(kPendingOnce) | money(kPendingYear), 0) << c.what;
        EXPECT_EQ(f.paidOnce(), c.once) << c.what;
        EXPECT_EQ(f.paidYear(), c.year) << c.what;
    }
}

TEST_F(FinanceTest, AStopOnlyCreditsTheSale) {
    FinanceModel& f = FinanceModel::get();
    setMoney(kAccountPoa, 100);
    setMoney(kAccountCommon, 500);
    f.add(kPendingOnce, 700); // left over from the costs shown before the stop
    f.add(kPendingYear, 250);
    f.add(kPendingSale, 300);
    // Only the 300 of the sale is booked: 100 + 300 = 400. Had the old 700 been charged too, the
    // account would fall short and the common account could not stay at 500. The pending cells end
    // empty, so the old costs cannot reach the next deal.
    f.payForStop(kAccountPoa, kAccountPoa, false);
    EXPECT_EQ(money(kAccountPoa), 400);
    EXPECT_EQ(money(kAccountCommon), 500);
    for (int cell : {kPendingOnce, kPendingYear, kPendingSale}) EXPECT_EQ(money(cell), 0);
}

TEST_F(FinanceTest, StartingValuesFollowTheLevelAndTravelWithTheSave) {
    // Each triple holds one value a level, counted from 0, so level 1 takes 700 and 20.
    const std::string path = writeTable("finance.cod", {{"initial", {{"com", "900, 700, 500"}, {"poa", "30,20,10"}, {"cor", "7"}}}});
    FinanceModel& f = FinanceModel::get();
    f.add(kPendingOnce, 55);
    worldtest::Recorder heard;
    f.subscribe(&heard);
    f.loadInitial(ProfileFile(path), 1);
    EXPECT_EQ(money(kAccountCommon), 700);
    EXPECT_EQ(money(kAccountPoa), 20);
    EXPECT_EQ(money(kAccountFod), 0) << "a missing key starts at 0";
    EXPECT_EQ(money(kCellCorporateMembers), 0) << "a triple with one value has 0 for the other levels";
    EXPECT_EQ(money(kPendingOnce), 0);
    EXPECT_EQ(f.debitTotal(), 0);
    EXPECT_FALSE(heard.codes.empty());
    f.unsubscribe(&heard);

    // subtract() counts as spending: the account goes from 20 to 15 and the debit total from 0 to
    // 5, and both must come back from the save.
    f.subtract(kAccountPoa, 5);
    SaveSlot out(0, "/nonexistent/");
    out.open(true);
    f.serialize(out);
    ASSERT_EQ(out.buffer().size(), kSaveHeaderBytes + 48);
    // A new model stands between saving and loading, so the values below can come only from the
    // bytes.
    FinanceModel::create();
    SaveSlot in(0, "/nonexistent/");
    ASSERT_TRUE(in.openBytes(out.buffer().data(), out.buffer().size()));
    FinanceModel::get().serialize(in);
    EXPECT_FALSE(in.failed());
    EXPECT_EQ(money(kAccountPoa), 15);
    EXPECT_EQ(money(kAccountCommon), 700);
    EXPECT_EQ(FinanceModel::get().debitTotal(), 5);
}

// ---- Equipment

class EquipmentTest : public ObjectsTest {
protected:
    // The kit is small enough to add up by hand: two tracks at 500 and one rifle at 300. The level
    // is selected before the list loads because the teams take their kit while they are built.
    void SetUp() override {
        ObjectsTest::SetUp();
        // track: 10 units a slot row, 2 by default; rifle row with carbines and automatics.
        auto kind = [](int k, int max, int def, int once, int year, int life, float eff) {
            EquipmentKind& e = equipmentKind(k);
            e.max = max;
            e.defaults[0] = e.defaults[1] = e.defaults[2] = def;
            e.onceCost = once;
            e.yearCost = year;
            e.lifeTime = life;
            e.eff = eff;
        };
        kind(0, 4, 2, 500, 50, 2, 0.01f);
        kind(5, 1, 0, 9000, 2000, 3, 0.05f);
        kind(8, 6, 1, 300, 20, 2, 0.02f);
        kind(9, 6, 0, 900, 40, 2, 0.03f);
        kind(10, 6, 0, 1500, 60, 2, 0.04f);
        selectEquipmentLevel(2);
        list->load({}, ProfileFile()); // the teams with this kit
    }
};

TEST_F(EquipmentTest, WearOfATwoYearLife) {
    // A unit of kind 0 taken on day 100 lasts 2 x 365 days: it is expired as soon as the full 730
    // have passed, on day 830.
    const EquipmentUnit unit{0, 100};
    EXPECT_DOUBLE_EQ(unit.remaining(100), 1.0);
    EXPECT_FALSE(unit.worn(100 + 583)) << "147 of 730 days left";
    EXPECT_TRUE(unit.worn(100 + 584)) << "exactly a fifth left lies below the single-precision 0.2";
    EXPECT_FALSE(unit.expired(100 + 729));
    EXPECT_TRUE(unit.expired(100 + 730));

    EquipmentSet set;
    set.resetToDefaults(100);
    EXPECT_EQ(set.valueTotal(), 2 * 500 + 300);
    EXPECT_EQ(set.yearTotal(), 2 * 50 + 20);
    // The totals take no day of their own; they hold what the last recompute found, so a new day
    // needs one before they are read.
    set.recompute(100 + 365);
    EXPECT_EQ(set.valueTotal(), 2 * 250 + 150) << "half the life left, half the value";
    set.recompute(100 + 730);
    EXPECT_EQ(set.valueTotal(), 0);
    EXPECT_EQ(set.yearTotal(), 0) << "expired units cost nothing and protect nothing";
    EXPECT_FLOAT_EQ(set.effSum(), 0.0f);
    EXPECT_EQ(set.wornReplacementCost(100 + 730), 2 * 500 + 300);
    set.renewWorn(100 + 730);
    EXPECT_FALSE(set.anyWorn(100 + 730));
}

TEST_F(EquipmentTest, TheShopSellsAndBuysThroughThePendingCells) {
    AntiPoachingTeam* team = nth<AntiPoachingTeam>(kObjPoaTeam, 3);
    AntiPoachingTeam* other = nth<AntiPoachingTeam>(kObjPoaTeam, 0);
    EquipmentEditor& editor = EquipmentEditor::get();
    editor.edit(team);
    EXPECT_EQ(editor.team(), team) << "the editor works on the team it is given";

    // Selling one of the two tracking kits (worth 500) books 500 as the sale and no once cost.
    ASSERT_TRUE(editor.prepare(0, 1));
    EXPECT_TRUE(editor.selling());
    editor.perform(0);
    EXPECT_EQ(money(kPendingSale), 500);
    EXPECT_EQ(money(kPendingOnce), 0);

    // An empty slot of the rifle row offers rifle, carbine and automatic; the track row only itself.
    ASSERT_TRUE(editor.prepare(8, 3));
    EXPECT_FALSE(editor.selling());
    EXPECT_EQ(editor.choices(), (std::vector<int32_t>{8, 9, 10}));
    ASSERT_TRUE(editor.prepare(0, 2));
    EXPECT_EQ(editor.choices(), (std::vector<int32_t>{0}));
    EXPECT_FALSE(editor.prepare(0, 4)) << "slot 4 lies beyond the kind's four usable slots";

    // Buying automatics into every free rifle slot: their value as the once cost, the extra upkeep.
    editor.edit(team);
    // Nothing was applied, so editing the team again starts from its own kit, and the 500 of the
    // sale is gone from the cells below. The 1500 and 60 are the price and upkeep of one unit of
    // kind 10.
    ASSERT_TRUE(editor.prepare(10, 1));
    editor.perform(2);
    EXPECT_EQ(money(kPendingOnce), 1500);
    EXPECT_EQ(money(kPendingYear), 60);
    EXPECT_EQ(money(kPendingSale), 0);

    // Helicopter hours that are live cannot be sold.
    editor.edit(team);
    ASSERT_TRUE(editor.prepare(5, 0));
    // The slot is empty by default, so the first pass buys; the unit is then live and prepare()
    // refuses the slot.
    editor.perform(0);
    EXPECT_FALSE(editor.prepare(5, 0));

    editor.apply();
    // apply() is what writes the edited kit into the team; -1 marks an empty slot.
    EXPECT_EQ(team->equipment.unit(5, 0).kind, 5);
    EXPECT_EQ(other->equipment.unit(5, 0).kind, -1) << "only the edited team changed";
    editor.finish();
    EXPECT_EQ(editor.team(), nullptr);
}

TEST_F(EquipmentTest, TableValuesAreClampedAndTheKitFollowsTheLevel) {
    const std::string path = writeTable("equip.cod", {{"track", {{"max", "50"}, {"default", "1, 3, 40"}, {"once_cost", "-9"}}},
                                                      {"rifle", {{"max", "-2"}, {"default", "-5, 2, 2"}, {"eff", "1e30"}}}});
    loadEquipment(ProfileFile(path), 0);
    EXPECT_EQ(equipmentKind(0).max, 10);
    EXPECT_EQ(equipmentKind(0).defaultCount, 1);
    EXPECT_EQ(equipmentKind(0).onceCost, 0);
    EXPECT_EQ(equipmentKind(8).max, 0);
    EXPECT_EQ(equipmentKind(8).defaultCount, 0);
    // An efficiency of 1e30 is replaced by 0, not cut to a limit as the maximum of 50 is cut to
    // 10.
    EXPECT_EQ(equipmentKind(8).eff, 0.0f);
    // The game's reset picks the level's kit for the teams it builds.
    GameSession::get().startLevel(2);
    // Level 2's default of 40 is held to the maximum of 10. The table's triple survives the level
    // change, so level 1 later gives its 3.
    EXPECT_EQ(equipmentKind(0).defaultCount, 10);
    int tracks = 0;
    for (int s = 0; s < kEquipmentSlots; ++s) tracks += nth<AntiPoachingTeam>(kObjPoaTeam)->equipment.unit(0, s).kind == 0;
    EXPECT_EQ(tracks, 10);
    GameSession::get().startLevel(1);
    EXPECT_EQ(equipmentKind(0).defaultCount, 3);
}

} // namespace
