// The history recorder (decade records, year starts, the deal log and its part of the save) and
// the outcome monitor (its checks every 20 days, their order and the outro it switches to).
#include "app/mode_manager.h"
#include "app/world_link.h"
#include "events_fixture.h"
#include "world/save_slot.h"

using namespace evtest;

namespace {

using HistoryTest = EventsTest;

// Drives the history recorder and the outcome monitor through game days and compares what they
// keep with figures worked out by hand. The recorder tests change an account or start a deal, let
// days pass and read back the records, year starts and log. The monitor tests set the leopard
// count, tick once a day and watch a replaced outro entry. Both save into a slot's memory buffer,
// reset, and load again through the same serialize method. Recorder and monitor are shared
// objects, so a test resets them before relying on their state.
TEST_F(HistoryTest, RecordsEveryTenthDayAndEveryYearStart) {
    HistoryRecorder& history = HistoryRecorder::get();
    // The balance must be set before the reset, because the reset itself writes decade 0 from the
    // current state.
    setMoney(kAccountFir, 1234);
    history.reset();
    EXPECT_EQ(history.yearStartDecade(0), 0);
    EXPECT_EQ(history.yearStartDecade(1), -1);
    EXPECT_FLOAT_EQ(history.decade(0).leopards, LeopardCounter::get().value());
    EXPECT_FLOAT_EQ(history.decade(0).accounts[kAccountFir - 1], 1234.0f);
    EXPECT_FLOAT_EQ(history.decade(0).roe, MapGrid::get().total(kRoe));
    setMoney(kAccountFir, 99);
    days(10);
    EXPECT_FLOAT_EQ(history.decade(1).accounts[kAccountFir - 1], 99.0f);
    // With the 10 days above this reaches day 365, the start of year 1, and 365 / 10 gives decade
    // 36.
    days(355);
    EXPECT_EQ(history.yearStartDecade(1), 36);
    EXPECT_EQ(history.decadesInYears(0, 0), 36);
    EXPECT_EQ(history.decadesInYears(1, 1), 1) << "the running year counts up to the current decade plus one";
    // Year 0 holds 36 decades and the running year 36 + 1 - 36 = 1, which makes 37.
    EXPECT_EQ(history.decadesInYears(0, 5), 37) << "the sum stops at a year not reached";
    EXPECT_EQ(history.decadesInYears(3, 2), 0);
    // A reset or a load is not a new year nor a tenth day.
    GameClock::get().applySpeed(0);
    EXPECT_EQ(history.yearStartDecade(1), 36);
    EXPECT_FLOAT_EQ(history.decade(0).accounts[kAccountFir - 1], 1234.0f);
    EXPECT_FLOAT_EQ(history.decade(kDecadeRecords).leopards, 0.0f) << "outside the records";
}

TEST_F(HistoryTest, StartedDealsAreLoggedAndSaved) {
    HistoryRecorder& history = HistoryRecorder::get();
    history.reset();
    setCosts(kDealIdFirTea, 800, 300);
    setMoney(kAccountFir, 5000);
    days(40);
    DealSelection& s = DealSelection::get();
    s.select(kDealIdFirTea);
    computeDealCosts(kDealIdFirTea);
    PaymentRequest r;
    r.account = kAccountFir;
    FinanceModel::get().pay(r);
    startDeal(kDealIdFirTea);
    // One entry after the whole sequence: selecting, costing and paying add none of their own.
    ASSERT_EQ(history.dealLog().size(), 1u);
    const DealLogEntry& e = history.dealLog()[0];
    EXPECT_EQ(e.dealType, kDealIdFirTea);
    EXPECT_EQ(e.onceCost, 800);
    // Day and month count from 0: 40 days are the 31 of January and 9 more, so this is 10
    // February.
    EXPECT_EQ(e.day, 9);
    EXPECT_EQ(e.month, 1);
    EXPECT_EQ(e.flag, 1);

    SaveSlot slot(0, "/nonexistent/");
    ASSERT_TRUE(slot.open(true));
    history.serialize(slot);
    std::vector<uint8_t> bytes = slot.buffer();
    // The recorder's data starts after 24 bytes and ends with a 4-byte count and 24 bytes for the
    // one log entry. A change of layout must also change the offsets used for the damage below.
    ASSERT_EQ(bytes.size(), 24u + 52656u + 132u + 4u + 24u);
    history.reset();
    SaveSlot in(0, "/nonexistent/");
    ASSERT_TRUE(in.openBytes(bytes.data(), bytes.size()));
    history.serialize(in);
    ASSERT_FALSE(in.failed());
    ASSERT_EQ(history.dealLog().size(), 1u);
    EXPECT_EQ(history.dealLog()[0].onceCost, 800);
    EXPECT_EQ(history.yearStartDecade(0), 0);

    // A count beyond the bytes left, a deal that does not exist, a record that is no number.
    const size_t count = 24 + 52656 + 132;
    // Numbers are stored low byte first. A 1 in the count's second byte turns 1 entry into 257,
    // with bytes for only one left. The 17 lands in the top byte of the entry's deal type. The
    // last two cases raise the exponent of the first float.
    std::vector<std::pair<size_t, uint8_t>> damage = {{count + 1, 1}, {count + 4 + 3, 17}, {24 + 3, 0x7f}, {24 + 2, 0x80}};
    for (const auto& [at, value] : damage) {
        std::vector<uint8_t> broken = bytes;
        broken[at] = value;
        if (at == 24 + 2) broken[24 + 3] = 0x7f; // the first float becomes a NaN
        // Starting from an empty log shows that a failed load leaves no half-read entries behind.
        history.reset();
        SaveSlot s2(0, "/nonexistent/");
        ASSERT_TRUE(s2.openBytes(broken.data(), broken.size()));
        history.serialize(s2);
        EXPECT_TRUE(s2.failed()) << "byte " << at;
        EXPECT_TRUE(history.dealLog().empty());
    }
}

// ---- The outcome

int32_t g_outro = 0;
// The outro entry is a plain function pointer, so the lambda put there can capture nothing and
// reports through globals.
int g_switches = 0;

class OutcomeTest : public EventsTest {
protected:
    void SetUp() override {
        EventsTest::SetUp();
        ModeManager::instance(nullptr, true);
        ModeManager::create();
        // The entry table outlives the test, so the old entry is kept here and put back in
        // TearDown.
        saved = worldLink().modeEntry[kModeOutro];
        g_outro = 0;
        g_switches = 0;
        worldLink().modeEntry[kModeOutro] = [](int32_t game) {
            g_outro = game;
            ++g_switches;
        };
        ScenarioMisc misc = scenarioMisc();
        misc.leoSuc = 60.0f;
        misc.leoLos = 20.0f;
        misc.leoUssur = 0.0f; // no block target
        setScenarioMisc(misc);
        // No leopards on the map: the counter shows its bonus alone.
        for (MapCell* c = MapGrid::get().firstCell(); c; c = c->next) c->leopard.value = 0.0f;
        // The cells were written directly, so the totals are stale until this call; the counter is
        // reset after it.
        MapGrid::get().recomputeTotals();
        LeopardCounter::get().reset();
        monitor = &OutcomeMonitor::get();
        monitor->reset();
    }
    void TearDown() override {
        worldLink().modeEntry[kModeOutro] = saved;
        ModeManager::instance(nullptr, true);
        EventsTest::TearDown();
    }
    // Sets the shown count to n by adding the difference as a bonus: going from 40 to 60 adds 20.
    static void leopards(float n) { LeopardCounter::get().addBonus(n - LeopardCounter::get().value()); }
    // The clock moves before the tick, so after 21 rounds the monitor has seen day 21.
    void monitorDays(int n) {
        for (int i = 0; i < n; ++i) {
            GameClock::get().nextDay();
            monitor->tick();
        }
    }
    void (*saved)(int32_t) = nullptr;
    OutcomeMonitor* monitor = nullptr;
};

// 20 days since day 0 are not enough for a check, the 21st is. A count equal to leoLos already
// loses.
TEST_F(OutcomeTest, TheFirstCheckIsOnDay21AndExactlyTheLimitLoses) {
    leopards(20.0f);
    monitorDays(20);
    EXPECT_FALSE(monitor->done());
    EXPECT_EQ(monitor->lastCheckDay(), 0);
    monitorDays(1);
    EXPECT_TRUE(monitor->done());
    EXPECT_EQ(g_outro, kOutcomeLeopardsLost);
    EXPECT_EQ(ModeManager::get().mode(), kModeOutro);
    EXPECT_EQ(monitor->lastCheckDay(), 21);
}

TEST_F(OutcomeTest, ChecksEveryTwentyOneDaysAndWinsAtTheTarget) {
    leopards(40.0f);
    monitorDays(21);
    EXPECT_FALSE(monitor->done());
    leopards(60.0f);
    monitorDays(20);
    EXPECT_FALSE(monitor->done()) << "the next check is 21 days after the last";
    monitorDays(1);
    EXPECT_EQ(g_outro, kOutcomeWon);
}

TEST_F(OutcomeTest, TheBlockWinsToo) {
    ScenarioMisc misc = scenarioMisc();
    misc.leoUssur = 3.0f;
    setScenarioMisc(misc);
    leopards(40.0f);
    // Eight cells of 0.5 make 4 leopards, above the block target of 3, while 40 + 4 stays below
    // the 60 for the whole map.
    for (int y = 6; y <= 13; ++y) MapGrid::get().cell(57, y).leopard.value = 0.5f;
    MapGrid::get().recomputeTotals();
    LeopardCounter::get().onGridChanged();
    monitorDays(21);
    EXPECT_EQ(g_outro, kOutcomeWon);
}

TEST_F(OutcomeTest, TheLastYearEndsTheGameAndAWinStillCounts) {
    leopards(40.0f);
    // This is day 10949. The last regular check fell on day 521 * 21 = 10941 and the next would be
    // day 10962, so only the end of the last year can cause the check on day 10950.
    monitorDays(30 * 365 - 1);
    EXPECT_FALSE(monitor->done());
    leopards(61.0f);
    monitorDays(1); // year 30: checked at once, the win first
    EXPECT_EQ(g_outro, kOutcomeWon);
    EXPECT_EQ(g_switches, 1);

    // The reset clears the result but not the clock, so a single tick still finds year 30 reached.
    monitor->reset();
    leopards(40.0f);
    monitor->tick();
    EXPECT_EQ(g_outro, kOutcomeTimeOver);
    EXPECT_EQ(monitor->outcome(), kOutcomeTimeOver);
}

TEST_F(OutcomeTest, DoneStaysDone) {
    leopards(10.0f);
    monitorDays(21);
    ASSERT_EQ(g_switches, 1);
    // 80 is above the target of 60, so a monitor that went on checking would switch again.
    leopards(80.0f);
    monitorDays(100);
    EXPECT_EQ(g_switches, 1) << "no second outro until a reset";
    EXPECT_EQ(g_outro, kOutcomeLeopardsLost);

    SaveSlot slot(0, "/nonexistent/");
    ASSERT_TRUE(slot.open(true));
    monitor->serialize(slot);
    ASSERT_EQ(slot.buffer().size(), 24u + 5u);
    monitor->reset();
    const std::vector<uint8_t> bytes = slot.buffer();
    SaveSlot in(0, "/nonexistent/");
    ASSERT_TRUE(in.openBytes(bytes.data(), bytes.size()));
    monitor->serialize(in);
    EXPECT_TRUE(monitor->done());
    EXPECT_EQ(monitor->lastCheckDay(), 21);
    // Longer than one check interval with a winning count: only the loaded done state holds back a
    // second switch.
    monitorDays(30);
    EXPECT_EQ(g_switches, 1);
}

// Compared as a plain number, 40 would be above a target of 0; zero has to mean that there is no
// target.
TEST_F(OutcomeTest, NoTargetIsNoWin) {
    ScenarioMisc misc = scenarioMisc();
    misc.leoSuc = 0.0f;
    setScenarioMisc(misc);
    leopards(40.0f);
    monitorDays(21);
    EXPECT_FALSE(monitor->done()) << "a table without leo_suc hands out no win";
}

} // namespace
