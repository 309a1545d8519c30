// The office: office.cod, the advice schedules, the salaries, the invitations and their order,
// the adviser's question and the solver's own deal, the best block, and the office's part of the
// save.
#include "events_fixture.h"
#include "world/save_slot.h"

using namespace evtest;

namespace {

// Starts each test from an office with no one hired, so a test pays salaries, gets advice or sees
// invitations only for what it sets up itself. The advisers belong to the office singleton, and
// hire changes them in place.
class OfficeTest : public EventsTest {
protected:
    void SetUp() override {
        EventsTest::SetUp();
        office = &Office::get();
        office->reset(2); // no table: everyone not hired, no salary
        office->setInvitationWait(1 << 20); // no invitations unless a test asks for them
    }
    // The adviser in a mode with a salary and one advice schedule.
    Adviser& hire(int32_t slot, int32_t mode, int32_t salary = 0, int32_t code = -1, const std::string& schedule = "") {
        Adviser::Setup s;
        s.mode = mode;
        s.salary = salary;
        // The default code of -1 gives an adviser without advice, for tests that are only about
        // salaries or invitations.
        if (code >= 0) s.schedules.emplace_back(code, schedule);
        office->adviser(slot)->setup(s);
        return *office->adviser(slot);
    }
    // Office days: the clock, the objects and the office.
    void officeDays(int n) {
        // The clock moves first, then the objects, then the office. A deal that the office starts
        // on a given day is therefore not seen by the objects' tick until the next day.
        for (int i = 0; i < n; ++i) {
            GameClock::get().nextDay();
            list->tick();
            office->tick();
        }
    }
    // Turns a code's text into its index in the advice table. An unknown text gives -1, which hire
    // takes as "no schedule", so a misspelt code leaves the adviser with an empty item list.
    static int32_t codeIndex(const char* code) {
        for (int32_t i = 0; i < kAdviceCodes; ++i)
            if (std::string(adviceCode(i).code) == code) return i;
        return -1;
    }
    Office* office = nullptr;
};

// The digits 1 to 9 stand for January to September and a to c for October to December, stored from
// 0: "1" gives 0, "9" gives 8, "a" gives 9, "c" gives 11. Other characters, here "0", "-", "d" and
// the capital "A", mean a year without advice.
TEST(AdviceScheduleTest, OneCharacterAYear) {
    // The days within the month are drawn at random, so the seed makes the run repeatable.
    sys::srand(3);
    AdviceSchedule s;
    s.build("19ac0-dA");
    const int expected[8] = {0, 8, 9, 11, -1, -1, -1, -1};
    for (int y = 0; y < 8; ++y) EXPECT_EQ(s.month[size_t(y)], expected[y]) << "year " << y;
    for (int y = 8; y < kAdviceYears; ++y) EXPECT_EQ(s.month[size_t(y)], -1) << "a short text advises nothing later";
    for (int y = 0; y < kAdviceYears; ++y) {
        // Days run from 0 to 27, which exist in every month, February included.
        EXPECT_GE(s.day[size_t(y)], 0);
        EXPECT_LE(s.day[size_t(y)], 27);
    }
    const int32_t d = s.day[2];
    EXPECT_TRUE(s.dueOn(GameDate{2, 9, d}));
    // The remainder keeps the other day within 0 to 27, so it is a possible date that fails only
    // because it is not the drawn one.
    EXPECT_FALSE(s.dueOn(GameDate{2, 9, (d + 1) % 28}));
    EXPECT_FALSE(s.dueOn(GameDate{3, 9, d}));
    // The date's month is -1 as well, equal to the stored mark for "no advice". Comparing months
    // alone would report it as due.
    EXPECT_FALSE(s.dueOn(GameDate{4, -1, s.day[4]})) << "\"0\" is no advice";

    AdviceSchedule every;
    every.build(std::string(30, '1'));
    EXPECT_TRUE(every.dueOn(GameDate{29, 0, every.day[29]}));
    EXPECT_FALSE(every.dueOn(GameDate{30, 0, every.day[29]})) << "nothing is looked up in year 30";
    EXPECT_FALSE(every.dueOn(GameDate{-1, 0, 0}));
}

// Salary and state are lists with one entry for each level, and load picks the entry. The section
// names lead to fixed slots: poachr to 0 and goverm to 7.
TEST_F(OfficeTest, ReadsItsTable) {
    const std::string path = writeTable("office.cod", {{"misc", {{"inv_hire", "3"}}},
                                                       {"poachr", {{"salary", "10,20,30"}, {"state", "S,a,x"}, {"rei", "6"}, {"poa", "4"}}},
                                                       {"goverm", {{"salary", "5,6,7"}, {"state", "I,I,i"}, {"fnd_agn", "7"}}}});
    office->readTable(ProfileFile(path));
    // The table counts in months of 30 days: 3 becomes 90.
    EXPECT_EQ(office->invitationWait(), 90);
    office->load(0);
    Adviser* poachr = office->adviser(0);
    EXPECT_EQ(poachr->workMode(), kSolver);
    EXPECT_EQ(poachr->salary(), 10);
    // The table names rei before poa, but the items follow the advice table, so an item's index
    // does not depend on how the section is written.
    ASSERT_EQ(poachr->items().size(), 2u);
    EXPECT_STREQ(poachr->items()[0].code->code, "poa") << "items in the order of the advice table";
    EXPECT_STREQ(poachr->items()[1].code->code, "rei");
    // "4" means April, which is stored as 3. The text has one character, so later years have no
    // advice.
    EXPECT_EQ(poachr->items()[0].schedule.month[0], 3);
    office->load(1);
    // The pointer taken after the first load is still used here: load changes the advisers in
    // place and does not create new ones.
    EXPECT_EQ(poachr->workMode(), kAdviserMode);
    office->load(2);
    EXPECT_EQ(poachr->workMode(), kNotHired) << "any other letter is not hired";
    EXPECT_EQ(poachr->salary(), 30);
    // The letter read at this level is a small "i", while the solver above came from a capital
    // "S"; both cases are accepted.
    EXPECT_EQ(office->adviser(7)->workMode(), kInformer);
    EXPECT_EQ(office->adviser(7)->items()[0].code->fundType, kFundAgency);
    EXPECT_EQ(office->adviser(3)->workMode(), kNotHired) << "an adviser without a section";
    EXPECT_EQ(office->adviser(3)->value(), 4) << "the face index of the forester";
}

TEST_F(OfficeTest, SalariesAreMonthlyAndOnlyForTheHired) {
    hire(4, kInformer, 100);
    hire(6, kNotHired, 500);
    hire(7, kSolver, 40);
    // The salaries are monthly amounts: 140 x 12 = 1680. The 500 of the adviser who is not hired
    // stays out.
    EXPECT_EQ(office->yearlySalaries(), (100 + 40) * 12);
    setMoney(kAccountCommon, 1000);
    officeDays(30);
    EXPECT_EQ(money(kAccountCommon), 1000) << "not before more than 30 days";
    officeDays(1);
    EXPECT_EQ(money(kAccountCommon), 860) << "the two hired advisers; the one not hired costs nothing";
    officeDays(30);
    EXPECT_EQ(money(kAccountCommon), 860);
    setMoney(kAccountCommon, 100);
    // Day 62 is the second pay day. Adviser 4 needs more than 100 and finds exactly 100, so
    // nothing is taken. Adviser 7 then still gets 40, since one unpaid salary does not hold up the
    // others.
    officeDays(1);
    EXPECT_EQ(money(kAccountCommon), 60) << "an account holding just the salary does not pay it";
    officeDays(31);
    EXPECT_EQ(money(kAccountCommon), 20) << "the next month the cheaper one is paid again, the other not";
    // The pay days were 31, 62 and 93. Adviser 4 was paid on the first alone, yet the day has
    // moved on each time, so no arrears build up.
    EXPECT_EQ(office->adviser(4)->current().day, 93) << "an unpaid month counts as passed";
}

// Each group has its own order of advisers, and the first one hired in that order speaks for it.
// The hires add up during the test, so each check asks for a group in which the newcomer is chosen
// over those already there. Informer, adviser and solver all count as hired.
TEST_F(OfficeTest, FirstHiredFollowsItsOrder) {
    // With no one hired there is nobody to name, and -1 says so. The last check gets the same
    // answer for a group outside the list.
    EXPECT_EQ(office->firstHired(0), -1);
    hire(3, kInformer);
    EXPECT_EQ(office->firstHired(0), 3);
    hire(0, kInformer);
    EXPECT_EQ(office->firstHired(1), 0);
    hire(1, kInformer);
    EXPECT_EQ(office->firstHired(3), 1);
    hire(2, kSolver);
    EXPECT_EQ(office->firstHired(2), 2);
    hire(6, kInformer);
    EXPECT_EQ(office->firstHired(4), 6);
    hire(7, kInformer);
    EXPECT_EQ(office->firstHired(5), 7);
    hire(5, kAdviserMode);
    EXPECT_EQ(office->firstHired(6), 5);
    hire(4, kInformer);
    EXPECT_EQ(office->firstHired(7), 4);
    EXPECT_EQ(office->firstHired(8), -1);
}

TEST_F(OfficeTest, InvitationsComeFromTheGroup) {
    office->setInvitationWait(30);
    hire(0, kInformer);
    hire(2, kInformer);
    hire(3, kInformer);
    // The wait must be exceeded, not just reached: nothing comes within 30 days, and the message
    // arrives on day 31.
    officeDays(30);
    EXPECT_TRUE(drain().empty());
    officeDays(1);
    ASSERT_EQ(queue->size(), 1u);
    EXPECT_EQ(queue->front()->id, 18) << "the leopard scientist's invitation";
    EXPECT_EQ(queue->front()->group, 2) << "brought by the first hired of the group";
    // Draining gives no answer to the invitation, and the person invited stays unhired, so the
    // same message returns after another full wait.
    drain();
    officeDays(30);
    EXPECT_TRUE(drain().empty());
    officeDays(1);
    EXPECT_EQ(drain(), (std::vector<int32_t>{18}));
    // The long run gives the other invitations time to come up, so the missing 21 is not just a
    // matter of waiting.
    officeDays(400);
    for (int32_t id : drain()) EXPECT_NE(id, 21) << "the group of the members' adviser has no one hired";
}

// An adviser in this mode takes three steps: a question on the due day, the next day a message
// leading to the office, and the deal itself only when adviceAction is called. Until then no money
// moves.
TEST_F(OfficeTest, AnAdviserAsksAndAYesLeadsToTheOffice) {
    setCosts(kDealIdFirTea, 1000, 100);
    setMoney(kAccountFir, 5000);
    // Due in January of the second year (the game's first day has no office day before it).
    Adviser& forest = hire(3, kAdviserMode, 0, codeIndex("fir_tea"), "-" + std::string(29, '1'));
    // The schedule has "-" for the first year and January for the others. Day 365 is the first of
    // January of the second year, and the drawn day counts from 0, so the sum is exactly the due
    // date.
    officeDays(365 + forest.items()[0].schedule.day[1]);
    ASSERT_EQ(queue->size(), 1u);
    EXPECT_EQ(queue->front()->id, 61);
    EXPECT_EQ(queue->front()->group, 3);
    ASSERT_NE(queue->front()->reply, nullptr);
    // The pointer is copied before dispatch takes the message off the queue. Its target lies
    // outside the queue entry, so the answer can still be written afterwards.
    int32_t* reply = queue->front()->reply;
    queue->dispatch();
    *reply = 1; // the dialog's OK
    // The answer is read on the office's next day, not at the moment it is written.
    officeDays(1);
    EXPECT_EQ(drain(), (std::vector<int32_t>{45}));
    EXPECT_FALSE(first<MapObject>(kObjFireBase)->working()) << "the office scene would take the advice";
    EXPECT_EQ(money(kAccountFir), 5000);
    // The argument is the position among the adviser's items, not the index in the advice table.
    forest.adviceAction(0);
    EXPECT_TRUE(first<MapObject>(kObjFireBase)->working());
    // The one-time cost of 1000 has been taken from the fire account. The yearly cost of 100 is
    // not charged at the start.
    EXPECT_EQ(money(kAccountFir), 4000);
}

TEST_F(OfficeTest, ANoLeadsToNothing) {
    setCosts(kDealIdFirTea, 1000, 100);
    setMoney(kAccountFir, 5000);
    // The same advice is given to another slot here, so what is proposed follows from the schedule
    // and not from who the adviser is.
    Adviser& corp = hire(5, kAdviserMode, 0, codeIndex("fir_tea"), "-" + std::string(29, '1'));
    officeDays(365 + corp.items()[0].schedule.day[1]);
    // The question is drained and its reply never written, which counts as a no.
    EXPECT_EQ(drain(), (std::vector<int32_t>{61}));
    officeDays(1);
    EXPECT_TRUE(drain().empty());
    officeDays(360);
    EXPECT_TRUE(drain().empty()) << "proposed again only on its next due date";
}

// A solver starts the deal on the due day without asking. It works through the same selection,
// cell marks and picked flags that the player uses, so it has to save all of them and put them
// back, or it would destroy a deal that is half set up.
TEST_F(OfficeTest, ASolverTakesItsAdviceAndLeavesThePlayersSelection) {
    setCosts(kDealIdFirTea, 1000, 100);
    setMoney(kAccountFir, 5000);
    setMessagesEnabled(true);
    // The player is in the middle of a deal of their own.
    DealSelection& selection = DealSelection::get();
    selection.dealId = kDealIdEdu;
    selection.options = kVilEduLec;
    selection.param2 = 77;
    mark(1, 1, 2, 2);
    first<MapObject>(kObjVillage)->setFlags(kObjPicked);
    Adviser& forest = hire(3, kSolver, 0, codeIndex("fir_tea"), "-" + std::string(29, '1'));
    officeDays(365 + forest.items()[0].schedule.day[1]);
    EXPECT_TRUE(first<MapObject>(kObjFireBase)->working());
    // The objects tick before the office on that day, so the new deal has made no monthly payment
    // yet and exactly the one-time cost is gone.
    EXPECT_EQ(money(kAccountFir), 4000);
    ASSERT_EQ(queue->size(), 1u);
    EXPECT_EQ(queue->front()->id, 70);
    EXPECT_EQ(queue->front()->group, 3);
    EXPECT_EQ(selection.dealId, kDealIdEdu);
    // This is the value of kVilEduLec set above, written as a number.
    EXPECT_EQ(selection.options, 0x100000u);
    EXPECT_EQ(selection.param2, 77);
    EXPECT_FALSE(selection.mapTarget);
    // These are the four cells of the 2 x 2 square the player marked.
    EXPECT_EQ(countCells(kCellSelected, 0), 4);
    EXPECT_TRUE(first<MapObject>(kObjVillage)->has(kObjPicked));
    EXPECT_EQ(HistoryRecorder::get().dealLog().size(), 1u) << "the deal is logged like the player's";
}

TEST_F(OfficeTest, AdviceThatCannotBePaidIsNotPossible) {
    setCosts(kDealIdFirTea, 1000, 100);
    setMoney(kAccountFir, 500);
    // The schedule serves only to give the adviser an item 0. No days pass in this test, so its
    // dates play no part.
    Adviser& forest = hire(3, kAdviserMode, 0, codeIndex("fir_tea"), std::string(30, '1'));
    // With false the advice is tried but not started; after the successful try below the base is
    // still free. 500 does not cover the cost of 1000, while 500 + 600 does.
    EXPECT_FALSE(forest.runAdvice(0, false));
    setMoney(kAccountCommon, 600);
    EXPECT_TRUE(forest.runAdvice(0, false)) << "the common account helps";
    EXPECT_EQ(forest.problemText(), "") << "no texts without a resource manager";
    // adviceCheck returns what problemText last found instead of working it out again. This is why
    // problemText is called once more after the base starts working, before the next check.
    EXPECT_TRUE(forest.adviceCheck(0)) << "recorded by the problem text";
    first<MapObject>(kObjFireBase)->setFlags(kObjWorking);
    forest.problemText();
    EXPECT_FALSE(forest.adviceCheck(0)) << "no target while the base works";
    // The adviser has one item, so position 5 is out of range and gives false instead of reading
    // past the list.
    EXPECT_FALSE(forest.adviceCheck(5));
}

TEST_F(OfficeTest, TheBestBlockIsWhereTheLeopardsAre) {
    MapGrid& grid = MapGrid::get();
    // Leopards, prey and poaching are set to zero on every cell, so the blocks start out equal and
    // the values set below alone decide.
    for (MapCell* c = grid.firstCell(); c; c = c->next) {
        c->leopard.value = c->roe.value = c->deer.value = 0.0f;
        c->netPoaching = 0.0f;
    }
    // With nothing to gain no block is chosen, and the caller learns it from the result.
    EXPECT_FALSE(markBestBlock(kDealIdFodRoe)) << "every block is worth nothing";
    // The leopards fill an 8 x 8 square starting at (41, 20). Neither number is a multiple of 8,
    // so the search must try blocks from any cell and not just from a fixed raster.
    for (int y = 20; y < 28; ++y)
        for (int x = 41; x < 49; ++x) cell(x, y).leopard.value = 1.0f;
    // This extra cell tempts the search one column to the left. That block would count 7 x 8 + 1 =
    // 57, less than the 64 of the full one.
    cell(40, 20).leopard.value = 1.0f;
    ASSERT_TRUE(markBestBlock(kDealIdFodRoe));
    EXPECT_EQ(countCells(kCellSelected, 0), 64);
    EXPECT_TRUE(cell(41, 20).flags & kCellSelected);
    EXPECT_TRUE(cell(48, 27).flags & kCellSelected);
    EXPECT_FALSE(cell(40, 20).flags & kCellSelected) << "the full block beats the one with a cell outside";
    // The marks of the first choice are removed so that the checks below see the second alone.
    clearCellMarks();
    // Fire breaks count only the leopards of the fire zones.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // The zone holds 64 x 0.5 = 32, half of the earlier block's 64. It can win only if
            // cells outside the fire zones count for nothing.
            cell(x, y).flags |= kCellFireZone1;
            cell(x, y).leopard.value = 0.5f;
        }
    ASSERT_TRUE(markBestBlock(kDealIdFirBrk));
    EXPECT_TRUE(cell(0, 0).flags & kCellSelected);
    EXPECT_FALSE(cell(41, 20).flags & kCellSelected);
}

