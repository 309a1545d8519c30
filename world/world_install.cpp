#include "world/world_install.h"

#include "app/mode_manager.h"
#include "app/world_link.h"
#include "world/area_selection.h"
#include "world/cell_mark_snapshot.h"
#include "world/deal_selection.h"
#include "world/deal_types.h"
#include "world/equipment.h"
#include "world/event_scheduler.h"
#include "world/finance_model.h"
#include "world/funds.h"
#include "world/game_clock.h"
#include "world/game_session.h"
#include "world/history_recorder.h"
#include "world/layer_state.h"
#include "world/leopard_counter.h"
#include "world/map_camera.h"
#include "world/map_grid.h"
#include "world/map_object_list.h"
#include "world/membership.h"
#include "world/message_dialog.h"
#include "world/message_queue.h"
#include "world/office.h"
#include "world/outcome_monitor.h"
#include "world/slot_manager.h"
#include "world/world_hooks.h"

namespace {

int32_t externalOnceCost(int32_t id, const DealSelection& s) {
    if (id == kDealIdFnd) return applicationFee(s.param1, s.param2);
    // A running programme is not started again: nothing to pay.
    return isProgrammeRunning(id) ? 0 : programmeCost(id, s.param3);
}

void startExternal(int32_t id, const DealSelection& s) {
    if (id == kDealIdFnd) setFundState(kFundApply, s.param1, s.param2, s.param4);
    else startProgramme(id, s.param3);
}

void stopExternal(int32_t id, const DealSelection&) {
    if (id != kDealIdFnd) stopProgramme(id);
}

void logDeal(int32_t id, int32_t once, int32_t year, const DealSelection& s) {
    HistoryRecorder::get()->logDeal(id, once, year, s);
}

// The office speaks for the groups; before it exists every adviser counts as hired.
bool officeAdviser(int32_t slot, AdviserView& view) {
    static const int32_t kFaces[kAdvisers] = {6, 7, 5, 4, 2, 1, 0, 3};
    Office* office = Office::instance();
    Adviser* a = office ? office->adviser(slot) : nullptr;
    if (!office) {
        if (slot < 0 || slot >= kAdvisers) return false;
        view.workMode = kInformer;
        view.face = kFaces[slot];
        return true;
    }
    if (!a) return false;
    view.workMode = a->workMode();
    view.face = a->face;
    view.description = a->description();
    return true;
}

// Mode 5: the history's last records, then the outro.
void enterOutro(int32_t game) {
    HistoryRecorder* history = HistoryRecorder::get();
    history->markYearStart();
    history->recordDecade();
    startSceneGame(game);
}

} // namespace

void linkWorldParts() {
    DealTargets& targets = dealTargets();
    targets.externalOnceCost = externalOnceCost;
    targets.startExternal = startExternal;
    targets.stopExternal = stopExternal;
    targets.externalRunning = isProgrammeRunning;
    targets.logDeal = logDeal;
    messageHooks().adviser = officeAdviser;
}

void installWorld() {
    linkWorldParts();
    WorldLink& link = worldLink();
    link.newGame = [] { GameSession::get()->newGame(); };
    link.tick = [] { GameSession::get()->tick(); };
    link.pauseClock = [](bool pause) {
        GameClock* clock = GameClock::get();
        if (pause) clock->pause();
        else clock->endPause();
    };
    link.modeEntry[kModeOutro] = enterOutro;
    registerShutdownStep(ShutdownStep::GameClock, [] { GameClock::instance(nullptr, true); });
    registerShutdownStep(ShutdownStep::LayerState, [] { LayerState::instance(nullptr, true); });
    registerShutdownStep(ShutdownStep::MapGrid, [] { MapGrid::instance(nullptr, true); });
    registerShutdownStep(ShutdownStep::LeopardCounter, [] { LeopardCounter::instance(nullptr, true); });
    registerShutdownStep(ShutdownStep::AreaSelection, [] { AreaSelection::instance(nullptr, true); });
    registerShutdownStep(ShutdownStep::MapCamera, [] { MapCamera::instance(nullptr, true); });
    registerShutdownStep(ShutdownStep::HistoryRecorder, [] { HistoryRecorder::instance(nullptr, true); });
    registerShutdownStep(ShutdownStep::GameSession, [] { GameSession::instance(nullptr, true); });
    registerShutdownStep(ShutdownStep::MessageQueue, [] { MessageQueue::instance(nullptr, true); });
    registerShutdownStep(ShutdownStep::MapObjectList, [] { MapObjectList::instance(nullptr, true); });
    registerShutdownStep(ShutdownStep::Office, [] { Office::instance(nullptr, true); });
    registerShutdownStep(ShutdownStep::FinanceModel, [] { FinanceModel::instance(nullptr, true); });
    registerShutdownStep(ShutdownStep::SlotManager, [] { SlotManager::instance(nullptr, true); });
    registerShutdownStep(ShutdownStep::DealSelection, [] { DealSelection::instance(nullptr, true); });
    registerShutdownStep(ShutdownStep::EquipmentEditor, [] { EquipmentEditor::instance(nullptr, true); });
    registerShutdownStep(ShutdownStep::EquipmentTable, [] { freeEquipmentTexts(); });
    registerShutdownStep(ShutdownStep::FundTable, [] { freeFundTexts(); });
    registerShutdownStep(ShutdownStep::EventScheduler, [] { EventScheduler::instance(nullptr, true); });
    registerShutdownStep(ShutdownStep::MessageParams, [] { MessageParams::instance(nullptr, true); });
    registerShutdownStep(ShutdownStep::FundTicker, [] { FundTicker::instance(nullptr, true); });
    registerShutdownStep(ShutdownStep::CellMarkSnapshot, [] { CellMarkSnapshot::instance(nullptr, true); });
    registerShutdownStep(ShutdownStep::MembershipTicker, [] { MembershipTicker::instance(nullptr, true); });
    registerShutdownStep(ShutdownStep::OutcomeMonitor, [] { OutcomeMonitor::instance(nullptr, true); });
}
