#include "world/game_session.h"

#include "app/application.h"
#include "app/mode_manager.h"
#include "app/resource_manager.h"
#include "app/system_utils.h"
#include "app/ui_feedback.h"
#include "app/world_link.h"
#include "world/area_selection.h"
#include "world/deal_selection.h"
#include "world/deal_types.h"
#include "world/equipment.h"
#include "world/event_scheduler.h"
#include "world/finance_model.h"
#include "world/funds.h"
#include "world/game_clock.h"
#include "world/history_recorder.h"
#include "world/layer_state.h"
#include "world/leopard_counter.h"
#include "world/map_camera.h"
#include "world/map_grid.h"
#include "world/map_object_list.h"
#include "world/membership.h"
#include "world/message_queue.h"
#include "world/office.h"
#include "world/outcome_monitor.h"
#include "world/population_model.h"
#include "world/rule_tables.h"
#include "world/save_slot.h"
#include "world/scenario_rules.h"
#include "world/slot_manager.h"
#include "world/world_hooks.h"

#include "sys/files.h"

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

void showText(const char* key) {
    if (ResourceManager* resources = ResourceManager::instance()) showWorldMessage(resources->getText(key));
}

} // namespace

void GameSession::newGame() {
    level_ = kLevelHard;
    readDealCosts();
    readMessagesSetting();
    loadEquipment(level_);
    readFunds();
    populationModel().load(openRuleTable("math.cod"));
    const ProfileFile scenario = openRuleTable("scenario.cod");
    loadScenarioMisc(scenario);
    readMembership();
    Office::get().readTable();
    newGameSteps(scenario);
}

void GameSession::newGameSteps(const ProfileFile& scenario) {
    GameClock::get().reset();
    MapGrid::get().build();
    LeopardCounter::get().reset();
    MapObjectList::get().load();
    AreaSelection::get().cancel();
    MapCamera::create();
    FinanceModel::get().loadInitial(level_);
    HistoryRecorder::get().reset();
    Office::get().load(level_);
    DealSelection::get().reset();
    LayerState::create();
    MessageQueue::get();
    if (auto ambience = worldLink().chooseAmbience) ambience();
    ModeManager::get().reset();
    EventScheduler::get().load(scenario);
    MessageParams::get().reset();
    FundTicker::get().reset();
    MembershipTicker::get().reset();
    OutcomeMonitor::get().reset();
}

void GameSession::reset() {
    selectEquipmentLevel(level_);
    resetFunds();
    // The model's derived values go back to the table's; the coefficients themselves are never
    // changed by a game, so every game starts from the table as it was read.
    populationModel().resetDerived();
    resetMembership();
    GameClock::get().reset();
    MapGrid::get().reset();
    LeopardCounter::get().reset();
    MapObjectList::get().reload();
    AreaSelection::get().cancel();
    MapCamera::get();
    FinanceModel::get().loadInitial(level_);
    HistoryRecorder::get().reset();
    Office::get().reset(level_);
    DealSelection::get().reset();
    LayerState::get();
    MessageQueue::get().clear();
    if (auto ambience = worldLink().chooseAmbience) ambience();
    ModeManager::get().reset();
    EventScheduler::get().reset();
    MessageParams::get().reset();
    FundTicker::get().reset();
    MembershipTicker::get().reset();
    OutcomeMonitor::get().reset();
}

void GameSession::tick() {
    GameClock::get().tick();
    MapCamera::get().tick();
    MapObjectList::get().tick();
    EventScheduler::get().tick();
    FundTicker::get().tick();
    MembershipTicker::get().tick();
    Office::get().tick();
    MessageQueue::get().dispatch();
    OutcomeMonitor::get().tick();
    LeopardCounter::get().decayBonus();
}

void GameSession::serialize(SaveSlot& slot) {
    Serializable* parts[] = {&GameClock::get(),     &MapGrid::get(),      &LeopardCounter::get(), &MapObjectList::get(),
                             &AreaSelection::get(), &MapCamera::get(),    &FinanceModel::get(),   &HistoryRecorder::get(),
                             &Office::get(),        &DealSelection::get(), &LayerState::get(),    &EventScheduler::get(),
                             &FundTicker::get(),    &MembershipTicker::get(), &OutcomeMonitor::get()};
    for (Serializable* part : parts) {
        if (slot.failed()) return;
        part->serialize(slot);
    }
    if (!slot.failed()) serializeFunds(slot);
    if (!slot.failed()) serializeMembership(slot);
}

