// worldsim <game folder> [--level N] [--days D] [--net-poaching P] [--seed S] [--deals PLAN]
//          [--load FILE] [--save FILE]
// Starts a game of the built data set at level N (default 2, hard), or the game of a save file
// (--load; a file that is refused is named with the reason, and the run ends with status 1), runs
// D game days (default up to the end of the 30 years) through the session's tick as fast as it
// can, and prints one line per game year: the year, the leopards as the player sees them and
// those of the eastern block that also wins, musk deer, roe deer and deer, the money in all accounts, the common account, the private and
// corporate members and the running deals. The game's outcome is printed when it comes. With
// --net-poaching every cell is protected down to at most that net poaching; with --deals a
// scripted player (none, medium, waste or good) takes its deals through the deal dispatch each
// year. --save writes the game at the end of the run into a save file, as the slot save does.
// At the end, the pace: per year how many messages and adviser proposals stopped the clock.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "deal_script.h"
#include "sys/files.h"
#include "world/game_clock.h"
#include "world/outcome_monitor.h"
#include "world_driver.h"

namespace {

const char* outcomeText(int32_t outcome) {
    switch (outcome) {
    case kOutcomeWon: return "won";
    case kOutcomeLeopardsLost: return "lost, the leopards fell to the limit";
    case kOutcomeTimeOver: return "lost, the 30 years are over";
    default: return "over";
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: worldsim <game folder> [--level N] [--days D] [--net-poaching P] [--seed S] "
                             "[--deals none|medium|waste|good] [--load FILE] [--save FILE]\n");
        return 2;
    }
    int level = 2;
    long days = 30L * 365;
    float limit = -1.0f;
    unsigned long seed = 1;
    DealPlan plan = DealPlan::None;
    std::string loadPath, savePath;
    for (int i = 2; i < argc; ++i) {
        const bool more = i + 1 < argc;
        if (!std::strcmp(argv[i], "--level") && more) level = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--days") && more) days = std::atol(argv[++i]);
        else if (!std::strcmp(argv[i], "--net-poaching") && more) limit = float(std::atof(argv[++i]));
        else if (!std::strcmp(argv[i], "--seed") && more) seed = std::strtoul(argv[++i], nullptr, 10);
        else if (!std::strcmp(argv[i], "--deals") && more && parseDealPlan(argv[i + 1], plan)) ++i;
        else if (!std::strcmp(argv[i], "--load") && more) loadPath = argv[++i];
        else if (!std::strcmp(argv[i], "--save") && more) savePath = argv[++i];
        else {
            std::fprintf(stderr, "worldsim: unknown or incomplete option %s\n", argv[i]);
            return 2;
        }
    }
    if (level < 0 || level > 2 || days < 0 || days > 30L * 365) {
        std::fprintf(stderr, "worldsim: the level is 0 to 2 and the days 0 to 10950\n");
        return 2;
    }
    // Refused before the run: a save is a plain file, never a device or a folder written over.
    if (!savePath.empty() && !sys::isPlainFileOrAbsent(savePath)) {
        std::fprintf(stderr, "worldsim: --save %s: not a regular file\n", savePath.c_str());
        return 2;
    }
    WorldDriver driver;
    std::string error;
    if (!driver.start(argv[1], level, uint32_t(seed), error)) {
        std::fprintf(stderr, "worldsim: %s\n", error.c_str());
        return 1;
    }
    if (!loadPath.empty() && !driver.load(loadPath, error)) {
        std::fprintf(stderr, "worldsim: load refused: %s\n", error.c_str());
        return 1;
    }
    if (limit >= 0.0f) driver.limitNetPoaching(limit);
    DealScript script(plan);
    bool over = OutcomeMonitor::get().done();
    std::printf("%4s %9s %6s %9s %9s %9s %9s %9s %8s %5s %7s\n", "year", "leopards", "east", "musk", "roe", "deer", "money",
                "common", "members", "corp", "running");
    const int32_t ran = driver.run(
        int32_t(days),
        [](const WorldYear& y) {
            std::printf("%4d %9.2f %6.2f %9.1f %9.1f %9.1f %9lld %9d %8d %5d %7d\n", y.year, double(y.leopards),
                        double(y.eastLeopards), double(y.musk), double(y.roe), double(y.deer),
                        static_cast<long long>(y.money), y.common, y.members, y.corporate, y.running);
        },
        [&script, &over] {
            script.day();
            const OutcomeMonitor& outcome = OutcomeMonitor::get();
            if (over || !outcome.done()) return;
            over = true;
            const GameClock& clock = GameClock::get();
            std::printf("outcome on day %d (year %d): %s\n", clock.totalDays(), clock.year() + 1,
                        outcomeText(outcome.outcome()));
        });
    if (plan != DealPlan::None)
        std::printf("deals (%s): %d accepted, %d refused\n", dealPlanName(plan), script.accepted(), script.refused());
    const WorldYear end = WorldDriver::snapshot();
    std::printf("end after %d days: %.2f leopards (%.2f on the map), %.1f musk deer, %.1f roe deer, %.1f deer\n", ran,
                double(end.leopards), double(end.mapLeopards), double(end.musk), double(end.roe), double(end.deer));
    const Pace& pace = WorldDriver::pace();
    std::printf("pace: year messages proposals\n");
    int32_t firstTen = 0;
    for (int32_t y = 0; y <= kGameYears; ++y) {
        const PaceYear& p = pace.years[size_t(y)];
        if (y < 10) firstTen += p.messages + p.proposals;
        if (y <= end.year) std::printf("pace: %4d %8d %9d\n", y, p.messages, p.proposals);
    }
    const int32_t tenYears = std::min(ran, 10 * 365);
    if (firstTen > 0)
        std::printf("pace: %d in the first %d days, one every %.1f days\n", firstTen, tenYears,
                    double(tenYears) / firstTen);
    if (pace.shortestRepeat >= 0)
        std::printf("pace: the same proposal again after %d days at the least (%s)\n", pace.shortestRepeat,
                    pace.shortestRepeatText.c_str());
    if (!savePath.empty()) {
        if (!driver.save(savePath, error)) {
            std::fprintf(stderr, "worldsim: %s\n", error.c_str());
            return 1;
        }
        std::printf("saved to %s\n", savePath.c_str());
    }
    return 0;
}
