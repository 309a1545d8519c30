// The scenario's events and the event objects: the table's dates, the state machines and their
// order, fire start and spread, the stages of the fire areas, the epizootic and the winter, and
// the scheduler's part of the save.
#include "events_fixture.h"
#include "world/save_slot.h"

using namespace evtest;

namespace {

using SchedulerTest = EventsTest;
using FireTest = EventsTest;
using EventObjectTest = EventsTest;

// Dates in the table are day, month, year from 1, while a GameDate is year, month, day from 0. So
// 28,2,7 becomes {6, 1, 27}. A date that does not exist, 29 February included, becomes -1 in all
// three fields, which no clock day can equal.
TEST(ScenarioDates, TableDatesCountFromOneAndMustExist) {
    struct Case {
        long day, month, year;
        GameDate expected;
    } cases[] = {
        {1, 1, 1, {0, 0, 0}},     {31, 12, 30, {29, 11, 30}}, {28, 2, 7, {6, 1, 27}},
        {29, 2, 7, {-1, -1, -1}}, {31, 4, 3, {-1, -1, -1}},   {0, 5, 5, {-1, -1, -1}},
        {5, 13, 5, {-1, -1, -1}}, {5, 5, 0, {-1, -1, -1}},    {0, 0, 0, {-1, -1, -1}},
    };
    for (const Case& c : cases) EXPECT_EQ(tableDate(c.day, c.month, c.year), c.expected) << c.day << "." << c.month << "." << c.year;
}

// The sum is carried over twelve months and the day is kept: month 10 plus 5 is 15, which is month
// 3 of the next year.
TEST(ScenarioDates, MonthsCarryIntoYears) {
    EXPECT_EQ(addMonths(GameDate{3, 10, 7}, 5), (GameDate{4, 3, 7}));
    EXPECT_EQ(addMonths(GameDate{3, 11, 0}, 1), (GameDate{4, 0, 0}));
    EXPECT_EQ(addMonths(GameDate{2, 9, 20}, 36), (GameDate{5, 9, 20}));
    // An absent date needs a case of its own, because plain arithmetic would turn month -1 plus 12
    // into month 11 and make it look real.
    EXPECT_EQ(addMonths(GameDate{-1, -1, -1}, 12), (GameDate{-1, -1, -1})) << "never stays never";
}

// The table is written to a real file and read back through ProfileFile, with keys left out on
// purpose to show what a missing one reads as.
TEST_F(SchedulerTest, ReadsTheSectionsOfTheTable) {
    const std::string path = writeTable("scenario.cod", {{"win", {{"on", "1"}, {"date1", "5,12,6"}, {"date3", "31,2,9"}}},
                                                         {"fir", {{"on", "1"}, {"date", "12,7,2"}, {"mems", "400"}, {"period", "0"}, {"defer", "2"}}},
                                                         {"epz", {{"date", "10,10,5"}, {"period", "36"}}},
                                                         {"gph", {{"date1", "14,6,3"}, {"goal", "6"}, {"mems", "150"}}},
                                                         {"gt2", {{"date", "17,4,7"}, {"prize", "20000"}}}});
    scheduler->load(ProfileFile(path));
    const ScenarioEvents& e = scheduler->events();
    EXPECT_TRUE(e.winOn);
    EXPECT_EQ(e.winDates[0], (GameDate{5, 11, 4}));
    EXPECT_EQ(e.winDates[1], (GameDate{-1, -1, -1})) << "a missing date never comes";
    EXPECT_EQ(e.winDates[2], (GameDate{-1, -1, -1})) << "31 February never comes";
    EXPECT_EQ(e.firMems, 400);
    EXPECT_EQ(e.firPeriod, 1) << "a period of 0 would bring the fire back within its month";
    EXPECT_EQ(e.firDefer, 2);
    // This section has a date and a period but no "on" key, so the event stays off while its other
    // values are still read.
    EXPECT_FALSE(e.epzOn);
    EXPECT_EQ(e.epzPeriod, 36);
    EXPECT_EQ(e.gphDates[0], (GameDate{2, 5, 13}));
    EXPECT_EQ(e.gphGoal, 6);
    EXPECT_EQ(e.gtPrizes[1], 20000);
    // The scheduler keeps running dates of its own, which start as the table's and move on after
    // each event. The table's copy stays as read.
    EXPECT_EQ(scheduler->fireDate, e.firDate);
    // The kind ties a fire record to the zone it burns: 2 goes with kCellFireZone2 and 1, for the
    // burnings, with kCellFireZone1.
    EXPECT_EQ(scheduler->fire.kind, 2);
    EXPECT_EQ(scheduler->burning.kind, 1);
}

// The dates come due while the "on" flags keep their default.
TEST_F(SchedulerTest, EventsThatAreOffNeverStart) {
    ScenarioEvents e;
    const GameDate soon = dateIn(2);
    e.winDates[0] = e.defDate1 = e.genDate1 = e.firDate = e.burDate = e.epzDate = e.prkDate = soon;
    scheduler->setEvents(e);
    // Both fire zones and a full roe cell exist, so the silence below comes from the switches and
    // not from events that had nowhere to start.
    cell(5, 5).flags |= kCellFireZone1 | kCellFireZone2 | kCellRoeFull;
    day(5);
    EXPECT_TRUE(drain().empty());
    // One sum checks five states at once; it stands for each being 0 as long as none is negative.
    EXPECT_EQ(scheduler->winState + scheduler->defState + scheduler->genState + scheduler->firState + scheduler->epzState, 0);
    EXPECT_FALSE(first(kObjFireArea)->working());
}

// Five offers fall due on the same day, so this shows both the order in which the scheduler asks
// and that each reply has its own variable.
TEST_F(SchedulerTest, OffersOfOneDayQueueInOrderAndKeepTheirOwnAnswers) {
    ScenarioEvents e;
    const GameDate d = dateIn(3);
    e.gphDates[0] = d;
    // Both dates are counted from the same today, so the second photo offer falls due on day 40 of
    // this test.
    e.gphDates[1] = dateIn(40);
    e.gphMems = 150;
    e.gphGoal = 6;
    e.gboDate = d;
    for (int i = 0; i < 3; ++i) {
        e.gtDates[i] = d;
        e.gtPrizes[i] = 10000 * (i + 1);
    }
    scheduler->setEvents(e);
    day(3);
    EXPECT_EQ(param("<members>"), "150");
    EXPECT_EQ(param("<goal>"), "6");
    EXPECT_EQ(drain(), (std::vector<int32_t>{25, 28, 31, 34, 37}));
    // The player says yes to the photos and the second talk only: the replies do not mix.
    scheduler->photoAnswer = 1;
    scheduler->talkAnswer[1] = 1;
    day();
    EXPECT_EQ(drain(), (std::vector<int32_t>{40, 43}));
    EXPECT_EQ(scheduler->photoCount, 1);
    EXPECT_EQ(scheduler->photoState, 0) << "the second photo offer is still to come";
    // The boat was refused, and its state still goes to 2: a refusal closes an offer too.
    EXPECT_EQ(scheduler->boatState, 2);
    // This reaches day 44, past the second offer's day 40. The question waits in the queue until
    // it is drained, and the scheduler does not go on without the reply.
    day(40);
    EXPECT_EQ(drain(), (std::vector<int32_t>{25}));
    day();
    // No yes was given this time and the count still rises. With both photo dates used up the
    // state now ends at 2 instead of going back to 0.
    EXPECT_EQ(scheduler->photoCount, 2);
    EXPECT_EQ(scheduler->photoState, 2);
}

// Two winters are played in one run, the first accepted without the means to pay and the second
// paid. The test counts days exactly: 2 + 1 + 1 + 196 = 200, the second date.
TEST_F(SchedulerTest, AWinterIsAskedThenComesPaidOrNot) {
    setCosts(kDealIdWin, 1, 0);
    ScenarioEvents e;
    e.winOn = true;
    e.winDates[0] = dateIn(2);
    e.winDates[1] = dateIn(200);
    scheduler->setEvents(e);
    setMoney(kCellPrivateMembers, 100);
    day(2);
    EventObject* winter = first(kObjWinter);
    EXPECT_TRUE(winter->has(kWinterCalled));
    // The rate is per thousand units: 4096 x 791 x 1 / 1000 = 3239.936, rounded to 3240. The
    // message shows it with a space between the thousands.
    EXPECT_EQ(scheduler->winPrice, 3240) << "one unit a cell for 4096 cells of 791 units each";
    EXPECT_EQ(param("<price>"), "3 240");
    EXPECT_EQ(drain(), (std::vector<int32_t>{8}));
    scheduler->winAnswer = 1; // yes, but with 100 members
    day();
    // A yes is not enough: 100 against a price of 3240 gives message 10, and the winter comes
    // unpaid.
    EXPECT_EQ(drain(), (std::vector<int32_t>{10}));
    EXPECT_EQ(scheduler->winCount, 1);
    EXPECT_TRUE(winter->working());
    EXPECT_FALSE(winter->has(kWinterPaid));
    // day() ticks the objects before the scheduler, so a winter the scheduler starts today reaches
    // the cells only with tomorrow's tick.
    day();
    EXPECT_FLOAT_EQ(cell(10, 10).winterFactor, 0.5f * 0.8f);

    setMoney(kCellPrivateMembers, 5000);
    // The first winter began on day 3, so its 150 days are well over before the second question on
    // day 200. One winter object serves both.
    day(196);
    EXPECT_FALSE(winter->working()) << "a winter lasts 150 days";
    EXPECT_EQ(drain(), (std::vector<int32_t>{8}));
    scheduler->winAnswer = 1;
    day();
    // With 5000 against 3240 the yes holds, and two messages follow in this order.
    EXPECT_EQ(drain(), (std::vector<int32_t>{9, 76}));
    day();
    EXPECT_TRUE(winter->has(kWinterPaid));
    EXPECT_FLOAT_EQ(cell(10, 10).winterFactor, 1.0f) << "a paid winter leaves every cell's factor at 1";
}

// No answer is given, so the second date settles it. The loss is decided on that day and not when
// the question is refused.
TEST_F(SchedulerTest, LoggingThatIsNotStoppedLastsForTheRestOfTheGame) {
    ScenarioEvents e;
    e.defOn = true;
    e.defDate1 = dateIn(2);
    e.defDate2 = dateIn(5);
    e.defMems = 900;
    scheduler->setEvents(e);
    day(2);
    EXPECT_EQ(param("<mems>"), "900");
    EXPECT_EQ(drain(), (std::vector<int32_t>{11}));
    day(3);
    EXPECT_EQ(drain(), (std::vector<int32_t>{14}));
    EXPECT_TRUE(first(kObjFireMarker)->working()) << "the event's object works from now on";
    EXPECT_FLOAT_EQ(populationModel().deforestation(), 0.5f);
    // The capacity is already recomputed on the day of the event, without waiting for another
    // tick.
    EXPECT_FLOAT_EQ(cell(3, 3).musk.capacity, cell(3, 3).musk.habitat * 0.5f) << "every cell feels it at once";
}

// The same dates as in the test before, now with a yes and exactly the 900 members asked for, so
// reaching the number is enough.
TEST_F(SchedulerTest, LoggingStoppedByEnoughMembers) {
    ScenarioEvents e;
    e.defOn = true;
    e.defDate1 = dateIn(2);
    e.defDate2 = dateIn(5);
    e.defMems = 900;
    scheduler->setEvents(e);
    setMoney(kCellPrivateMembers, 900);
    day(2);
    drain();
    scheduler->defAnswer = 1;
    // The yes is set after day 2, but the outcome is checked only on the second date, day 5.
    day(3);
    EXPECT_EQ(drain(), (std::vector<int32_t>{12, 77}));
    EXPECT_FALSE(first(kObjFireMarker)->working());
    EXPECT_FLOAT_EQ(populationModel().deforestation(), 1.0f);
}

// The warning and the crisis run on dates alone. The queue is not drained between them, so the
// second does not wait for the first to be read.
TEST_F(SchedulerTest, TheGeneticCrisis) {
    ScenarioEvents e;
    e.genOn = true;
    e.genDate1 = dateIn(2);
    e.genDate2 = dateIn(4);
    scheduler->setEvents(e);
    day(4);
    EXPECT_EQ(drain(), (std::vector<int32_t>{15, 16}));
    EXPECT_FLOAT_EQ(populationModel().leopardVariant(), 0.9f);
    EXPECT_TRUE(first<MapObject>(kObjGenetic)->has(kObjFailed));

    // With the programme running at the warning nothing happens.
    scheduler->setEvents(ScenarioEvents{});
    // The first half left its marks on the population model and on the site. They are undone by
    // hand, so that the second half starts from a healthy state.
    setLeopardVariant(0);
    MapObject* site = first<MapObject>(kObjGenetic);
    site->clearFlags(kObjFailed);
    site->setFlags(kObjWorking);
    // The clock has moved on four days, so the dates must be counted again from the new today.
    e.genDate1 = dateIn(2);
    e.genDate2 = dateIn(4);
    scheduler->setEvents(e);
    day(4);
    EXPECT_TRUE(drain().empty());
    EXPECT_EQ(scheduler->genState, 2);
}

// The refusals run one step a day: vaccination is asked, then shooting, then the disease spreads,
// and a day later the next date is set.
TEST_F(SchedulerTest, AnEpizooticIsVaccinatedShotOrSpreads) {
    setCosts(kDealIdVac, 10, 0);
    for (int x = 30; x < 34; ++x) cell(x, 30).flags |= kCellRoeFull;
    ScenarioEvents e;
    e.epzOn = true;
    e.epzDate = dateIn(2);
    e.epzPeriod = 5;
    scheduler->setEvents(e);
    day(2);
    // The cost is 4 x 791 x 10 / 1000 = 31.64, shown as 32.
    EXPECT_EQ(param("<price>"), "32") << "four full cells of 791 units at 10 a thousand";
    EXPECT_EQ(drain(), (std::vector<int32_t>{5}));
    // The refusal is taken in on this day, and the next day brings the second question.
    day(); // no vaccination
    day();
    EXPECT_EQ(drain(), (std::vector<int32_t>{6}));
    day(); // no shooting either: it spreads
    EventObject* area = first(kObjEpizootic);
    EXPECT_TRUE(area->working());
    // The area takes over exactly the four full roe cells marked above, and its mask holds the
    // flag for roe.
    EXPECT_EQ(area->cells.size(), 4u);
    EXPECT_EQ(area->speciesMask, uint32_t(kCellRoeEpizootic));
    // The date is copied now because the next tick replaces it with the following one.
    const GameDate asked = scheduler->epzDate;
    day();
    EXPECT_EQ(scheduler->epzState, 0);
    // This period counts months. Only month and year are compared with the old date, as the day is
    // not carried over.
    EXPECT_EQ(scheduler->epzDate.month, addMonths(asked, 5).month);
    EXPECT_EQ(scheduler->epzDate.year, addMonths(asked, 5).year);
    // A day below 28, counted from 0, exists in every month, February included.
    EXPECT_LT(scheduler->epzDate.day, 28);
    EXPECT_TRUE(cell(31, 30).flags & kCellRoeEpizootic);

    // Vaccinated with enough members: the herds are protected and the calls stop.
    scheduler->epzDate = dateIn(1);
    setMoney(kCellPrivateMembers, 100);
    day();
    drain();
    scheduler->epzAnswer = 1;
    day();
    EXPECT_EQ(drain(), (std::vector<int32_t>{7, 75}));
    EXPECT_TRUE(cell(30, 30).flags & kCellRoeVaccinated);
}

// There is no question here: on the date itself the park is closed and a notice gives the number
// of parks.
TEST_F(SchedulerTest, DeerParksWithoutRulesClose) {
    MapObject* village = first<MapObject>(kObjVillage);
    village->setFlags(kVilDeerPark);
    ScenarioEvents e;
    e.prkOn = true;
    e.prkDate = dateIn(2);
    e.prkPeriod = 24;
    scheduler->setEvents(e);
    day(2);
    EXPECT_EQ(param("<count>"), "1");
    EXPECT_EQ(drain(), (std::vector<int32_t>{47}));
    EXPECT_FALSE(village->has(kVilDeerPark));
    // This period counts months as well, so 24 moves the date from year 0 to year 2. The fires'
    // period counts years.
    EXPECT_EQ(scheduler->prkDate.year, 2);
}

// ---- Fire

// A small zone of the "fir" fires (zone 2): row 30 from x 10 to 15 and column 12 from y 28 to
// 32, with a fire break at (14, 30).
void makeZone() {
    for (int x = 10; x <= 15; ++x) MapGrid::get().cell(x, 30).flags |= kCellFireZone2;
    for (int y = 28; y <= 32; ++y) MapGrid::get().cell(12, y).flags |= kCellFireZone2;
    MapGrid::get().cell(14, 30).flags |= kCellFirBrk;
}

// The cells are compared in order. At (12, 30) the fire first runs the branch to lower y, then the
// one to higher y, and only then goes on along the row. The break at (14, 30) burns but does not
// pass the fire on.
TEST_F(FireTest, TheFireWalksEastAndBranchesUntilAFireBreak) {
    makeZone();
    FireRecord r;
    r.kind = 2;
    r.x = 10;
    r.y = 30;
    spreadFire(r);
    EventObject* area = first(kObjFireArea);
    ASSERT_TRUE(area->working());
    const std::vector<CellPos> expected = {{10, 30}, {11, 30}, {12, 30}, {12, 29}, {12, 28},
                                           {12, 31}, {12, 32}, {13, 30}, {14, 30}};
    EXPECT_EQ(area->cells, expected);
    EXPECT_FALSE(cell(15, 30).flags & kCellBurning) << "beyond the fire break";
    EXPECT_TRUE(cell(12, 28).flags & kCellBurning);
    EXPECT_EQ(area->cellValues.size(), expected.size()) << "the outline is drawn from its codes";

    // A second fire from a burning cell finds nothing to burn and takes no area.
    spreadFire(r);
    EXPECT_FALSE(nth<EventObject>(kObjFireArea, 1)->working());
}

// The handled mark decides the size: set by hand in the first half, and by the scheduler in the
// second because the base works.
TEST_F(FireTest, AFoughtFireOrTheFireBaseKeepsItToOneCell) {
    makeZone();
    FireRecord r;
    r.kind = 2;
    r.x = 10;
    r.y = 30;
    r.handled = 1;
    spreadFire(r);
    EXPECT_EQ(first(kObjFireArea)->cells, (std::vector<CellPos>{{10, 30}}));

    // Through the scheduler: with the base working the fire is not even asked about.
    for (int i = 0; i < 8; ++i) nth<EventObject>(kObjFireArea, i)->stop();
    // Burning cells cannot start a fire, so the flags left by the first half are cleared from the
    // whole grid.
    for (MapCell* c = MapGrid::get().firstCell(); c; c = c->next) c->flags &= ~uint32_t(kCellBurning);
    first<MapObject>(kObjFireBase)->setFlags(kObjWorking);
    ScenarioEvents e;
    e.firOn = true;
    e.firDate = dateIn(2);
    e.firMems = 400;
    scheduler->setEvents(e);
    day(2);
    // State 2 on the date itself means the question was skipped. The fire then starts on the next
    // day.
    EXPECT_EQ(scheduler->firState, 2);
    EXPECT_EQ(scheduler->fire.handled, 1);
    day();
    EXPECT_TRUE(drain().empty());
    EXPECT_EQ(first(kObjFireArea)->cells.size(), 1u);
    EXPECT_EQ(scheduler->fireDate.year, 1);
    // The start cell is cleared once the fire has been set, so the next date has to pick a new
    // one.
    EXPECT_EQ(scheduler->fire.x, -1);
}

// A refused fire takes three days: asked on its date, the refusal answered the day after, and the
// cells burnt on the day after that.
TEST_F(FireTest, ARefusedFireSpreads) {
    // Wherever it starts on this row, the fire takes all of it.
    for (int x = 10; x <= 15; ++x) cell(x, 30).flags |= kCellFireZone2;
    ScenarioEvents e;
    e.firOn = true;
    e.firDate = dateIn(2);
    e.firMems = 400;
    e.firPeriod = 3;
    scheduler->setEvents(e);
    day(2);
    EXPECT_EQ(param("<mems>"), "400");
    EXPECT_EQ(drain(), (std::vector<int32_t>{1}));
    day();
    EXPECT_EQ(drain(), (std::vector<int32_t>{4}));
    day();
    EXPECT_EQ(first(kObjFireArea)->cells.size(), 6u);
    EXPECT_EQ(scheduler->fireDate.year, 3);

    // Answered yes with enough members: it is fought.
    scheduler->fireDate = dateIn(1);
    setMoney(kCellPrivateMembers, 400);
    // The whole row burnt in the first half. Without this no cell would be free and no question
    // would come.
    for (MapCell* c = MapGrid::get().firstCell(); c; c = c->next) c->flags &= ~uint32_t(kCellBurning);
    day();
    drain();
    scheduler->firAnswer = 1;
    day();
    EXPECT_EQ(drain(), (std::vector<int32_t>{2, 74}));
    day();
    // The first area still holds the earlier fire, so this one takes the next free area, and being
    // fought it stays at one cell.
    EXPECT_EQ(nth<EventObject>(kObjFireArea, 1)->cells.size(), 1u);
}

// The zone is a single cell, so the start must fall on it and the prevention flag must be met.
TEST_F(FireTest, FirePreventionHoldsAFireOffOnce) {
    cell(20, 20).flags |= kCellFireZone2 | kCellFirPrp;
    ScenarioEvents e;
    e.firOn = true;
    e.firDate = dateIn(2);
    e.firPeriod = 2;
    e.firDefer = 3;
    scheduler->setEvents(e);
    day(2);
    EXPECT_EQ(scheduler->fire.flag, 1);
    EXPECT_EQ(scheduler->firState, 2) << "no question";
    day();
    EXPECT_TRUE(drain().empty());
    EXPECT_FALSE(first(kObjFireArea)->working());
    // From year 0 the date moves by 2 years of period and 3 of deferral, to year 5.
    EXPECT_EQ(scheduler->fireDate.year, 5) << "deferred by period + defer years";
    // The next fire on the same cell is not held off again.
    scheduler->fireDate = dateIn(1);
    day();
    // Holding off a fire uses the prevention up, so the same cell now starts one and the question
    // is asked.
    EXPECT_EQ(scheduler->fire.flag, 0);
    EXPECT_EQ(scheduler->fire.x, 20);
    EXPECT_EQ(drain(), (std::vector<int32_t>{1}));
}

// The one cell of zone 2 already burns and zone 1 has no cells at all, so neither kind of fire
// finds a start. The dates must move on all the same, or the event would never come again.
TEST_F(FireTest, AFireWithNoFreeCellDoesNothingButMovesOn) {
    cell(20, 20).flags |= kCellFireZone2 | kCellBurning;
    ScenarioEvents e;
    e.firOn = true;
    e.firDate = dateIn(2);
    e.firPeriod = 3;
    e.burOn = true;
    e.burDate = dateIn(2);
    e.burPeriod = 4;
    scheduler->setEvents(e);
    day(3);
    EXPECT_TRUE(drain().empty()) << "no call for a fire that cannot start";
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(nth<EventObject>(kObjFireArea, i)->working());
    EXPECT_EQ(scheduler->fireDate.year, 3);
    EXPECT_EQ(scheduler->burDate.year, 4);
    const int32_t month = scheduler->burDate.month;
    // The next burning falls in one of four months, counted from 0: May, June, September or
    // October.
    EXPECT_TRUE(month == 4 || month == 5 || month == 8 || month == 9);
}

// Unlike the fires that are asked about, a burning needs no second day: on its date the area is
// working and the start cell is already cleared.
TEST_F(FireTest, ABurningStartsAndEndsOnItsDay) {
    for (int x = 40; x < 44; ++x) cell(x, 10).flags |= kCellFireZone1;
    ScenarioEvents e;
    e.burOn = true;
    e.burDate = dateIn(2);
    e.burPeriod = 4;
    scheduler->setEvents(e);
    day(2);
    EventObject* area = first(kObjFireArea);
    EXPECT_TRUE(area->working());
    EXPECT_GE(area->cells.size(), 1u);
    EXPECT_FALSE(scheduler->burning.hasStart());
}

// ---- The event objects' stages

TEST_F(EventObjectTest, AFireAreaStopsInItsFourthYear) {
    EventObject* area = first(kObjFireArea);
    area->cells = {{5, 5}};
    cell(5, 5).flags |= kCellBurning;
    area->start();
    days(1094);
    EXPECT_TRUE(area->working());
    EXPECT_EQ(area->stage, 3);
    EXPECT_FLOAT_EQ(cell(5, 5).fireCapacityFactor, 0.0f) << "the round table has no third-stage factor";
    days(1);
    EXPECT_FALSE(area->working());
    EXPECT_FALSE(cell(5, 5).flags & kCellBurning);
    EXPECT_FLOAT_EQ(cell(5, 5).fireCapacityFactor, 1.0f);
    EXPECT_TRUE(area->cells.empty()) << "its cells are free for a later fire";
}

// The first and last cells of the grid are checked because a winter covers all of it. The factor
// 0.4 is the 0.5 x 0.8 of an unpaid winter.
TEST_F(EventObjectTest, AWinterEndsAfter150Days) {
    EventObject* winter = first(kObjWinter);
    winter->start();
    days(1);
    EXPECT_FLOAT_EQ(cell(0, 0).winterFactor, 0.4f);
    days(148);
    EXPECT_TRUE(winter->working());
    days(1);
    EXPECT_FALSE(winter->working());
    EXPECT_FLOAT_EQ(cell(0, 0).winterFactor, 1.0f) << "the winter goes with its object";
    EXPECT_FLOAT_EQ(cell(63, 63).winterFactor, 1.0f);
}

// The stages change at 365 and 730 days: 1 + 364 brings the factor from 0.5 to 0.75, and 365 more
// end the object.
TEST_F(EventObjectTest, AnEpizooticHasTwoStages) {
    EventObject* e = first(kObjEpizootic);
    e->cells = {{7, 7}};
    // The mask chooses the species by its cell flag, here musk deer, and is cleared at the end so
    // that a later outbreak starts without it.
    e->speciesMask = kCellMuskEpizootic;
    e->start();
    days(1);
    EXPECT_TRUE(cell(7, 7).flags & kCellMuskEpizootic);
    EXPECT_FLOAT_EQ(cell(7, 7).musk.epizootic, 0.5f);
    days(364);
    EXPECT_FLOAT_EQ(cell(7, 7).musk.epizootic, 0.75f);
    days(365);
    EXPECT_FALSE(e->working());
    EXPECT_FALSE(cell(7, 7).flags & kCellMuskEpizootic);
    EXPECT_FLOAT_EQ(cell(7, 7).musk.epizootic, 1.0f);
    EXPECT_EQ(e->speciesMask, 0u);
}

TEST_F(EventObjectTest, TheFireMarkerHasNoStage) {
    EventObject* marker = first(kObjFireMarker);
    marker->start();
    // After 800 days an epizootic would be over, while the marker goes on: it has no end of its
    // own, which the logging event relies on.
    days(800);
    EXPECT_TRUE(marker->working());
    EXPECT_EQ(marker->stage, 0);
}

// ---- The save part

TEST_F(SchedulerTest, ItsPartIs140BytesWithThePhotoCountAfterTheWins) {
    scheduler->lastDay = 77;
    scheduler->winState = 1;
    scheduler->talkState[2] = 2;
    scheduler->winCount = 2;
    scheduler->photoCount = 1;
    scheduler->fireDate = GameDate{4, 6, 11};
    scheduler->fire.x = 12;
    scheduler->fire.y = 30;
    scheduler->fire.flag = 1;
    scheduler->prkDate = GameDate{9, 8, 3};
    // The folder need not exist, as the test works only on the slot's bytes in memory.
    SaveSlot slot(0, "/nonexistent/");
    ASSERT_TRUE(slot.open(true));
    scheduler->serialize(slot);
    const std::vector<uint8_t> bytes = slot.buffer();
    // The slot puts 24 bytes of its own before the part.
    ASSERT_EQ(bytes.size(), 24u + 140u);
    // Reads a 32-bit number, lowest byte first, at an offset within the part, past the 24 bytes in
    // front.
    auto word = [&bytes](size_t at) {
        const uint8_t* p = bytes.data() + 24 + at;
        return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
    };
    EXPECT_EQ(word(0), 77);
    EXPECT_EQ(word(8), 1) << "def, then win";
    EXPECT_EQ(word(40), 2) << "the third talk";
    EXPECT_EQ(word(44), 2) << "the win count";
    EXPECT_EQ(word(48), 1) << "the photo count follows it";
    EXPECT_EQ(word(52), 4);
    EXPECT_EQ(word(64), 2) << "the fire record's kind";
    EXPECT_EQ(word(68), 12);
    EXPECT_EQ(word(76), 1) << "its flag, a byte and three of padding";
    EXPECT_EQ(word(96), 1) << "the burning record's kind";
    // The park date is the last field: three numbers from byte 128 end at 140.
    EXPECT_EQ(word(128), 9);

    // The reset makes sure the values checked below come from the bytes. The same serialize() call
    // now reads, as the slot was opened on data.
    scheduler->reset();
    SaveSlot in(0, "/nonexistent/");
    ASSERT_TRUE(in.openBytes(bytes.data(), bytes.size()));
    scheduler->serialize(in);
    EXPECT_FALSE(in.failed());
    // Reading must use up exactly what was written, or whatever follows in a save would be read
    // from the wrong place.
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(scheduler->lastDay, 77);
    EXPECT_EQ(scheduler->winCount, 2);
    EXPECT_EQ(scheduler->photoCount, 1);
    EXPECT_EQ(scheduler->fire.y, 30);
    EXPECT_EQ(scheduler->prkDate, (GameDate{9, 8, 3}));

    // Values that cannot be fail the load and are not taken.
    struct Bad {
        size_t at;
        int32_t value;
        const char* what;
    } bad[] = {{44, 4, "a win count of 4"},   {48, 3, "a photo count of 3"},  {20, 5, "an epizootic state of 5"},
               {8, -1, "a negative state"},   {64, 1, "a fir record of kind 1"}, {68, 64, "a start outside the grid"},
               {56, 12, "month 12"},          {60, 31, "day 31"}};
    for (const Bad& b : bad) {
        std::vector<uint8_t> broken = bytes;
        // Writes the value lowest byte first, the reverse of word() above; -1 becomes four bytes
        // of 255.
        for (int i = 0; i < 4; ++i) broken[24 + b.at + size_t(i)] = uint8_t(uint32_t(b.value) >> (8 * i));
        scheduler->reset();
        SaveSlot s(0, "/nonexistent/");
        ASSERT_TRUE(s.openBytes(broken.data(), broken.size()));
        scheduler->serialize(s);
        EXPECT_TRUE(s.failed()) << b.what;
        // The last day comes first in the part and is valid, yet it stays 0. So the part is
        // checked as a whole before any of it is taken over.
        EXPECT_EQ(scheduler->lastDay, 0) << b.what;
    }
}

} // namespace
