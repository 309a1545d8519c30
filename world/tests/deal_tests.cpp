// The deal types and the dispatch by deal identifier: costs of each kind of deal for a selection,
// tips, picking, accepting, running, start and stop on the map's cells and objects, and the deal
// log's amounts.
#include "objects_fixture.h"
#include "world/save_slot.h"

using namespace objtest;

namespace {

// Loads five objects whose order the tests rely on: villages of 10 and 20 homes at 0 and 1, the
// second with a deer park, then reserves costing 5000 and 700 at 2 and 3. Only the first reserve
// is given a leopard bonus, of 2.
class DealTest : public ObjectsTest {
protected:
    void SetUp() override {
        ObjectsTest::SetUp();
        const std::string geo = writeTable("geo.cod", {{"v_ovchn", {{"n_vil", "10"}}}, {"v_anane", {{"n_vil", "20"}, {"deer_park", "1"}}},
                                                       {"r_gorny", {{"cost", "5000"}, {"bonus", "2"}}}, {"r_lesnoy", {{"cost", "700"}}},
                                                       {"f_base", {}}});
        list->load({"v_ovchn", "v_anane", "r_gorny", "r_lesnoy", "f_base"}, ProfileFile(geo));
        list->tick();
        selection = &DealSelection::get();
    }
    // The cast is unchecked, so only indices 0 and 1 may be passed.
    Village* village(int i) const { return static_cast<Village*>(list->at(size_t(i))); }
    // computeDealCosts leaves its result in the three pending accounts, so this reads them back
    // from there. Each call replaces what was pending, which matters to a test that pays
    // afterwards.
    DealCost costOf(int32_t id) {
        computeDealCosts(id);
        return DealCost{money(kPendingOnce), money(kPendingYear), money(kPendingSale)};
    }
    DealSelection* selection = nullptr;
};

// Identifiers run from 1 to 34 with 17 and 22 left out, which makes 32 rows. An identifier above
// both gaps therefore sits three below its number: 28 is at index 25 and 34 at 31.
TEST_F(DealTest, TheTableAndItsGaps) {
    EXPECT_EQ(dealTypeAt(0)->id, 1);
    EXPECT_EQ(dealTypeAt(31)->id, 34);
    EXPECT_EQ(dealTypeAt(32)->id, 0) << "the end row";
    EXPECT_EQ(dealTypeIndex(28), 25);
    for (int32_t id : {17, 22, 0, 35, -1}) {
        EXPECT_EQ(dealTypeById(id), nullptr) << id;
        EXPECT_FALSE(openDealDialog(id)) << id;
        EXPECT_FALSE(canPickTargets(id)) << id;
        EXPECT_FALSE(canAcceptDeal(id)) << id;
        EXPECT_FALSE(isDealRunning(id)) << id;
        EXPECT_EQ(dealTipText(id), "") << id;
        // The 5 left pending shows that computing an unknown deal clears old amounts instead of
        // letting them pass for its cost.
        FinanceModel::get().add(kPendingOnce, 5);
        const DealCost c = costOf(id);
        EXPECT_EQ(c.once + c.year + c.sale, 0) << id;
        startDeal(id);
        stopDeal(id);
    }
    const std::string path = writeTable("deals.cod", {{"fod_soy", {{"once_cost", "300"}, {"year_cost", "-5"}, {"per_unit", "1"}}},
                                                      {"poa", {{"once_cost", "999"}}},
                                                      {"eco", {{"min_profit", "100"}, {"max_profit", "100"}}}});
    readDealCosts(ProfileFile(path));
    EXPECT_EQ(dealTypeById(kDealIdFodSoy)->onceCost, 300);
    EXPECT_EQ(dealTypeById(kDealIdFodSoy)->yearCost, 0) << "a negative price reads 0";
    EXPECT_EQ(dealTypeById(kDealIdPoa)->onceCost, 0) << "poa has no costs of its own";
    EXPECT_EQ(ecoMinProfit(), 100);
    // With the lowest and highest profit both 100 the income has no room to vary, so the argument
    // 55 does not matter.
    EXPECT_EQ(ecoIncome(55), 100);
}

TEST_F(DealTest, AreaDealsCostStartAndStop) {
    setCosts(kDealIdFodRoe, 1000, 250, 1);
    setCosts(kDealIdFirBrk, 10, 1000, 1);
    selection->select(kDealIdFodRoe);
    mark(0, 0, 9, 0);
    // Ten cells of 791.015625 units make 7910.15625. At 1000 per 1000 units that costs 7910 once,
    // and at 250 it comes to 1977.54 a year, of which 1977 is booked.
    DealCost c = costOf(kDealIdFodRoe);
    EXPECT_EQ(c.once, 7910);
    EXPECT_EQ(c.year, 1977);
    EXPECT_EQ(dealTipText(kDealIdFodRoe), "");
    EXPECT_EQ(dealTip(kDealIdFodRoe).n, 7910) << "7910.16 shows 7910";
    EXPECT_STREQ(dealTip(kDealIdFodRoe).key, "tips_sel_area");
    startDeal(kDealIdFodRoe);
    MapObject* field = nth(kObjFodRoe);
    EXPECT_TRUE(field->working());
    EXPECT_EQ(field->cells.size(), 10u);
    EXPECT_EQ(field->yearlyCost, 1977);
    EXPECT_FLOAT_EQ(MapGrid::get().cell(3, 0).roe.fodder, populationModel().table().roe.fod);
    EXPECT_TRUE(isDealRunning(kDealIdFodRoe));
    // A second start keeps the cells and adds only those without the deal.
    selection->select(kDealIdFodRoe);
    // Columns 5 to 14 overlap the running field in five cells, so ten marks add only five: 10 + 5
    // = 15.
    mark(5, 0, 14, 0);
    startDeal(kDealIdFodRoe);
    EXPECT_EQ(field->cells.size(), 15u);
    stopDeal(kDealIdFodRoe);
    EXPECT_FALSE(field->working());
    EXPECT_TRUE(field->cells.empty());
    EXPECT_EQ(field->yearlyCost, 0);
    EXPECT_EQ(countCells(kCellFodRoe, 0), 0);
    // Stopping must bring the fodder back to 1, not to 0 and not leave it at the table's value.
    EXPECT_FLOAT_EQ(MapGrid::get().cell(3, 0).roe.fodder, 1.0f);

    // 32 cells for a yearly cost of 1000 per 1000 units: 25312.5 units round to the even 25312.
    selection->select(kDealIdFirBrk);
    mark(0, 5, 31, 5);
    c = costOf(kDealIdFirBrk);
    EXPECT_EQ(c.year, 25312);
    // The price of 10 per 1000 units gives 253.125, booked as 253.
    EXPECT_EQ(c.once, 253);
    // The same 25312.5 units go up to 25313 in the tip but down to 25312 in the yearly cost, so
    // the two figures cannot share one rounding step.
    EXPECT_EQ(dealTip(kDealIdFirBrk).n, 25313);
}

TEST_F(DealTest, ALoadSetsEveryFieldOfTheSelectionWhateverItHeld) {
    selection->select(kDealIdFnd);
    selection->options = 0x55;
    selection->creating = false;
    // The three parameters get different values, so a load that swapped two of them would be
    // noticed.
    selection->param1 = 7;
    selection->param2 = 12345;
    selection->param3 = 9;
    selection->param4 = kAccountFir;
    SaveSlot out(std::string("unused"));
    ASSERT_TRUE(out.open(true));
    selection->serialize(out);
    ASSERT_EQ(out.buffer().size(), kSaveHeaderBytes + 22) << "param4 is not in the file";
    const std::vector<uint8_t> bytes = out.buffer();
    // Another state meanwhile, then the part loaded without a reset before it.
    selection->reset();
    selection->select(kDealIdMemPrv);
    // The -3 matches none of the saved values, so a parameter the load skipped would show up
    // below.
    selection->param1 = selection->param2 = selection->param3 = -3;
    // This one is not among the saved bytes, so the load itself has to set it to 0; otherwise the
    // account chosen here would survive into the loaded game.
    selection->param4 = kAccountEdu;
    SaveSlot in(std::string("unused"));
    ASSERT_TRUE(in.openBytes(bytes.data(), bytes.size()));
    selection->serialize(in);
    ASSERT_FALSE(in.failed());
    EXPECT_TRUE(selection->mapTarget);
    EXPECT_EQ(selection->dealId, kDealIdFnd);
    EXPECT_EQ(selection->options, 0x55u);
    EXPECT_FALSE(selection->creating);
    EXPECT_EQ(selection->param1, 7);
    EXPECT_EQ(selection->param2, 12345);
    EXPECT_EQ(selection->param3, 9);
    EXPECT_EQ(selection->param4, 0) << "the purpose of the game before the load does not stay";
}

TEST_F(DealTest, MarkRectFollowsThePickedDeal) {
    MapGrid::get().cell(2, 2).flags &= ~uint32_t(kCellFodRoeAllowed);
    MapGrid::get().cell(3, 2).flags |= kCellFodRoe;
    selection->select(kDealIdFodRoe);
    // The corners are given right to left, and the rectangle still covers columns 1 to 4 of row 2.
    // Column 2 lacks the allow bit and column 3 has the deal, which leaves 1 and 4 marked.
    markRect(CellRect{4, 2, 1, 2});
    EXPECT_EQ(countCells(kCellSelected, 0), 2) << "cells without the allow bit or with the deal stay unmarked";
    // Marking toggles: the second pass over column 1 takes its mark away and column 4 keeps its
    // own.
    markRect(CellRect{1, 2, 1, 2});
    EXPECT_EQ(countCells(kCellSelected, 0), 1) << "a marked cell loses its mark";
    // Clearing drops the picked deal as well as the marks, which is why the next rectangle is no
    // longer held to the allow bits of the roe fields.
    selection->clear();
    EXPECT_EQ(countCells(kCellSelected, 0), 0);
    markRect(CellRect{0, 0, 1, 1});
    EXPECT_EQ(countCells(kCellSelected, 0), 4) << "without a deal every active cell can be marked";
}

TEST_F(DealTest, TeamsCostAFreshKitAndSellWhatTheirsIsWorth) {
    EquipmentKind& track = equipmentKind(0);
    track.max = 4;
    // Level 2, selected below, reads this entry: a default kit is two pieces, so it costs 2 x 1000
    // once and 2 x 100 a year.
    track.defaults[2] = 2;
    track.onceCost = 1000;
    track.yearCost = 100;
    track.lifeTime = 2;
    selectEquipmentLevel(2);
    // Team 1 is used rather than team 0, so that pickedTeamIndex has to find the picked one and
    // cannot pass by returning 0.
    auto* team = nth<AntiPoachingTeam>(kObjPoaTeam, 1);
    team->equipment.resetToDefaults(0);
    // The kit lives two years, or 730 days. After 600 of them an even fall in value leaves about
    // 356 of 2000, well below the 500 tested.
    for (int i = 0; i < 600; ++i) GameClock::get().nextDay();
    // The idle team's kit is old by now; a new team starts with a new kit, and that is its cost.
    team->equipment.recompute(worldToday());
    ASSERT_LT(team->equipment.valueTotal(), 500);
    selection->select(kDealIdPoa);
    team->setFlags(kObjPicked);
    EXPECT_EQ(pickedTeamIndex(), 1);
    DealCost c = costOf(kDealIdPoa);
    EXPECT_EQ(c.once, 2000);
    EXPECT_EQ(c.year, 200);
    EXPECT_STREQ(dealTip(kDealIdPoa).key, "tips_none_area");
    // A picked team is not enough; the deal also needs marked cells to patrol.
    EXPECT_FALSE(canAcceptDeal(kDealIdPoa));
    // Both corners are included, so this marks 3 x 3 cells, the nine counted after the start.
    mark(10, 10, 12, 12);
    EXPECT_STREQ(dealTip(kDealIdPoa).key, "tips_poa_crt");
    ASSERT_TRUE(canAcceptDeal(kDealIdPoa));
    startDeal(kDealIdPoa);
    EXPECT_TRUE(team->working());
    EXPECT_EQ(team->equipment.valueTotal(), 2000);
    EXPECT_EQ(team->yearlyCost, 200);
    EXPECT_EQ(countCells(kCellPoa, 0), 9);

    // Dissolving: the kit's value is the sale; stop enabled while no equipment is edited.
    for (int i = 0; i < 365; ++i) GameClock::get().nextDay();
    selection->select(kDealIdPoa);
    // With creating off the same deal is priced as a dissolution: nothing to pay, only a sale
    // value.
    selection->creating = false;
    team->setFlags(kObjPicked);
    c = costOf(kDealIdPoa);
    EXPECT_EQ(c.once + c.year, 0);
    // The start renewed the kit, so 365 of its 730 days are used and half of 2000 remains.
    EXPECT_EQ(c.sale, 1000) << "half its life left";
    EXPECT_TRUE(isDealRunning(kDealIdPoa));
    // While the editor holds the team the two answers swap: the deal does not count as running but
    // can be accepted. finish() has to come before the stop below.
    EquipmentEditor::get().edit(team);
    EXPECT_FALSE(isDealRunning(kDealIdPoa));
    EXPECT_TRUE(canAcceptDeal(kDealIdPoa));
    EquipmentEditor::get().finish();
    stopDeal(kDealIdPoa);
    EXPECT_FALSE(team->working());
    EXPECT_EQ(countCells(kCellPoa, 0), 0);
    EXPECT_FLOAT_EQ(MapGrid::get().cell(11, 11).patrol, 0.0f);
}

TEST_F(DealTest, VillageProgrammesAndTheirPicks) {
    setCosts(3, 10, 1, 1); // edu_lec per home
    setCosts(4, 100, 5, 0); // edu_sch per village
    setCosts(9, 7, 0, 1);   // emp_agr per home
    Village* a = village(0); // 10 homes
    Village* b = village(1); // 20 homes, a deer park
    selection->select(kDealIdEdu);
    // Two programmes with different pricing are chosen together. Village a pays 10 x 10 for the
    // lectures and a flat 100 for the school, b pays 10 x 20 and the same 100, so 500 in all.
    selection->options = kVilEduLec | kVilEduSch;
    EXPECT_TRUE(villagePickable(*a));
    a->setFlags(kObjPicked);
    b->setFlags(kObjPicked);
    EXPECT_EQ(dealTip(kDealIdEdu).n, 2);
    DealCost c = costOf(kDealIdEdu);
    EXPECT_EQ(c.once, 10 * 10 + 100 + 10 * 20 + 100);
    EXPECT_EQ(c.year, 10 + 5 + 20 + 5);
    startDeal(kDealIdEdu);
    EXPECT_TRUE(a->hasAll(0x300000));
    EXPECT_EQ(a->yearlyCost, 15);
    EXPECT_TRUE(isDealRunning(kDealIdEdu));
    // An option a village holds already is not sold to it again.
    selection->select(kDealIdEdu);
    a->setFlags(kObjPicked);
    EXPECT_FALSE(villagePickable(*a)) << "it holds every chosen option";
    // The village is picked and the options are still chosen, yet the cost is 0, because each
    // option is checked against what the village already holds.
    EXPECT_EQ(costOf(kDealIdEdu).once, 0);

    // Employment: never in a village with a deer park, and not at all once park rules exist.
    selection->select(kDealIdEmp);
    selection->options = kVilEmpAgr;
    EXPECT_TRUE(villagePickable(*a));
    EXPECT_FALSE(villagePickable(*b)) << "b keeps a deer park";
    // One eligible village is enough for picking to be offered; here it is a, since the deer park
    // rules out b.
    EXPECT_TRUE(canPickTargets(kDealIdEmp));
    selection->options = kVilEduLec;
    EXPECT_FALSE(villagePickable(*a)) << "no employment option chosen";
    EXPECT_FALSE(canPickTargets(kDealIdEmp));
    selection->options = kVilEmpAgr;
    a->setFlags(kObjPicked);
    EXPECT_EQ(costOf(kDealIdEmp).once, 70);
    // The flag is set on b alone, yet picking closes for a too, so the check looks at the villages
    // together and not only at the picked one.
    b->setFlags(kVilParkRules);
    EXPECT_FALSE(canPickTargets(kDealIdEmp));
    EXPECT_STREQ(dealTip(kDealIdEmp).key, "tips_prk_rst_ok");
    b->clearFlags(kVilParkRules);

    stopDeal(kDealIdEdu);
    EXPECT_FALSE(a->has(kVilEducation));
    EXPECT_EQ(a->yearlyCost, 0);
    EXPECT_FALSE(isDealRunning(kDealIdEdu));
}

TEST_F(DealTest, EvictionRecallParksAndReserves) {
    // Here both prices are paid once: 500 for each village and 3 for each home, which gives 530
    // for a and 560 for b. The recall below uses its pair differently, 2 per home once and a flat
    // 40 a year.
    setCosts(kDealIdEvi, 500, 3);
    setCosts(kDealIdRcl, 2, 40);
    setCosts(kDealIdPrkRst, 900, 90);
    Village* a = village(0);
    Village* b = village(1);
    LeopardCounter& counter = LeopardCounter::get();
    // Changes are measured against the bonus at hand, so the test does not depend on the counter's
    // starting value.
    const float bonus = counter.bonus();

    selection->select(kDealIdEvi);
    a->setFlags(kObjPicked);
    b->setFlags(kObjPicked);
    DealCost c = costOf(kDealIdEvi);
    EXPECT_EQ(c.once, 10 * 3 + 500 + 20 * 3 + 500);
    EXPECT_EQ(c.year, 0);
    startDeal(kDealIdEvi);
    EXPECT_TRUE(a->has(kVilEvicted));
    // Both villages are evicted but only b has a deer park, so the bonus falls by 1, not by 2.
    EXPECT_FLOAT_EQ(counter.bonus(), bonus - 1.0f) << "only the village with a park costs a leopard";
    selection->select(kDealIdRcl);
    EXPECT_TRUE(villagePickable(*a)) << "an evicted village can be picked only for the recall";
    a->setFlags(kObjPicked);
    c = costOf(kDealIdRcl);
    EXPECT_EQ(c.once, 20);
    EXPECT_EQ(c.year, 40);
    startDeal(kDealIdRcl);
    EXPECT_TRUE(a->has(kVilRecalled));
    EXPECT_FALSE(a->has(kVilEvicted));
    selection->select(kDealIdEco);
    EXPECT_FALSE(villagePickable(*a)) << "a recalled village never";

    selection->select(kDealIdPrkRst);
    EXPECT_EQ(costOf(kDealIdPrkRst).once, 900);
    // The eviction above still marks b; lifting it makes b an ordinary village with a park again
    // before the rules are introduced.
    b->clearFlags(kVilEvicted);
    startDeal(kDealIdPrkRst);
    EXPECT_TRUE(b->hasAll(kVilDeerPark | kVilParkRules));
    EXPECT_FALSE(a->has(kVilParkRules)) << "recalled villages take no part";
    EXPECT_EQ(costOf(kDealIdPrkRst).once, 0) << "the rules exist already";

    // Reserves: the sum of the picked ones' costs, then their leopards join the count.
    selection->select(kDealIdRsv);
    EXPECT_STREQ(dealTip(kDealIdRsv).key, "tips_rsv_none");
    list->at(2)->setFlags(kObjPicked);
    list->at(3)->setFlags(kObjPicked);
    // The two reserves cost 5000 + 700.
    EXPECT_EQ(costOf(kDealIdRsv).once, 5700);
    const float before = counter.bonus();
    startDeal(kDealIdRsv);
    EXPECT_TRUE(list->at(2)->working() && list->at(3)->working());
    // Only the first reserve has a bonus in the table, so the pair adds 2 + 0.
    EXPECT_FLOAT_EQ(counter.bonus(), before + 2.0f);
    EXPECT_STREQ(dealTip(kDealIdRsv).key, "tips_rsv_ok");
}

TEST_F(DealTest, RaidsNeedExactlyOneFreeCell) {
    selection->select(kDealIdRei);
    EXPECT_FALSE(canAcceptDeal(kDealIdRei)) << "no cell";
    mark(1, 1, 2, 1);
    EXPECT_FALSE(canAcceptDeal(kDealIdRei)) << "two cells";
    // Marked cells that already carry a raid are left out of the count: two marks less one make
    // the single free cell the deal asks for.
    MapGrid::get().cell(2, 1).flags |= kCellRei;
    EXPECT_TRUE(canAcceptDeal(kDealIdRei)) << "one of the two carries a raid already";
    // Nothing but this flag changes, and the same marks turn from acceptable into running, with no
    // cost left to pay.
    selection->creating = false;
    EXPECT_FALSE(canAcceptDeal(kDealIdRei));
    EXPECT_TRUE(isDealRunning(kDealIdRei));
    EXPECT_EQ(costOf(kDealIdRei).once, 0);
}

TEST_F(DealTest, OnceOnlyDealsAndTheLogOfWhatWasPaid) {
    setCosts(kDealIdFirTea, 800, 365);
    // The hook below captures nothing, so the amounts it receives have to go to a static array.
    static int32_t logged[3];
    dealTargets().logDeal = [](int32_t id, int32_t once, int32_t year, const DealSelection&) {
        logged[0] = id;
        logged[1] = once;
        logged[2] = year;
    };
    setMoney(kAccountFir, 5000);
    selection->select(kDealIdFirTea);
    EXPECT_STREQ(dealTip(kDealIdFirTea).key, "tips_fir_tea_none");
    computeDealCosts(kDealIdFirTea);
    PaymentRequest r;
    r.account = kAccountFir;
    ASSERT_TRUE(FinanceModel::get().check(r));
    FinanceModel::get().pay(r);
    // Adding 1 makes the pending amount differ from the 800 already paid; a log that read the
    // pending account at the start would show it.
    FinanceModel::get().add(kPendingOnce, 1); // what a dialog might show afterwards
    startDeal(kDealIdFirTea);
    EXPECT_EQ(logged[0], kDealIdFirTea);
    EXPECT_EQ(logged[1], 800) << "the amounts the payment took, not what is pending now";
    EXPECT_EQ(logged[2], 365);
    EXPECT_EQ(money(kAccountFir), 4200);
    EXPECT_TRUE(isDealRunning(kDealIdFirTea));
    EXPECT_EQ(costOf(kDealIdFirTea).once, 0) << "it runs already";
    setMoney(kAccountFir, 100);
    days(1);
    // At 365 a year the deal costs 1 a day, so the 30 taken here equals thirty days' worth: 100 -
    // 30 = 70.
    EXPECT_EQ(money(kAccountFir), 70);
    stopDeal(kDealIdFirTea);
    EXPECT_FALSE(isDealRunning(kDealIdFirTea));
}

TEST_F(DealTest, ScenarioHelpers) {
    setCosts(kDealIdWin, 10, 20);
    setCosts(kDealIdVac, 1000, 0);
    MapGrid& grid = MapGrid::get();
    int32_t grazed = 0;
    // A cell with both roe and deer counts once, as the two tests are joined by "or".
    for (MapCell* c = grid.firstCell(); c; c = c->next) grazed += c->roe.value > 0 || c->deer.value > 0;
    ASSERT_GT(grazed, 0);
    // The 30 is the sum of both prices, 10 + 20, charged per 1000 units of grazed area. A hundred
    // such cells would cost 2373.
    EXPECT_EQ(winterCost(), int32_t(std::lrint(double(grazed) * 30 * 791.015625 * 0.001)));
    grid.cell(0, 0).flags |= kCellMuskFull | kCellRoeFull;
    grid.cell(1, 0).flags |= kCellDeerFull;
    // Two cells are affected, 1582.03 units at 1000 per 1000. The first carries two species' flags
    // but is charged once.
    EXPECT_EQ(epizooticCost(), 1582);
    protectCells();
    // Protection follows the full flags species by species, so this cell gets the musk and roe
    // marks and not the deer one.
    EXPECT_EQ(grid.cell(0, 0).flags & kCellVaccinated, kCellMuskVaccinated | kCellRoeVaccinated);
    const float roe = grid.cell(0, 0).roe.value;
    // The model hands out its table as const, so the test casts that away to set a factor with a
    // visible effect: at 0.5 the roe here end at half.
    const_cast<MathTable&>(populationModel().table()).shooting[1] = 0.5f;
    applyEpizootic();
    EXPECT_FLOAT_EQ(grid.cell(0, 0).roe.value, roe * 0.5f);
    village(1)->clearFlags(kVilParkRules | kVilParkGrant);
    // Only b has a deer park, and with both the rules and the grant cleared nothing keeps it, so
    // the returned count is 1.
    EXPECT_EQ(dropUnruledParks(), 1);
    EXPECT_FALSE(village(1)->has(kVilDeerPark));
}

} // namespace
