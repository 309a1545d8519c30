#include "world/world_install.h"

#include "app/world_link.h"
#include "world/area_selection.h"
#include "world/cell_mark_snapshot.h"
#include "world/deal_selection.h"
#include "world/equipment.h"
#include "world/finance_model.h"
#include "world/game_clock.h"
#include "world/game_session.h"
#include "world/layer_state.h"
#include "world/leopard_counter.h"
#include "world/map_camera.h"
#include "world/map_grid.h"
#include "world/map_object_list.h"
#include "world/message_dialog.h"
#include "world/message_queue.h"

void installWorld() {
    WorldLink& link = worldLink();
    link.newGame = [] { GameSession::get()->newGame(); };
    link.tick = [] { GameSession::get()->tick(); };
    link.pauseClock = [](bool pause) {
        GameClock* clock = GameClock::get();
        if (pause) clock->pause();
        else clock->endPause();
    };
    registerShutdownStep(ShutdownStep::GameClock, [] { GameClock::instance(nullptr, true); });
    registerShutdownStep(ShutdownStep::LayerState, [] { LayerState::instance(nullptr, true); });
    registerShutdownStep(ShutdownStep::MapGrid, [] { MapGrid::instance(nullptr, true); });
    registerShutdownStep(ShutdownStep::LeopardCounter, [] { LeopardCounter::instance(nullptr, true); });
    registerShutdownStep(ShutdownStep::AreaSelection, [] { AreaSelection::instance(nullptr, true); });
    registerShutdownStep(ShutdownStep::MapCamera, [] { MapCamera::instance(nullptr, true); });
    registerShutdownStep(ShutdownStep::GameSession, [] { GameSession::instance(nullptr, true); });
    registerShutdownStep(ShutdownStep::MessageQueue, [] { MessageQueue::instance(nullptr, true); });
    registerShutdownStep(ShutdownStep::MapObjectList, [] { MapObjectList::instance(nullptr, true); });
    registerShutdownStep(ShutdownStep::FinanceModel, [] { FinanceModel::instance(nullptr, true); });
    registerShutdownStep(ShutdownStep::DealSelection, [] { DealSelection::instance(nullptr, true); });
    registerShutdownStep(ShutdownStep::EquipmentEditor, [] { EquipmentEditor::instance(nullptr, true); });
    registerShutdownStep(ShutdownStep::EquipmentTable, [] { freeEquipmentTexts(); });
    registerShutdownStep(ShutdownStep::MessageParams, [] { MessageParams::instance(nullptr, true); });
    registerShutdownStep(ShutdownStep::CellMarkSnapshot, [] { CellMarkSnapshot::instance(nullptr, true); });
}
