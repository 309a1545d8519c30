/*
 * Runs the game's world without its windows, for tools that need many years quickly. start()
 * checks the data, seeds the random numbers, links the world and begins a level, and has to come
 * before the other calls. run() then drives the session one day per tick and hands yearly
 * snapshots to its caller. Along the way a replacement message queue counts what would have
 * interrupted a player, into figures shared by the whole process and read through pace().
 */
#include "world_driver.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "app/data_check.h"
#include "app/game_timer.h"
#include "app/profile_file.h"
#include "app/resource_manager.h"
#include "sys/time.h"
#include "world/game_clock.h"
#include "world/deal_operations.h"
#include "world/game_session.h"
#include "world/leopard_counter.h"
#include "world/finance_model.h"
#include "world/map_grid.h"
#include "world/map_object_list.h"
#include "world/message_queue.h"
#include "world/population_model.h"
#include "world/save_slot.h"
#include "world/world_install.h"

namespace {

// Shared by the queue, which fills it, and pace(), which hands out a reference. start() resets it,
// so figures needed later must be copied first.
Pace g_pace;
constexpr int32_t kMsgHaveAdvice = 61; // an adviser's proposal, the question before the office scene

// The queue as the game has it, counting each entry as it comes to the front: what would open a
// window there (a dialog of a hired adviser, the mascot, a scene) stops the clock.
class CountingQueue : public MessageQueue {
public:
    void dispatch() override {
        // Counted before the base class dispatches, since the entry may no longer be at the front
        // afterwards.
        if (const MessageEntry* e = front()) count(*e);
        MessageQueue::dispatch();
    }

private:
    void count(const MessageEntry& e) {
        const MessageInfo* row = messageById(e.id);
        if (!row) return;
        // Dialogs count only when they come from an adviser in groups 0 to 7 whose workMode isn't
        // 0. Other kinds of message count whatever their group.
        if (row->kind == kMessageDialog && (e.group < 0 || e.group > 7 || adviserView(e.group).workMode == 0)) return;
        const GameClock& clock = GameClock::get();
        // The clamp allows kGameYears itself as an index, so the table needs one slot more than
        // there are game years.
        PaceYear& year = g_pace.years[size_t(std::clamp(clock.year(), 0, kGameYears))];
        if (e.id != kMsgHaveAdvice) {
            ++year.messages;
            return;
        }
        ++year.proposals;
        // The group is part of the key, so the same advice from two advisers isn't a repeat.
        const std::string key = std::to_string(e.group) + " " + MessageParams::get().get(e.paramSet, "<advice>");
        const int32_t today = clock.totalDays();
        // emplace() leaves a known key's old day in place, which gives the gap. Proposals on days
        // 100, 130 and 150 have gaps of 30 and 20, so 20 is kept. A negative shortestRepeat means
        // that no repeat was seen yet.
        auto [at, fresh] = lastProposed_.emplace(key, today);
        if (fresh) return;
        const int32_t gap = today - at->second;
        at->second = today;
        if (g_pace.shortestRepeat < 0 || gap < g_pace.shortestRepeat) {
            g_pace.shortestRepeat = gap;
            g_pace.shortestRepeatText = key;
        }
    }

    std::map<std::string, int32_t> lastProposed_;
};

} // namespace

const Pace& WorldDriver::pace() { return g_pace; }

bool WorldDriver::start(const std::string& gameFolder, int32_t level, uint32_t seed, std::string& error) {
    std::string folder = gameFolder;
    // File names are appended directly to the folder, so it must end in a separator.
    if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder += '/';
    // The world reads its rule tables, texts and region pictures; the sounds and fonts are not its.
    const DataFault fault = checkGameData(folder, [](const std::string& file) {
        return file.rfind("data/", 0) == 0 && file != "data/snd.pak" && file != "data/fnt.pak";
    });
    if (!fault.ok()) {
        error = dataFaultMessage(fault);
        return false;
    }
    ProfileFile ini(folder + "Taigrun.ini");
    ResourceManager* resources = ResourceManager::create();
    resources->readFolders(folder, ini);
    std::string pack;
    // pack only receives the paths; what matters is that both files are found.
    if (!resources->searchPath().findFile("gfx.pak", pack) || !resources->searchPath().findFile("math.cod", pack)) {
        error = "no built data set in " + gameFolder + " (gfx.pak and math.cod are looked for in its data folders)";
        return false;
    }
    // Seeded before the world is linked and the level started, so that random draws made there
    // already follow the given seed.
    sys::srand(seed);
    linkWorldParts();
    g_pace = Pace{};
    // The counting queue goes in before the new game begins, so the level's first messages are
    // counted too.
    MessageQueue::instance(new CountingQueue, true);
    // The game program reads this at each new game; here the driver does.
    setMessagesEnabled(ini.readInt("settings", "messages") != 0);
    GameSession& session = GameSession::get();
    session.newGame();
    session.startLevel(level);
    GameClock::get().setSpeed(4);
    return true;
}

