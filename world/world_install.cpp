/*
 * Connects the world to the deal code, the message dialog and the application, and takes its
 * services down again. installWorld fills the callback tables and registers the shut-down steps;
 * later the callbacks reach the services through get() or instance() on each call, so no pointer
 * is kept over a reset. One ordered table drives both the registered shut-down and
 * resetWorldServices, which skips the rows that are not services.
 */
#include "world/world_install.h"

#include <cstddef>
#include <iterator>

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

// Deals outside the region's objects are of two kinds. A fund application is priced from param1
// and param2, any other id is taken as a programme and priced from param3. The start and stop
// functions below split on the same id, so a new kind has to be added to all three.
int32_t externalOnceCost(int32_t id, const DealSelection& s) {
    if (id == kDealIdFnd) return applicationFee(s.param1, s.param2);
    // A running programme is not started again: nothing to pay.
    return isProgrammeRunning(id) ? 0 : programmeCost(id, s.param3);
}

void startExternal(int32_t id, const DealSelection& s) {
    if (id == kDealIdFnd) setFundState(kFundApply, s.param1, s.param2, s.param4);
    else startProgramme(id, s.param3);
}

// A fund application has nothing to stop here, so its id is ignored.
void stopExternal(int32_t id, const DealSelection&) {
    if (id != kDealIdFnd) stopProgramme(id);
}

void logDeal(int32_t id, int32_t once, int32_t year, const DealSelection& s) {
    HistoryRecorder::get().logDeal(id, once, year, s);
}

// The office speaks for the groups; before it exists every adviser counts as hired.
bool officeAdviser(int32_t slot, AdviserView& view) {
    // Indexed by slot and used only while there is no office; with one, the face comes from the
    // adviser.
    static const int32_t kFaces[kAdvisers] = {6, 7, 5, 4, 2, 1, 0, 3};
    Office* office = Office::instance();
    Adviser* a = office ? office->adviser(slot) : nullptr;
    if (!office) {
        // The slot is checked before it indexes kFaces. This path does not set the description, so
        // the view keeps the one it came with.
        if (slot < 0 || slot >= kAdvisers) return false;
        view.workMode = kInformer;
        view.face = kFaces[slot];
        return true;
    }
    // With an office, a slot without an adviser answers false and leaves the view untouched.
    if (!a) return false;
    view.workMode = a->workMode();
    view.face = a->face;
    view.description = a->description();
    return true;
}

// Mode 5: the history's last records, then the outro.
void enterOutro(int32_t game) {
    HistoryRecorder& history = HistoryRecorder::get();
    history.markYearStart();
    history.recordDecade();
    // The scene starts last, when both history records have been made.
    startSceneGame(game);
}

// The world's share of the shut-down order (app/service.h says why it is so), listed in that order.
struct WorldStep {
    ShutdownStep step;
    void (*run)();
    bool service; // false for a rule table's texts, which a reset of the services keeps
};

// Turns each service type into a plain void() function, which is what a table row and a registered
// step hold. Passing null and true clears the instance, where instance() without arguments only
// reads it.
template <class T>
void drop() {
    T::instance(nullptr, true);
}

// A new service needs a row here, at the place its ShutdownStep has in the enum; without one it is
// neither registered for the shut-down nor dropped by a reset.
constexpr WorldStep kWorldSteps[] = {
    {ShutdownStep::MessageQueue, drop<MessageQueue>, true},
    {ShutdownStep::GameClock, drop<GameClock>, true},
    {ShutdownStep::LayerState, drop<LayerState>, true},
    {ShutdownStep::MapGrid, drop<MapGrid>, true},
    {ShutdownStep::MapObjectList, drop<MapObjectList>, true},
    {ShutdownStep::LeopardCounter, drop<LeopardCounter>, true},
    {ShutdownStep::AreaSelection, drop<AreaSelection>, true},
    {ShutdownStep::MapCamera, drop<MapCamera>, true},
    {ShutdownStep::HistoryRecorder, drop<HistoryRecorder>, true},
    {ShutdownStep::GameSession, drop<GameSession>, true},
    {ShutdownStep::Office, drop<Office>, true},
    {ShutdownStep::FinanceModel, drop<FinanceModel>, true},
    {ShutdownStep::SlotManager, drop<SlotManager>, true},
    {ShutdownStep::DealSelection, drop<DealSelection>, true},
    {ShutdownStep::EquipmentEditor, drop<EquipmentEditor>, true},
    {ShutdownStep::EquipmentTable, freeEquipmentTexts, false},
    {ShutdownStep::FundTable, freeFundTexts, false},
    {ShutdownStep::EventScheduler, drop<EventScheduler>, true},
    {ShutdownStep::MessageParams, drop<MessageParams>, true},
    {ShutdownStep::FundTicker, drop<FundTicker>, true},
    {ShutdownStep::CellMarkSnapshot, drop<CellMarkSnapshot>, true},
    {ShutdownStep::MembershipTicker, drop<MembershipTicker>, true},
    {ShutdownStep::OutcomeMonitor, drop<OutcomeMonitor>, true},
};

// Compares each row with the one before it. As equal steps fail too, a step listed twice stops the
// build just as a misplaced one does.
constexpr bool inShutdownOrder() {
    for (size_t i = 1; i < std::size(kWorldSteps); ++i)
        if (kWorldSteps[i - 1].step >= kWorldSteps[i].step) return false;
    return true;
}
static_assert(inShutdownOrder(), "the world's steps follow the shut-down order");

} // namespace

// Fills only the deal and message tables and registers nothing with the application. It assigns
// plain pointers, so a second call leaves the same state.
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
    link.newGame = [] { GameSession::get().newGame(); };
    link.tick = [] { GameSession::get().tick(); };
    // The one link covers both directions: true pauses the clock, false ends the pause.
    link.pauseClock = [](bool pause) {
        GameClock& clock = GameClock::get();
        if (pause) clock.pause();
        else clock.endPause();
    };
    link.modeEntry[kModeOutro] = enterOutro;
    // Registers the rows of the two text tables as well, so these texts are freed at shut-down
    // although a reset keeps them.
    for (const WorldStep& w : kWorldSteps) registerShutdownStep(w.step, w.run);
}

// Runs in the same order as the shut-down. The callback tables and links stay filled, and a
// service fetched afterwards is a new object, so pointers taken before the call must not be used
// again.
void resetWorldServices() {
    for (const WorldStep& w : kWorldSteps)
        if (w.service) w.run();
}
