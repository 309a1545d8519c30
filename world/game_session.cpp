#include "world/game_session.h"

#include "app/application.h"
#include "app/mode_manager.h"
#include "app/resource_manager.h"
#include "app/ui_feedback.h"
#include "world/area_selection.h"
#include "world/deal_selection.h"
#include "world/deal_types.h"
#include "world/equipment.h"
#include "world/finance_model.h"
#include "world/game_clock.h"
#include "world/layer_state.h"
#include "world/leopard_counter.h"
#include "world/map_camera.h"
#include "world/map_grid.h"
#include "world/map_object_list.h"
#include "world/message_queue.h"
#include "world/population_model.h"
#include "world/rule_tables.h"
#include "world/save_slot.h"
#include "world/scenario_rules.h"
#include "world/world_hooks.h"

namespace {

constexpr int kWaitCursor = 1;

// The wait cursor for as long as the object lives.
struct WaitCursor {
    WaitCursor() { pushCursorKind(kWaitCursor); }
    ~WaitCursor() { popCursorKind(); }
};

// [settings] messages of the program's Taigrun.ini; a run without the program keeps the setting
// its driver chose.
void readMessagesSetting() {
    if (Application* app = Application::current()) setMessagesEnabled(app->ini().readInt("settings", "messages") != 0);
}

} // namespace

void GameSession::newGame() {
    level_ = kLevelHard;
    readDealCosts();
    readMessagesSetting();
    loadEquipment(level_);
    populationModel().load(openRuleTable("math.cod"));
    loadScenarioMisc(openRuleTable("scenario.cod"));
    newGameSteps();
}

void GameSession::newGameSteps() {
    GameClock::get()->reset();
    MapGrid::get()->build();
    LeopardCounter::get()->reset();
    MapObjectList::get()->load();
    AreaSelection::get()->cancel();
    MapCamera::create();
    FinanceModel::get()->loadInitial(level_);
    DealSelection::get()->reset();
    LayerState::create();
    MessageQueue::get();
    if (ModeManager* modes = ModeManager::get()) modes->reset();
    MessageParams::get()->reset();
}

void GameSession::reset() {
    selectEquipmentLevel(level_);
    // The model's derived values go back to the table's; the coefficients themselves are never
    // changed by a game, so every game starts from the table as it was read.
    populationModel().resetDerived();
    GameClock::get()->reset();
    MapGrid::get()->reset();
    LeopardCounter::get()->reset();
    MapObjectList::get()->reload();
    AreaSelection::get()->cancel();
    MapCamera::get();
    FinanceModel::get()->loadInitial(level_);
    DealSelection::get()->reset();
    LayerState::get();
    MessageQueue::get()->clear();
    if (ModeManager* modes = ModeManager::get()) modes->reset();
    MessageParams::get()->reset();
}

void GameSession::tick() {
    GameClock::get()->tick();
    MapCamera::get()->tick();
    MapObjectList::get()->tick();
    MessageQueue::get()->dispatch();
    LeopardCounter::get()->decayBonus();
}

void GameSession::serialize(SaveSlot& slot) {
    Serializable* parts[] = {GameClock::get(),  MapGrid::get(),      LeopardCounter::get(),  MapObjectList::get(),
                             AreaSelection::get(), MapCamera::get(), FinanceModel::get(), DealSelection::get(),
                             LayerState::get()};
    for (Serializable* part : parts) {
        if (slot.failed()) return;
        part->serialize(slot);
    }
}

bool GameSession::saveOrLoad(bool save, SaveSlot& slot) {
    if (!slot.open(save)) return false;
    return transfer(slot);
}

bool GameSession::transfer(SaveSlot& slot) {
    const bool save = slot.saving();
    if (!save && !slot.loading()) return false;
    bool ok = true;
    {
        WaitCursor wait;
        if (!save) reset();
        serialize(slot);
        if (save) {
            ok = slot.close();
        } else {
            ok = !slot.failed();
            slot.close();
            // A file that ends early or holds impossible values would leave a game no one saved.
            if (!ok) reset();
        }
    }
    if (ok && ResourceManager::get()) showWorldMessage(ResourceManager::get()->getText(save ? "txt_saved" : "txt_loaded"));
    return ok;
}

void GameSession::startLevel(int32_t level) {
    level_ = level >= kLevelEasy && level <= kLevelHard ? level : kLevelHard;
    readMessagesSetting();
    {
        WaitCursor wait;
        reset();
        if (ModeManager* modes = ModeManager::get()) modes->setMode(kModeGame);
    }
}
