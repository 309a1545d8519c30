// The timer, the byte buffer, the mapped file, the letter code and the string helpers.
#include <iomanip>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <limits>
#include <new>

#include "app/game_timer.h"
#include "app/profile_file.h"
#include "app/string_utils.h"
#include "app/system_utils.h"
#include "sys/time.h"
#include "sys/winconst.h"
#include "sys/window.h"

namespace {

class ScriptedClock : public ::testing::Test {
protected:
    void SetUp() override {
        // On this backend the tests move time forward with advanceTime, so the expected values do
        // not depend on how fast the machine runs.
        sys::selectBackend(sys::BackendKind::Scripted);
        sys::script::reset();
    }
};

TEST_F(ScriptedClock, TimerPauseNestsAndResumesWithoutAJump) {
    GameTimer timer;
    // Ticks per millisecond: with a tick of one microsecond this would be 1000. The checks below
    // allow an error of one millisecond.
    float perMs = 0.001f / timer.secondsPerTick();
    sys::script::advanceTime(100);
    int64_t before = timer.elapsed();
    EXPECT_NEAR(before, 100 * perMs, perMs);

    timer.pause();
    timer.pause();
    sys::script::advanceTime(50);
    timer.resume();
    // Two pauses need two resumes. After the first resume the timer is still paused, and the 50 ms
    // that passed do not show.
    EXPECT_TRUE(timer.isPaused());
    EXPECT_EQ(timer.elapsed(), before);
    sys::script::advanceTime(50);
    timer.resume();
    EXPECT_FALSE(timer.isPaused());
    // Time goes on from the value frozen at the first pause.
    EXPECT_EQ(timer.elapsed(), before);
    sys::script::advanceTime(10);
    // Only the last 10 ms count; the 100 ms spent paused are left out.
    EXPECT_NEAR(timer.elapsed() - before, 10 * perMs, perMs);
}

TEST_F(ScriptedClock, ResumeWithoutPauseChangesNothing) {
    GameTimer timer;
    // A resume with nothing to match it must not upset the nesting: the timer keeps running.
    timer.resume();
    EXPECT_FALSE(timer.isPaused());
    int64_t t0 = timer.elapsed();
    sys::script::advanceTime(20);
    EXPECT_GT(timer.elapsed(), t0);
}

TEST(ByteBuffer, GrowsInGranularitySteps) {
    ByteBuffer b(4096, 4096);
    EXPECT_EQ(b.capacity(), 8192u);
    std::vector<uint8_t> bytes(8193, 7);
    // Exactly 8192 bytes fill the buffer without growing it. One byte more, as for c below, adds a
    // whole step of 4096 and gives 12288.
    EXPECT_EQ(b.append(bytes.data(), 8192), 8192u);
    EXPECT_EQ(b.capacity(), 8192u);

    ByteBuffer c(4096, 4096);
    EXPECT_EQ(c.append(bytes.data(), 8193), 8193u);
    EXPECT_EQ(c.capacity(), 12288u);
    EXPECT_EQ(c.data()[8192], 7);
}

TEST(ByteBuffer, RefusesOverflowAndNeverDropsContents) {
    ByteBuffer b(16, 16);
    uint8_t x[4] = {1, 2, 3, 4};
    b.append(x, 4);
    EXPECT_FALSE(b.reserve(std::numeric_limits<size_t>::max()));
    // The buffer already holds 4 bytes, so the new size would wrap round to 3. The call must
    // refuse before it copies, since x has just 4 bytes to read.
    EXPECT_EQ(b.append(x, std::numeric_limits<size_t>::max()), 0u);
    EXPECT_EQ(b.size(), 4u);
    EXPECT_EQ(b.data()[3], 4);
}

TEST(MappedFile, ReadPastTheEndZeroesAndFails) {
    std::string path = testing::TempDir() + "mapped.bin";
    {
        // The inner block closes the stream, so the six bytes are written out before the file is
        // mapped.
        std::ofstream out(path, std::ios::binary);
        out << "abcdef";
    }
    MappedFile f;
    ASSERT_NE(f.open(path), nullptr);
    char buf[8] = {};
    EXPECT_TRUE(f.read(buf, 4));
    EXPECT_EQ(std::string(buf, 4), "abcd");
    // Filled with x so that the zeroing shows. Two bytes, "ef", are left of the four asked for,
    // and the read gives neither: the whole buffer is cleared and the position stays at 4.
    char rest[4] = {'x', 'x', 'x', 'x'};
    EXPECT_FALSE(f.read(rest, 4));
    EXPECT_TRUE(f.failed());
    EXPECT_EQ(rest[0], 0);
    EXPECT_EQ(rest[3], 0);
    EXPECT_EQ(f.position(), 4u);
    std::remove(path.c_str());
    EXPECT_EQ(MappedFile().open(path), nullptr);
}

TEST(LetterCode, RoundTripsAndRejectsOutsideTheRun) {
    std::string v = encodeLetterPairs("12.5");
    // Each byte becomes two letters, high half first, counted from a: 0x31 gives d (3) and b (1),
    // and 0x2E gives c (2) and o (14).
    EXPECT_EQ(v, "dbdccodf"); // 0x31 0x32 0x2E 0x35
    ASSERT_TRUE(decodeLetterPairs(v));
    EXPECT_EQ(v, "12.5");

    // The letters run from a to p, so q is the first one outside. The string is left whole,
    // although its first pair could be decoded.
    std::string bad = "dcqq";
    EXPECT_FALSE(decodeLetterPairs(bad));
    EXPECT_EQ(bad, "dcqq");
    // A last letter without a partner is dropped, and the pairs before it are still decoded.
    std::string lone = "dcd";
    ASSERT_TRUE(decodeLetterPairs(lone));
    EXPECT_EQ(lone, "2");
}

TEST(StringHelpers, GroupedNumbers) {
    // The smallest long long has its own row because its positive counterpart does not fit the
    // type, so negating it would overflow.
    struct Case {
        long long n;
        const char* text;
    } cases[] = {{0, "0"},           {999, "999"},           {-1234, "-1 234"},
                 {1234567, "1 234 567"}, {-100000, "-100 000"},
                 {std::numeric_limits<long long>::min(), "-9 223 372 036 854 775 808"}};
    for (const Case& c : cases) EXPECT_EQ(formatIntGrouped(c.n), c.text) << c.n;
}

TEST(StringHelpers, EveryShownNumberRoundsToTheNearestHalvesAwayFromZero) {
    // The value just below 0.5 catches rounding by adding 0.5, since that sum comes out as exactly
    // 1.0 in a double. Values outside the 32-bit range stop at its ends, and NaN gives 0.
    struct Case {
        double v;
        int32_t shown;
    } cases[] = {{12.0, 12},          {12.2, 12},           {12.5, 13},           {12.6, 13},
                 {13.0, 13},          {13.5, 14},           {0.5, 1},             {-0.5, -1},
                 {0.49999999999999994, 0}, {-12.5, -13},    {0.0, 0},             {12.2f, 12},
                 {2147483646.5, 2147483647}, {2147483647.0, 2147483647}, {2147483647.4, 2147483647},
                 {2147483648.0, 2147483647}, {1.0e300, 2147483647}, {-2147483648.0, INT32_MIN},
                 {-2147483648.6, INT32_MIN}, {-1.0e300, INT32_MIN},
                 {std::numeric_limits<double>::infinity(), 2147483647},
                 {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const Case& c : cases) EXPECT_EQ(roundShown(c.v), c.shown) << std::setprecision(17) << c.v;
}

TEST(StringHelpers, SplitAndTrim) {
    std::vector<std::string> parts;
    // Blanks and commas both separate, and empty pieces are skipped, so the double comma adds
    // nothing.
    EXPECT_EQ(splitString(" 1, 2,,3 ", " ,", parts), 3u);
    EXPECT_EQ(parts[2], "3");
    EXPECT_EQ(trimBlanks("   "), "");
    // The blanks in front stay; those at the end are removed.
    EXPECT_EQ(trimBlanks("  a b "), "a b");
}

} // namespace

#include "app/mode_manager.h"
#include "app/world_link.h"

namespace {

struct Counted : Service<Counted> {
    // Counts the living objects, which shows a deletion without touching the deleted object.
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() { --alive; }
};

TEST(ServiceObjects, MadeByTheFirstUserAndReplacedInOrder) {
    EXPECT_EQ(Counted::instance(), nullptr);
    EXPECT_EQ(Counted::alive, 0);
    Counted* first = Counted::create();
    Counted* second = Counted::create();
    // The second create has already deleted this object, so the pointer is compared with null and
    // must not be followed.
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(Counted::alive, 1) << "a second create deletes the first";
    EXPECT_EQ(Counted::instance(), second);
    EXPECT_EQ(&Counted::get(), second);
    // Passing null with true deletes the current object and leaves none in its place.
    Counted::instance(nullptr, true);
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(Counted::instance(), nullptr);
    Counted& made = Counted::get();
    EXPECT_EQ(Counted::alive, 1) << "get makes the object when there is none";
    EXPECT_EQ(Counted::instance(), &made);
    Counted::instance(nullptr, true);
}

// An object that cannot be made: get stops the process, saying so, rather than hand out nothing.
struct Unmakeable : Service<Unmakeable> {
    // A new expression whose noexcept allocation function returns null gives null and does not run
    // the constructor. This imitates running out of memory.
    static void* operator new(size_t, const std::nothrow_t&) noexcept { return nullptr; }
    static void operator delete(void*) noexcept {}
};

TEST(ServiceObjectsDeathTest, GetStopsWithAMessageWhenTheObjectCannotBeMade) {
    EXPECT_EQ(Unmakeable::create(), nullptr);
    EXPECT_EQ(Unmakeable::instance(), nullptr);
    // The statement runs in a child process, so its end does not stop the test program. The text
    // is matched against what the child wrote to the error output.
    EXPECT_DEATH(Unmakeable::get(), "out of memory making the service object");
}

// The guard puts back exactly the state it found (nothing held included), once; one that asked for
// nothing leaves the state as it is.
TEST(PowerGuardTest, RestoresExactlyTheStateItKept) {
    const uint32_t kDisplay = sys::ES_CONTINUOUS | sys::ES_DISPLAY_REQUIRED;
    // Setting a state returns the one before it, which is kept here and put back at the end of the
    // test.
    const uint32_t before = sys::setThreadExecutionState(sys::ES_CONTINUOUS);
    for (uint32_t found : {0u, uint32_t(sys::ES_CONTINUOUS), kDisplay}) {
        sys::restoreThreadExecutionState(found);
        PowerGuard guard(kDisplay);
        EXPECT_EQ(guard.previous(), found);
        guard.restore();
        // The returned previous state is what matters here: the call serves to read what the guard
        // put back.
        EXPECT_EQ(sys::setThreadExecutionState(0), found) << found;
        // The state is changed between the two restores, as otherwise a second restore that did
        // act would go unseen for some of the found values.
        sys::setThreadExecutionState(sys::ES_CONTINUOUS);
        guard.restore(); // a second restore changes nothing
        EXPECT_EQ(sys::setThreadExecutionState(0), uint32_t(sys::ES_CONTINUOUS)) << found;
    }
    sys::restoreThreadExecutionState(kDisplay);
    PowerGuard none(0);
    none.restore();
    EXPECT_EQ(sys::setThreadExecutionState(0), kDisplay);
    sys::restoreThreadExecutionState(before);
}

// An entry action that switches to another mode has the last word.
TEST(ModeManagerTest, AnEntryThatSwitchesOnEndsInTheOtherMode) {
    worldLink().modeEntry[kModeIntro] = [](int32_t) { ModeManager::get().setMode(kModeGreeting); };
    worldLink().modeEntry[kModeGreeting] = [](int32_t) { ModeManager::get().setMode(kModeMainMenu); };
    // The calls nest: the intro's action sets the greeting, whose action sets the main menu. As
    // the outer calls return they must not write their own mode over it.
    ModeManager::get().setMode(kModeIntro);
    EXPECT_EQ(ModeManager::get().mode(), kModeMainMenu);
    ModeManager::get().setMode(kModeGreeting);
    EXPECT_EQ(ModeManager::get().mode(), kModeMainMenu);
    ModeManager::get().setMode(kModeGame);
    EXPECT_EQ(ModeManager::get().mode(), kModeGame);
    // The table of actions is shared by the whole program, so an entry left here would switch
    // modes in later tests.
    worldLink().modeEntry[kModeIntro] = nullptr;
    worldLink().modeEntry[kModeGreeting] = nullptr;
    ModeManager::instance(nullptr, true);
}

TEST(ModeManagerTest, StoresEveryModeAndRunsOnlyEntryActions) {
    static int entered = 0, argument = 0;
    worldLink().modeEntry[kModeOutro] = [](int32_t a) {
        ++entered;
        argument = a;
    };
    ModeManager modes;
    modes.setMode(kModeGame);
    EXPECT_EQ(modes.mode(), kModeGame);
    EXPECT_EQ(entered, 0);
    modes.setMode(kModeOutro, 10);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(argument, 10);
    // Numbers outside the known modes are stored as they are, and no entry action is run for them.
    modes.setMode(99);
    modes.setMode(-3);
    EXPECT_EQ(modes.mode(), -3);
    modes.setLeaveMenu(true);
    modes.reset();
    EXPECT_EQ(modes.mode(), kModeNone);
    EXPECT_FALSE(modes.leaveMenu());
    worldLink().modeEntry[kModeOutro] = nullptr;
}

} // namespace