void WorldDriver::limitNetPoaching(float limit) {
    MapGrid& grid = MapGrid::get();
    for (MapCell* c = grid.firstCell(); c; c = c->next) {
        if (!c->active() || c->netPoaching <= limit) continue;
        // Raises the patrol by exactly the excess: with a net poaching of 0.5, a limit of 0.2 and
        // a patrol of 0.1, the new patrol is 0.4.
        setPatrol(*c, c->patrol + (c->netPoaching - limit));
    }
}

WorldYear WorldDriver::snapshot() {
    const MapGrid& grid = MapGrid::get();
    WorldYear y;
    y.year = GameClock::get().year();
    y.leopards = LeopardCounter::get().value();
    y.mapLeopards = grid.total(kLeopard);
    y.eastLeopards = areaLeopards();
    y.musk = grid.total(kMusk);
    y.roe = grid.total(kRoe);
    y.deer = grid.total(kDeer);
    const FinanceModel& finance = FinanceModel::get();
    // Sums the accounts from common to fodder, both included, so money already contains the common
    // figure below.
    for (int32_t a = kAccountCommon; a <= kAccountFod; ++a) y.money += finance.value(a);
    y.common = finance.value(kAccountCommon);
    y.members = finance.value(kCellPrivateMembers);
    y.corporate = finance.value(kCellCorporateMembers);
    // The fund's deals, not the scenario's fires and winters.
    for (const auto& o : MapObjectList::get().objects())
        y.running += (o->flags() & kObjWorking) && o->type != kObjReserve && o->type < kObjFire ? 1 : 0;
    return y;
}

int32_t WorldDriver::run(int32_t days, const std::function<void(const WorldYear&)>& perYear,
                         const std::function<void()>& perDay) {
    GameTimer& timer = GameTimer::get();
    GameClock& clock = GameClock::get();
    GameSession& session = GameSession::get();
    // A frame step's worth of timer ticks longer than any speed's day, so every tick is a day.
    const int64_t step = std::max<int64_t>(1, int64_t(std::ceil(1.0 / double(timer.secondsPerTick()))));
    const int32_t first = clock.totalDays();
    int32_t year = clock.year();
    // The starting state is reported as well, so a run across two year changes gives three
    // snapshots.
    if (perYear) perYear(snapshot());
    while (clock.totalDays() - first < days && clock.year() < kGameYears) {
        const int32_t before = clock.totalDays();
        timer.setFrameTicks(timer.frameTicks() + step);
        session.tick();
        if (clock.totalDays() == before) break; // the clock is held: nothing more will happen
        // Comes before the snapshot, so whatever the callback changes on the first day of a year
        // is already in that year's figures.
        if (perDay) perDay();
        if (clock.year() != year) {
            year = clock.year();
            if (perYear) perYear(snapshot());
        }
    }
    // Fewer days than asked for when the game years ran out or the clock was held.
    return clock.totalDays() - first;
}

bool WorldDriver::load(const std::string& path, std::string& error) {
    GameSession& session = GameSession::get();
    SaveSlot slot(path);
    // The flag picks the direction: false loads, true saves.
    if (session.saveOrLoad(false, slot)) {
        GameClock::get().setSpeed(4);
        return true;
    }
    error = path + ": " + session.loadError();
    return false;
}

bool WorldDriver::save(const std::string& path, std::string& error) {
    SaveSlot slot(path);
    if (GameSession::get().saveOrLoad(true, slot)) return true;
    error = path + ": the save could not be written";
    return false;
}
