#include <string>
#include <vector>

#include "app/resource_manager.h"
#include "world/game_clock.h"
#include "world/save_slot.h"
#include "world_fixture.h"

using namespace worldtest;

namespace {

class ClockTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        clock = &GameClock::get();
        clock->reset();
        clock->subscribe(&heard);
        heard.codes.clear();
    }
    // The message line's texts from now on, into messages.
    void recordMessages() {
        static std::vector<std::string>* sink;
        sink = &messages;
        worldHooks().showMessage = [](const std::string& t) { sink->push_back(t); };
    }
    GameClock* clock = nullptr;
    Recorder heard;
    std::vector<std::string> messages;
};

struct CalendarCase {
    int calls;
    int year, month, day, dayOfYear, monthCount, decadeCount;
    int lastFlags;
};

TEST_F(ClockTest, CalendarAfterNDays) {
    const CalendarCase cases[] = {
        {1, 0, 0, 1, 1, 0, 0, kClockNewDay},
        {10, 0, 0, 10, 10, 0, 1, kClockNewDay | kClockTenthDay},
        {31, 0, 1, 0, 31, 1, 3, kClockNewDay | kClockNewMonth},
        // 28 February is followed by 1 March.
        {59, 0, 2, 0, 59, 2, 5, kClockNewDay | kClockNewMonth},
        {60, 0, 2, 1, 60, 2, 6, kClockNewDay | kClockTenthDay},
        {364, 0, 11, 30, 364, 11, 36, kClockNewDay},
        // A new year: every bit at once.
        {365, 1, 0, 0, 0, 12, 36, kClockNewDay | kClockNewMonth | kClockNewYear},
        {730, 2, 0, 0, 0, 24, 73, kClockNewDay | kClockTenthDay | kClockNewMonth | kClockNewYear},
        {10949, 29, 11, 30, 364, 359, 1094, kClockNewDay},
        // The end of the 30 years.
        {10950, 30, 0, 0, 0, 360, 1095, kClockNewDay | kClockTenthDay | kClockNewMonth | kClockNewYear},
    };
    int done = 0;
    for (const CalendarCase& c : cases) {
        while (done < c.calls) {
            clock->nextDay();
            ++done;
        }
        SCOPED_TRACE(c.calls);
        EXPECT_EQ(clock->year(), c.year);
        EXPECT_EQ(clock->month(), c.month);
        EXPECT_EQ(clock->day(), c.day);
        EXPECT_EQ(clock->dayOfYear(), c.dayOfYear);
        EXPECT_EQ(clock->totalDays(), c.calls);
        EXPECT_EQ(clock->monthCount(), c.monthCount);
        EXPECT_EQ(clock->decadeCount(), c.decadeCount);
        ASSERT_FALSE(heard.codes.empty());
        EXPECT_EQ(heard.codes.back(), c.lastFlags);
    }
    EXPECT_EQ(heard.codes.size(), 10950u);
}

TEST_F(ClockTest, MarchFollowsFebruaryEveryYear) {
    int checked = 0;
    while (clock->year() < 3) {
        const bool lastOfFebruary = clock->month() == 1 && clock->day() == 27;
        clock->nextDay();
        if (lastOfFebruary) {
            EXPECT_EQ(clock->month(), 2);
            EXPECT_EQ(clock->day(), 0);
            ++checked;
        }
    }
    EXPECT_EQ(checked, 3);
}

TEST_F(ClockTest, SpeedTableAndDroppedRemainder) {
    const float expected[kSpeedCount] = {0.0f, 2.0f, 1.0f, 0.5f, 0.02f};
    for (int s = 0; s < kSpeedCount; ++s) EXPECT_FLOAT_EQ(secondsPerDayOf(s), expected[s]);

    setTime(10.0);
    clock->setSpeed(2); // one second a day, measured from now
    EXPECT_FLOAT_EQ(clock->secondsPerDay(), 1.0f);
    setTime(10.6);
    clock->tick();
    EXPECT_EQ(clock->totalDays(), 0);
    setTime(12.7); // 2.7 seconds: still one day, and the 1.7 left over is dropped
    clock->tick();
    EXPECT_EQ(clock->totalDays(), 1);
    setTime(13.5);
    clock->tick();
    EXPECT_EQ(clock->totalDays(), 1);
    setTime(13.8);
    clock->tick();
    EXPECT_EQ(clock->totalDays(), 2);

    // The fastest speed at a slow frame rate: one day per frame step, never more.
    clock->setSpeed(4);
    for (int frame = 1; frame <= 5; ++frame) {
        setTime(13.8 + 0.1 * frame);
        clock->tick();
    }
    EXPECT_EQ(clock->totalDays(), 7);

    // Speed 0 keeps the last length but stands still.
    clock->setSpeed(0);
    EXPECT_FLOAT_EQ(clock->secondsPerDay(), 0.02f);
    setTime(100.0);
    clock->tick();
    EXPECT_EQ(clock->totalDays(), 7);
}

TEST_F(ClockTest, ChoosingTheSpeedInForceDoesNothing) {
    recordMessages();
    clock->setSpeed(3);
    EXPECT_EQ(heard.codes, std::vector<int>{kClockSpeedChanged});
    EXPECT_EQ(messages.size(), 1u);
    clock->setSpeed(3);
    clock->setSpeed(7); // not a speed
    EXPECT_EQ(heard.codes, std::vector<int>{kClockSpeedChanged});
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(clock->speed(), 3);
}