bool GameSession::saveOrLoad(bool save) { return saveOrLoad(save, SlotManager::get().currentSlot()); }

const char* slotFaultTextKey(SlotFault fault) {
    switch (fault) {
    case SlotFault::kFolderNotWritable: return "txt_save_folder";
    case SlotFault::kDiskFull: return "txt_save_disk";
    case SlotFault::kDamaged: return "txt_load_damaged";
    case SlotFault::kOtherVersion: return "txt_load_version";
    case SlotFault::kNone: break;
    }
    return nullptr;
}

namespace {

// A file that begins with this game's first magic word but not its second was written by
// another version of the game; anything else that will not open is damaged (or gone).
bool fromOtherVersion(const std::string& path) {
    sys::File file;
    uint8_t magic[8];
    if (!file.open(path, sys::FILE_READ, false) || file.read(magic, sizeof magic) != sizeof magic) return false;
    auto word = [&](int at) {
        return uint32_t(magic[at]) | uint32_t(magic[at + 1]) << 8 | uint32_t(magic[at + 2]) << 16 | uint32_t(magic[at + 3]) << 24;
    };
    return word(0) == kSaveMagic1 && word(4) != kSaveMagic2;
}

std::string folderOf(const std::string& path) {
    const size_t at = path.find_last_of("/\\");
    return at == std::string::npos ? std::string(".") : path.substr(0, at);
}

} // namespace

bool GameSession::saveOrLoad(bool save, SaveSlot& slot) {
    fault_ = SlotFault::kNone;
    if (!slot.open(save)) {
        const bool exists = fileExists(slot.path());
        loadError_ = !exists ? "there is no such file"
                             : "it is no save of this game (too short, or without its magic words or a level)";
        fault_ = exists && fromOtherVersion(slot.path()) ? SlotFault::kOtherVersion : SlotFault::kDamaged;
        return false;
    }
    return transfer(slot);
}

namespace {

std::string describeRefusal(const SaveSlot& slot) {
    if (slot.overran()) return "the file ends after " + std::to_string(slot.failPosition()) + " bytes, before the save is complete";
    if (slot.failed()) return "a value read before byte " + std::to_string(slot.failPosition()) + " cannot be";
    return "the file holds " + std::to_string(slot.remaining()) + " bytes more than this game's save";
}

} // namespace

bool GameSession::transfer(SaveSlot& slot) {
    if (slot.saving()) {
        bool ok;
        {
            WaitCursor wait;
            serialize(slot);
            ok = !slot.failed();
            ok = slot.close() && ok;
        }
        if (ok) showText("txt_saved");
        // The writer keeps the old file either way; the player is told which of the two it was.
        else fault_ = sys::folderWritable(folderOf(slot.path())) ? SlotFault::kDiskFull : SlotFault::kFolderNotWritable;
        return ok;
    }
    if (!slot.loading()) return false;
    loadError_.clear();
    bool ok;
    {
        WaitCursor wait;
        // The whole file is walked once without storing anything: a damaged or foreign file is
        // refused while the game in play is still as it was.
        slot.rewind(SaveSlot::kCheck);
        serialize(slot);
        ok = !slot.failed() && slot.atEnd();
        if (!ok) loadError_ = describeRefusal(slot);
        if (ok) {
            // The game keeps the level it was saved at (the rating and the result file read it).
            if (slot.headerLevel() >= 0) level_ = slot.headerLevel();
            reset();
            slot.rewind(SaveSlot::kLoad);
            serialize(slot);
            ok = !slot.failed() && slot.atEnd();
            // The same bytes passed the check against objects built as these are: only a
            // geo_enum.ini changed in between stands for this. A fresh game then, not half a
            // loaded one.
            if (!ok) {
                loadError_ = describeRefusal(slot);
                reset();
            }
        }
        slot.close();
    }
    if (!ok) fault_ = SlotFault::kDamaged;
    if (ok) showText("txt_loaded");
    return ok;
}

void GameSession::startLevel(int32_t level) {
    level_ = level >= kLevelEasy && level <= kLevelHard ? level : kLevelHard;
    readMessagesSetting();
    {
        WaitCursor wait;
        reset();
        ModeManager::get().setMode(kModeGame);
    }
}
