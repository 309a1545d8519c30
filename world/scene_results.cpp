/*
 * Turns a finished scene's game number and result into money, a lost leopard or a message line.
 * Office scenes are passed on at once, while the mini-games must first pass a range and screen
 * test. installGameServer puts the booking function and the adviser lookup into the world link,
 * through which they are reached.
 */
#include "world/scene_results.h"

#include "app/game_server.h"
#include "app/mode_manager.h"
#include "app/world_link.h"
#include "app/string_utils.h"
#include "world/event_scheduler.h"
#include "world/finance_model.h"
#include "world/map_grid.h"
#include "world/message_queue.h"
#include "world/office.h"
#include "world/world_hooks.h"

namespace {

enum : int32_t {
    kGameOffice1 = 1,
    kGameOffice2 = 2,
    kGamePhoto = 3,
    kGameBoat = 4,
    kGameTalk1 = 5,
    kGameTalk3 = 7,
};

bool inGame() {
    const ModeManager* modes = ModeManager::instance();
    return modes && modes->mode() == kModeGame;
}

} // namespace

// The sense of result depends on the game: the photo game compares it with a goal, which is met
// when equal, the boat game loses a leopard on 0, and a talk pays its prize on anything but 0.
void bookSceneResult(int32_t game, int32_t result) {
    if (game == kGameOffice1 || game == kGameOffice2) {
        officeSceneResult(result);
        return;
    }
    // The mini-games book only while the game screen is shown.
    if (game < kGamePhoto || game > kGameTalk3 || !inGame()) return;
    const ScenarioEvents& events = EventScheduler::get().events();
    MessageQueue& queue = MessageQueue::get();
    FinanceModel& finance = FinanceModel::get();
    if (game == kGamePhoto) {
        if (result < events.gphGoal) {
            queue.post(27);
        } else {
            finance.add(kCellPrivateMembers, events.gphMems);
            queue.post(26, "<members>", formatInt(events.gphMems));
        }
    } else if (game == kGameBoat) {
        if (result != 0) {
            queue.post(29);
        } else {
            MapGrid::get().removeLeopard();
            queue.post(30);
        }
    } else {
        // Games 5, 6 and 7 become 0, 1 and 2, which index the prizes and step the messages by
        // three: game 6 posts 35 when won and 36 when lost.
        const int32_t talk = game - kGameTalk1;
        if (result != 0) {
            finance.add(kAccountCommon, events.gtPrizes[talk]);
            queue.post(32 + 3 * talk, "<prize>", formatIntGrouped(events.gtPrizes[talk]));
        } else {
            queue.post(33 + 3 * talk);
        }
    }
}

void installGameServer() {
    installGameServerParts();
    worldHooks().startGame = startSceneHostGame;
    WorldLink& link = worldLink();
    link.bookSceneResult = bookSceneResult;
    // The office is made when absent, as the office scenes expect their advisers.
    link.employee = [](int32_t index) -> Employee* { return Office::get().adviser(index); };
}