// A reset at the speed in force tells no listener of a speed change, but the message line shows
// the clock's text again: the last game's line must not stay over the new game.
TEST_F(ClockTest, AResetAtTheSameSpeedStillShowsTheClocksLine) {
    recordMessages();
    clock->setSpeed(0);
    heard.codes.clear();
    messages.clear();
    clock->reset();
    EXPECT_EQ(heard.codes, std::vector<int>{kClockResetOrLoad});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], ResourceManager::get().getText(speedTextKey(0)));
}

TEST_F(ClockTest, PausedTimeNeverCountsAndTheCountStaysAtZero) {
    setTime(0.0);
    clock->setSpeed(2);
    clock->pause();
    clock->pause();
    setTime(5.0);
    clock->tick();
    EXPECT_EQ(clock->totalDays(), 0);
    clock->endPause();
    setTime(6.0);
    clock->tick();
    EXPECT_EQ(clock->totalDays(), 0) << "still held once";
    clock->endPause(); // the last hold ends at 6 s: the day starts again from here
    setTime(6.6);
    clock->tick();
    EXPECT_EQ(clock->totalDays(), 0);
    setTime(7.1);
    clock->tick();
    EXPECT_EQ(clock->totalDays(), 1);

    clock->endPause();
    clock->endPause();
    EXPECT_EQ(clock->pauseCount(), 0);
    clock->pause(); // one open after unbalanced closes holds the clock, one close frees it
    clock->endPause();
    setTime(9.0);
    clock->tick();
    EXPECT_EQ(clock->totalDays(), 2);
}

TEST_F(ClockTest, NothingAdvancesAfterThirtyYears) {
    for (int i = 0; i < 10950; ++i) clock->nextDay();
    ASSERT_EQ(clock->year(), 30);
    clock->setSpeed(4);
    for (int frame = 1; frame <= 10; ++frame) {
        setTime(frame * 1.0);
        clock->tick();
    }
    EXPECT_EQ(clock->totalDays(), 10950);
}

TEST_F(ClockTest, MapTargetModeHoldsTheDayUntilItEnds) {
    static int deal;
    deal = 1;
    worldHooks().mapTargetDeal = [] { return int32_t(deal); };
    setTime(0.0);
    clock->setSpeed(2);
    setTime(1.5);
    clock->tick();
    EXPECT_EQ(clock->totalDays(), 0);
    deal = 0;
    setTime(1.6);
    clock->tick();
    EXPECT_EQ(clock->totalDays(), 1) << "the waiting day runs as soon as the picking ends";
}

// A saved speed comes back through applySpeed: the easy level always runs at the fastest speed.
TEST_F(ClockTest, LoadWithSavedSpeedAtEasyAndHardLevels) {
    SaveSlot out(0, "/nonexistent/");
    ASSERT_TRUE(out.open(true));
    for (int i = 0; i < 45; ++i) clock->nextDay();
    clock->serialize(out); // speed 0
    const std::vector<uint8_t> bytes = out.buffer();

    struct Case {
        int level;
        std::vector<int> codes;
        int speed;
    };
    const int load = kClockResetOrLoad;
    for (const Case& c : {Case{2, {load}, 0}, Case{1, {load}, 0}, Case{0, {kClockSpeedChanged, load}, 4}}) {
        SCOPED_TRACE(c.level);
        GameSession::get().startLevel(c.level);
        clock->setSpeed(2);
        heard.codes.clear();
        SaveSlot in(0, "/nonexistent/");
        ASSERT_TRUE(in.openBytes(bytes.data(), bytes.size()));
        clock->serialize(in);
        EXPECT_FALSE(in.failed());
        EXPECT_EQ(heard.codes, c.codes);
        EXPECT_EQ(clock->speed(), c.speed);
        EXPECT_EQ(clock->month(), 1);
        EXPECT_EQ(clock->day(), 14);
        EXPECT_EQ(clock->totalDays(), 45);
    }
}

TEST_F(ClockTest, ImpossibleSavedCalendarFailsTheLoad) {
    SaveSlot out(0, "/nonexistent/");
    ASSERT_TRUE(out.open(true));
    clock->serialize(out);
    std::vector<uint8_t> bytes = out.buffer();
    bytes[kSaveHeaderBytes + 8] = 40; // month 40
    SaveSlot in(0, "/nonexistent/");
    ASSERT_TRUE(in.openBytes(bytes.data(), bytes.size()));
    clock->serialize(in);
    EXPECT_TRUE(in.failed());
    EXPECT_EQ(clock->month(), 0);
}

TEST(DateText, FormatsOnlyWhatItsArgumentsCanFill) {
    struct Case {
        const char* format;
        const char* text;
    } cases[] = {
        {"Year %d, %s", "Year 3, May"},
        {"%2$s of year %1$d", "May of year 3"},
        {"%s %s", "3 May"}, // conversions take the arguments in order, whatever their letter
        {"%03d|%-5s|", "003|May  |"},
        {"100%% %n%x%p", "100% %n%x%p"},
        {"%", "%"},
        {"%d %d %d", "3 May "},
    };
    for (const Case& c : cases) EXPECT_EQ(formatDateText(c.format, 3, "May"), c.text) << c.format;
}

} // namespace
