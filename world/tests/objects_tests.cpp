// The map objects and their list: building from geo_enum.ini and geo.cod, the kinds' effects on
// the cells, their periodic checks, the running deals' payments with the question and the common
// account, and the objects' part of the save.
#include "objects_fixture.h"
#include "world/save_slot.h"

using namespace objtest;

namespace {

using ListTest = ObjectsTest;

// A picture of the mask kind whose pixels the test decides.
struct FakeMask : Image {
    // The null arguments leave the base picture without data, and the setters do nothing. What a
    // caller sees comes from the pixel function, which is called anew for each query and must
    // therefore give the same answer for the same point.
    explicit FakeMask(std::function<int(int, int)> f) : Image(nullptr, nullptr), pixel(std::move(f)) {}
    void setX(int) override {}
    void setY(int) override {}
    int x() const override { return 0; }
    int y() const override { return 0; }
    // The picture is as large as the 64 x 64 grid, so a pixel's position can be read directly as
    // the cell's position.
    int width() const override { return 64; }
    int height() const override { return 64; }
    void moveX(int) override {}
    void moveY(int) override {}
    void moveBy(int, int) override {}
    int pixelAt(int px, int py) const override { return pixel(px, py); }
    // A negative pixel is the transparent one. pixelAt still returns it unchanged, so code that
    // tests colour bits has to ask here first.
    bool isTransparentAt(int px, int py) const override { return pixel(px, py) < 0; }
    void draw(OgSurface*) const override {}
    std::function<int(int, int)> pixel;
};

// The keys passed to load decide which objects are made and in what order; the table only supplies
// their values. The keyed objects come first and the fixed ones follow, which is why the test can
// address both by index.
TEST_F(ListTest, BuildsTheKeysOfKnownKindsAndTheFixedObjects) {
    const std::string geo = writeTable("geo.cod", {{"v_gorna", {{"wxy", "522 1674"}, {"tof", "14 -10"}, {"n_vil", "90"}, {"k_vil", "1.5"}, {"deer_park", "1"}}},
                                                   {"r_gorny", {{"wxy", "100 200"}, {"cost", "14000"}, {"bonus", "2"}, {"working", "1"}}},
                                                   {"d_lake", {{"wxy", "10 20"}, {"water", "1"}, {"on_x3", "1"}}}});
    // Of the six keys, "q_unknown" and the empty one are dropped without leaving a gap, so r_gorny
    // moves up to index 2 and v_nowhere to index 3. The latter has a known prefix but no section
    // in the table.
    list->load({"d_lake", "v_gorna", "q_unknown", "", "r_gorny", "v_nowhere"}, ProfileFile(geo));
    ASSERT_EQ(list->size(), 4u + 36u) << "a key of no known kind makes no object";
    EXPECT_EQ(list->at(0)->type, kObjArea);
    EXPECT_TRUE(list->at(0)->hasAll(kAreaWater | kAreaOnX3));
    auto* v = static_cast<Village*>(list->at(1));
    // The section written above holds neither this bit nor the second position checked below, so
    // both must reach the village from somewhere other than geo.cod.
    EXPECT_EQ(v->bit, 0x4u);
    EXPECT_EQ(v->pos, (Point{522, 1674}));
    // "tof" is an offset from the position: 522 + 14 = 536 and 1674 - 10 = 1664.
    EXPECT_EQ(v->labelPos, (Point{536, 1664}));
    EXPECT_EQ(v->pos2, (Point{1294, 649}));
    EXPECT_EQ(v->homes, 90);
    EXPECT_FLOAT_EQ(v->weight, 1.5f);
    EXPECT_TRUE(v->has(kVilDeerPark));
    auto* r = static_cast<Reserve*>(list->at(2));
    EXPECT_EQ(r->cost, 14000);
    EXPECT_EQ(r->bonus, 2);
    EXPECT_TRUE(r->working());
    auto* missing = static_cast<Village*>(list->at(3));
    EXPECT_EQ(missing->bit, 0u) << "a village outside the table keeps no bit";
    EXPECT_EQ(missing->pos, (Point{0, 0})) << "a missing section reads zeros";
    // Then ten teams numbered from 1, ten raid teams, eight event areas, two event objects, six fields.
    int order[] = {kObjPoaTeam, kObjRaidTeam, kObjEventArea, kObjEvent15, kObjEvent16, kObjFodSoy, kObjFodSol,
                   kObjFodMus, kObjFodRoe, kObjFirPrp, kObjFirBrk};
    int counts[] = {10, 10, 8, 1, 1, 1, 1, 1, 1, 1, 1};
    // The index starts behind the four keyed objects and runs on through both loops, so the test
    // fixes the order of the kinds as well as their numbers. The counts add up to the 36 of the
    // size check.
    size_t i = 4;
    for (int k = 0; k < 11; ++k)
        for (int n = 0; n < counts[k]; ++n, ++i) ASSERT_EQ(list->at(i)->type, order[k]) << i;
    // The name carries a leading blank, which also shows up in the messages that quote it.
    EXPECT_EQ(nth(kObjPoaTeam, 0)->name, " 1");
    EXPECT_EQ(nth(kObjPoaTeam, 9)->name, " 10");
    list->reload();
    EXPECT_EQ(nth(kObjPoaTeam, 0)->name, " 1") << "a reset numbers the new teams from 1 again";
    // A count of 20 here would mean that the reload left the previous ten teams alive or did not
    // count them off.
    EXPECT_EQ(AntiPoachingTeam::liveCount(), 10);
    // Every user of the fire base and the genetic site copes without them.
    EXPECT_EQ(findObject(kObjFireBase), nullptr);
    // No key with the prefix of either object was loaded, so both calls meet a null lookup. They
    // have to return without starting a deal, and the tick that follows has to get through as
    // well.
    startFireTeam();
    startGenetic();
    EXPECT_FALSE(isDealRunning(kDealIdFirTea));
    list->tick();
}

TEST_F(ListTest, MasksCountOnlyGreenPixelsThatAreNotTransparent) {
    Village v;
    // -1 (transparent, every bit set), green, red, and a green pixel at the far corner.
    FakeMask mask([](int x, int y) {
        // As a number, -1 has the green bits set too, so a colour test made before the
        // transparency test would wrongly take this pixel as a cell.
        if (x == 1 && y == 0) return -1;
        if (x == 2 && y == 0) return 0x07e0;
        if (x == 3 && y == 0) return 0xf800;
        // In a 16-bit 5-6-5 pixel the green bits are 0x07e0, and 0x0020 is the lowest of them. Any
        // green at all makes a cell, however dark, while 0xf800 is pure red and makes none.
        if (x == 63 && y == 63) return 0x0020;
        return 0;
    });
    ASSERT_TRUE(cellsFromMask(v, mask));
    // The cells are listed as x, y, and the far corner shows that the last row and column are
    // scanned too.
    EXPECT_EQ(v.cells, (std::vector<CellPos>{{2, 0}, {63, 63}}));
    FakeMask empty([](int, int) { return -1; });
    cellsFromMask(v, empty);
    EXPECT_EQ(v.cells.size(), 2u) << "a mask without cells leaves the cells as they were";
}

// Each code depends on which of a cell's four direct neighbours belong to the same set: 13 for
// none, 0 for all four, and a separate code when only the east, west, south or north one is
// present. The codes come back in the order of the cells, so the middle cell's 0 stands first in
// the fourth case.
TEST_F(ListTest, OutlineCodesOfReserveCells) {
    struct Case {
        std::vector<CellPos> cells;
        std::vector<int32_t> codes;
    } cases[] = {
        {{{5, 5}}, {13}},
        {{{5, 5}, {6, 5}}, {11, 12}},                         // east, west neighbour
        {{{5, 5}, {5, 6}}, {9, 10}},                          // south, north neighbour
        {{{5, 5}, {4, 5}, {6, 5}, {5, 4}, {5, 6}}, {0, 11, 12, 9, 10}}, // the middle has all four
        {{{0, 0}, {63, 0}}, {13, 13}},                        // the map's edge is outside
    };
    // In the last case the two cells share a row at opposite ends. A neighbour lookup that wrapped
    // around at 64 would join them and give something other than 13 twice.
    for (const Case& c : cases) EXPECT_EQ(outlineCodes(c.cells), c.codes);
}

// The factor is 1 up to effArea, 0 from maxArea on, and falls in a straight line between them. The
// expected numbers correspond to about 791.016 area units a cell: 11 cells make 8701.2, and (32000
// - 8701.2) / 24000 = 0.970785. Ten cells (7910) are still below 8000, and 41 (32432) are already
// beyond 32000.
TEST_F(ListTest, TeamProtectionFallsWithItsArea) {
    // The model hands its table out as const. The cast writes into the model's own table, so the
    // limits set here are the ones the team's calculation reads.
    auto& poa = const_cast<MathTable&>(populationModel().table()).poa;
    poa.effArea = 8000;
    poa.maxArea = 32000;
    EquipmentKind& persn = equipmentKind(17);
    persn.eff = 0.1f;
    // SetUp zeroed the equipment kinds, so at level 2 this single unit with an effect of 0.1 is
    // what the patrol value below is made of.
    persn.defaults[2] = 1;
    persn.lifeTime = 30;
    selectEquipmentLevel(2);
    struct Case {
        int32_t cells;
        float factor;
    } cases[] = {{10, 1.0f}, {11, 0.970785f}, {31, 0.311605f}, {32, 0.278646f}, {40, 0.014974f}, {41, 0.0f}, {95, 0.0f}};
    for (const Case& c : cases) {
        // Grid and list are built afresh for each case; otherwise the patrol values and the
        // running team of the previous case would carry over into the next.
        MapGrid::get().build(worldtest::landRect(0, 0, 63, 63, 30));
        list->load({}, ProfileFile());
        auto* team = nth<AntiPoachingTeam>(kObjPoaTeam);
        DealSelection::get().select(kDealIdPoa);
        team->setFlags(kObjPicked);
        // The cells fill row 0 first and then row 1, so 95 cells reach x = 30 of the second row.
        // Cell (0, 0) is thus part of each case and can stand for the whole area.
        for (int32_t i = 0; i < c.cells; ++i) MapGrid::get().cell(i % 64, i / 64).flags |= kCellSelected;
        ASSERT_TRUE(canAcceptDeal(kDealIdPoa));
        startDeal(kDealIdPoa);
        // startDeal hands the selected cells to the team; the protection on the map is read only
        // after this tick.
        list->tick();
        ASSERT_EQ(int32_t(team->cells.size()), c.cells);
        EXPECT_NEAR(team->areaFactor(), c.factor, 1e-5f) << c.cells;
        EXPECT_NEAR(MapGrid::get().cell(0, 0).patrol, c.factor * 0.1f, 1e-6f) << c.cells;
        EXPECT_NEAR(team->shownEfficiency(), c.factor * 0.5f, 1e-5f) << c.cells;
        EXPECT_EQ(countCells(kCellSelected, 0), 0) << "the team's cells lose their marks";
    }
}

// A payment is the yearly cost x 30 / 365, cut to a whole number, and it goes through only if the
// account holds more than that amount. The two balances, 171 and 170, lie on either side of this
// limit.
TEST_F(ListTest, RunningDealsPayMonthlyFromTheirAccounts) {
    auto* raid = nth<RaidTeam>(kObjRaidTeam);
    setCosts(kDealIdRei, 0, 2080); // 2080 x 30 / 365 = 170.96: each payment takes 170
    // The flag is set directly instead of through startDeal, so the yearly cost has to be filled
    // in by the tick, which the check after the first day confirms.
    raid->setFlags(kObjWorking);
    setMoney(kAccountFod, 171);
    days(1);
    EXPECT_EQ(raid->yearlyCost, 2080);
    EXPECT_EQ(list->nextPayDay, 31) << "the first payment falls on the first day";
    EXPECT_EQ(money(kAccountFod), 1);
    // An account that holds exactly one payment is not paid from: it is emptied and the deal stops.
    setMoney(kAccountFod, 170);
    days(30);
    EXPECT_EQ(money(kAccountFod), 170) << "not due before day 32";
    // Payments fall due when the day is past nextPayDay, not on it. With 31 stored, day 31 passes
    // without a payment and day 32 brings the next, so payments lie 31 days apart.
    days(1);
    EXPECT_EQ(money(kAccountFod), 0);
    EXPECT_FALSE(raid->working());
    EXPECT_TRUE(MessageQueue::get().empty()) << "without the messages setting nothing is asked";
}

// The test walks one team through each way a short account can end: question, yes, return to its
// own account, and silence. It calls payRunningDeals directly, so no days have to pass between the
// payments.
TEST_F(ListTest, TheQuestionThenTheCommonAccount) {
    setMessagesEnabled(true);
    EquipmentKind& persn = equipmentKind(17);
    persn.yearCost = 3650; // 300 a payment
    persn.lifeTime = 30;
    persn.defaults[2] = 1;
    selectEquipmentLevel(2);
    // The list is loaded again after the level is chosen, so that the teams under test are created
    // with this equipment in force.
    list->load({}, ProfileFile());
    auto* team = nth<AntiPoachingTeam>(kObjPoaTeam, 2);
    team->setFlags(kObjWorking);
    list->tick();
    ASSERT_EQ(team->yearlyCost, 3650);
    setMoney(kAccountPoa, 250);
    setMoney(kAccountCommon, 1000);
    // 250 is less than the payment of 300. The account is emptied all the same, and the deal keeps
    // running while the question is open.
    list->payRunningDeals();
    EXPECT_EQ(money(kAccountPoa), 0) << "what the account held is taken";
    ASSERT_EQ(MessageQueue::get().size(), 1u);
    const MessageEntry* e = MessageQueue::get().front();
    EXPECT_EQ(e->id, kMsgNoMoney);
    EXPECT_EQ(e->group, 0) << "the poa deal's adviser";
    // The message points into the team itself, so the team must stay alive for as long as the
    // message can still be answered.
    EXPECT_EQ(e->reply, &team->answer);
    // Index 2 is the third team, named " 3"; the blank inside the brackets belongs to the name.
    EXPECT_EQ(MessageParams::get().get(e->paramSet, "<deal>"), " ( 3)") << "the deal's text and the team's name";
    EXPECT_EQ(team->questionPending, 1);

    team->answer = 1; // the player says yes
    MessageQueue::get().clear();
    // The yes is acted on at the next payment, not when it is given: the common account falls from
    // 1000 to 700 and the question is closed.
    list->payRunningDeals();
    EXPECT_EQ(team->fromCommon, 1);
    EXPECT_EQ(money(kAccountCommon), 700);
    EXPECT_EQ(team->questionPending, 0);
    setMoney(kAccountPoa, 301);
    // The source is chosen before the own account is looked at again. This payment still comes
    // from the common account (700 to 400), and 301 being more than 300 switches the team back for
    // the following one.
    list->payRunningDeals();
    EXPECT_EQ(money(kAccountCommon), 400);
    EXPECT_EQ(team->fromCommon, 0) << "its own account holds more than a payment again";
    list->payRunningDeals();
    EXPECT_EQ(money(kAccountPoa), 1);

    // No answer (the message went unseen) stops the deal at the next payment.
    list->payRunningDeals();
    ASSERT_EQ(team->questionPending, 1);
    MessageQueue::get().clear();
    list->payRunningDeals();
    EXPECT_FALSE(team->working());
    ASSERT_EQ(MessageQueue::get().size(), 1u);
    EXPECT_EQ(MessageQueue::get().front()->id, kMsgStoppedNoMoney);

    // From the common account until it holds no more than a payment.
    auto* raid = nth<RaidTeam>(kObjRaidTeam);
    setCosts(kDealIdRei, 0, 3650);
    raid->setFlags(kObjWorking);
    list->tick();
    // Setting the switch by hand skips the question, so the raid team draws on the common account
    // at once. With exactly 300 there, the limit that applies to a deal's own account is shown to
    // hold here as well.
    raid->fromCommon = 1;
    setMoney(kAccountCommon, 300);
    MessageQueue::get().clear();
    list->payRunningDeals();
    EXPECT_EQ(money(kAccountCommon), 0);
    EXPECT_FALSE(raid->working());
    ASSERT_FALSE(MessageQueue::get().empty());
    EXPECT_EQ(MessageQueue::get().front()->id, kMsgNoCommonMoney);
    EXPECT_EQ(MessageQueue::get().front()->group, 1);
}

// Both villages reach cell (4, 3). A cell keeps one bit for each village but a single protection
// value, so removing a village means working the value out again from those that remain.
TEST_F(ListTest, VillagesShareACellAndComeBack) {
    auto& t = const_cast<MathTable&>(populationModel().table());
    t.poa.eduLec = 0.1f;
    t.poa.eduSch = 0.2f;
    t.poa.hun = 0.05f;
    const std::string geo = writeTable("geo.cod", {{"v_ovchn", {{"k_vil", "1"}}}, {"v_anane", {{"k_vil", "2"}}}});
    list->load({"v_ovchn", "v_anane"}, ProfileFile(geo));
    auto* a = static_cast<Village*>(list->at(0));
    auto* b = static_cast<Village*>(list->at(1));
    a->cells = {{3, 3}, {4, 3}};
    b->cells = {{4, 3}};
    a->setFlags(kVilEduLec);
    b->setFlags(kVilEduSch);
    list->tick();
    MapCell& shared = MapGrid::get().cell(4, 3);
    EXPECT_EQ(shared.villages, 0x3u);
    // The second village gives 0.2 x 2 = 0.4 and the first 0.1 x 1 = 0.1. The result is neither
    // their sum nor dependent on which is larger.
    EXPECT_FLOAT_EQ(shared.villageProtection, 0.4f) << "the last village applied decides";
    // Evicting the second recomputes the cell from the first, which still reaches it.
    b->setFlags(kVilEvicted);
    // The flag was set without going through a deal, so the day from which the return is counted
    // has to be set here too.
    b->closedDay = GameClock::get().totalDays();
    list->tick();
    EXPECT_EQ(shared.villages, 0x1u);
    EXPECT_FLOAT_EQ(shared.villageProtection, 0.1f);
    EXPECT_FLOAT_EQ(shared.hunting, 0.05f);
    EXPECT_FALSE(b->has(kVilEduSch)) << "an eviction ends the village's programmes";
    // SetUp sets eviAlive to 730, and one day more puts the village past that wait.
    days(731);
    EXPECT_FALSE(b->has(kVilEvicted)) << "the village comes back after evi_alive days";
    bool told = false;
    // The loop empties the queue and remembers whether the message came by, because other messages
    // may stand in front of it. It arrives although SetUp switched the messages setting off.
    for (; !MessageQueue::get().empty(); MessageQueue::get().dispatch()) told = told || MessageQueue::get().front()->id == kMsgVillageAlive;
    EXPECT_TRUE(told);
}

TEST_F(ListTest, AParkWithEcotourismPaysOnceAYear) {
    // Equal limits leave a range of one value, so the yearly profit is known exactly.
    setEcoProfitRange(2000, 2000);
    const std::string geo = writeTable("geo.cod", {{"v_gorna", {{"deer_park", "1"}}}});
    list->load({"v_gorna"}, ProfileFile(geo));
    auto* v = static_cast<Village*>(list->at(0));
    v->setFlags(kVilEcotourism);
    v->parkDay = 0;
    // The wait is 730 days from parkDay. On day 731 the park begins to work, but the first profit
    // needs a further full year, hence the 366 days below.
    days(731);
    EXPECT_TRUE(v->has(kVilParkWorks)) << "visitors come after eco_wait days";
    EXPECT_EQ(money(kAccountCommon), 0);
    days(366);
    EXPECT_EQ(money(kAccountCommon), 2000);
    // The range is not part of what this fixture's TearDown resets, so the test puts it back
    // itself.
    setEcoProfitRange(0, 0);
}

TEST_F(ListTest, TheGeneticSitePaysFromFodderAndStopsCleanly) {
    setCosts(kDealIdGen, 100, 3650);
    const std::string geo = writeTable("geo.cod", {{"g_centre", {{"wxy", "1 2"}}}});
    list->load({"g_centre"}, ProfileFile(geo));
    MapObject* site = list->at(0);
    EXPECT_EQ(site->accountId(), kAccountFod);
    startDeal(kDealIdGen);
    // startDeal fills in the yearly cost at once, unlike a working flag set by hand, which needs a
    // tick. The effect on the leopards is checked only after the tick.
    EXPECT_EQ(site->yearlyCost, 3650);
    list->tick();
    EXPECT_FLOAT_EQ(populationModel().leopardVariant(), populationModel().table().leo.gnu);
    // The balance is set after the start, so the one-time cost of 100 plays no part. One payment
    // is 3650 x 30 / 365 = 300, which leaves 700.
    setMoney(kAccountFod, 1000);
    days(1);
    EXPECT_EQ(money(kAccountFod), 700);
    // Stopping takes back the cost and the leopard variant immediately; no tick lies between this
    // call and the checks.
    site->stop();
    EXPECT_FALSE(site->working());
    EXPECT_EQ(site->yearlyCost, 0);
    EXPECT_FLOAT_EQ(populationModel().leopardVariant(), 1.0f);
}

TEST_F(ListTest, ARaidEndsByItself) {
    auto* raid = nth<RaidTeam>(kObjRaidTeam, 1);
    setCosts(kDealIdRei, 10, 20);
    // A yearly cost of 20 makes payments of 1, so 1000 easily lasts the year. The raid therefore
    // ends by its time limit and not for lack of money.
    setMoney(kAccountFod, 1000);
    DealSelection::get().select(kDealIdRei);
    raid->setFlags(kObjPicked);
    // The deal needs a picked team and a marked area, both set before canAcceptDeal is asked.
    mark(7, 7, 7, 7);
    ASSERT_TRUE(canAcceptDeal(kDealIdRei));
    startDeal(kDealIdRei);
    EXPECT_TRUE(MapGrid::get().cell(7, 7).flags & kCellRei);
    EXPECT_EQ(raid->yearlyCost, 20);
    // reiClose is 365 in SetUp, so the raid is over on day 366. Its end must also clear the mark
    // on the map cell, not just the team's own list.
    days(366);
    EXPECT_FALSE(raid->working());
    EXPECT_TRUE(raid->cells.empty());
    EXPECT_FALSE(MapGrid::get().cell(7, 7).flags & kCellRei);
    EXPECT_EQ(raid->yearlyCost, 0);
    ASSERT_FALSE(MessageQueue::get().empty());
    EXPECT_EQ(MessageQueue::get().front()->id, kMsgRaidClosed);
}

TEST_F(ListTest, ObjectsTravelWithTheSave) {
    const std::string geo = writeTable("geo.cod", {{"r_gorny", {{"cost", "5"}}}, {"v_gorna", {{"n_vil", "3"}}}});
    const std::vector<std::string> keys = {"r_gorny", "v_gorna"};
    list->load(keys, ProfileFile(geo));
    list->at(0)->cells = {{1, 1}, {2, 1}};
    auto* v = static_cast<Village*>(list->at(1));
    v->closedDay = 77;
    v->parkDay = 88;
    auto* team = nth<AntiPoachingTeam>(kObjPoaTeam, 4);
    team->setFlags(kObjWorking);
    team->cells = {{9, 9}};
    team->lastYearDay = 5;
    team->equipment.unit(3, 2) = EquipmentUnit{3, 40};
    team->questionPending = 1;
    list->nextPayDay = 123;
    SaveSlot out(0, "/nonexistent/");
    out.open(true);
    // The same serialize call writes or reads, depending on how the slot was opened, so both
    // directions share one order of fields.
    list->serialize(out);

    // Loading the same keys gives fresh objects with default values in the same order. What the
    // checks find afterwards can then only come from the slot.
    list->load(keys, ProfileFile(geo));
    SaveSlot in(0, "/nonexistent/");
    ASSERT_TRUE(in.openBytes(out.buffer().data(), out.buffer().size()));
    list->serialize(in);
    ASSERT_FALSE(in.failed());
    EXPECT_EQ(list->nextPayDay, 123);
    // The two cells lie side by side, so the outline has the codes for an east and a west
    // neighbour.
    EXPECT_EQ(list->at(0)->cellValues, (std::vector<int32_t>{11, 12})) << "the outline is computed again";
    EXPECT_EQ(static_cast<Village*>(list->at(1))->parkDay, 88);
    // The load replaced the objects, so the earlier pointer is no longer valid and the team has to
    // be looked up again.
    team = nth<AntiPoachingTeam>(kObjPoaTeam, 4);
    EXPECT_TRUE(team->working());
    EXPECT_EQ(team->cells, (std::vector<CellPos>{{9, 9}}));
    EXPECT_EQ(team->equipment.unit(3, 2).kind, 3);
    EXPECT_EQ(team->lastYearDay, 5);
    EXPECT_EQ(team->questionPending, 1);

    // A cell outside the grid fails the load.
    std::vector<uint8_t> bad = out.buffer();
    // The offset counts on r_gorny being the first object and on the bytes saved ahead of its
    // cells. A change to those fields in the save moves it.
    const size_t firstCell = kSaveHeaderBytes + 21;
    // Coordinates run from 0 to 63, so 64 is the first value outside the grid.
    bad[firstCell] = 64;
    SaveSlot broken(0, "/nonexistent/");
    ASSERT_TRUE(broken.openBytes(bad.data(), bad.size()));
    list->serialize(broken);
    EXPECT_TRUE(broken.failed());
}

} // namespace