TEST_F(OfficeTest, ItsPartKeepsModesAndDays) {
    office->setInvitationWait(30);
    hire(2, kInformer);
    hire(0, kNotHired);
    hire(6, kAdviserMode);
    // The 45 days pass the 30-day wait once, so adviser 2's stored day becomes 31 and differs from
    // both 0 and the current day.
    officeDays(45);
    auto& notHired = office->adviser(0)->state(kNotHired);
    SaveSlot slot(0, "/nonexistent/");
    ASSERT_TRUE(slot.open(true));
    office->serialize(slot);
    const std::vector<uint8_t> bytes = slot.buffer();
    // 28 bytes come before the records, and each of the eight advisers takes 24. A field added to
    // the save changes this sum and the offset used further down.
    ASSERT_EQ(bytes.size(), 24u + 4u + 8u * 24u);
    // The office is changed before the load, so values that match afterwards must have come from
    // the slot.
    office->reset(2);
    officeDays(3);
    SaveSlot in(0, "/nonexistent/");
    ASSERT_TRUE(in.openBytes(bytes.data(), bytes.size()));
    office->serialize(in);
    ASSERT_FALSE(in.failed());
    EXPECT_EQ(office->lastDay, 45);
    EXPECT_EQ(office->adviser(6)->workMode(), kAdviserMode);
    EXPECT_EQ(office->adviser(2)->workMode(), kInformer);
    EXPECT_EQ(office->adviser(2)->current().day, 31);
    SaveSlot again(0, "/nonexistent/");
    ASSERT_TRUE(again.open(true));
    office->serialize(again);
    // Loading puts each adviser into its mode again. Entering a mode normally sets its day, so the
    // stored day has to be applied after that; comparing the whole buffer shows that none was
    // lost.
    EXPECT_EQ(again.buffer(), bytes) << "the invitation day is kept, not restarted by the mode's entry";
    // Each adviser keeps a state object for a mode and switches between them. The addresses are
    // compared to show that loading selects the existing object.
    EXPECT_EQ(static_cast<const void*>(&office->adviser(0)->current()), static_cast<const void*>(&notHired));

    std::vector<uint8_t> broken = bytes;
    // The mode stands at the start of an adviser's record, so the offset skips the 28 leading
    // bytes and six records.
    broken[24 + 4 + 24 * 6] = 4; // adviser 6's mode
    SaveSlot bad(0, "/nonexistent/");
    ASSERT_TRUE(bad.openBytes(broken.data(), broken.size()));
    office->serialize(bad);
    EXPECT_TRUE(bad.failed()) << "a mode of 4";
}

} // namespace
