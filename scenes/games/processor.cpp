#include "scenes/games/processor.h"

#include <malloc.h>

#include "interfaces/playlets.h"
#include "playlets/actor.h"
#include "playlets/engine.h"
#include "playlets/event_hook.h"
#include "playlets/game_project.h"
#include "playlets/imaging.h"
#include "playlets/scene.h"
#include "playlets/task_queue.h"
#include "scenes/games/debug_set.h"
#include "scenes/games/foto_look.h"
#include "scenes/games/foto_panorama.h"
#include "scenes/games/foto_zone.h"
#include "scenes/games/game_scene.h"
#include "scenes/games/gsys_base.h"
#include "scenes/games/intro_scenes.h"
#include "scenes/games/office_scenes.h"
#include "scenes/games/sea.h"
#include "scenes/games/talks.h"

using namespace playlets;

namespace {

const int32_t kProcessOfGame[12] = {0, 2, 3, 4, 9, 10, 11, 12, 17, 30, 31, 32};

// Between games nothing of the scenes is shown: the engine scenes a game loaded are let go (the
// next game reads its own again) and their memory goes back to the system, so the game screen
// is as large after a game as before it.
void releaseScenes() {
    RunningQueues.Clear();
    if (CurrentProject) CurrentProject->UnloadExcept({}, {});
    CurrentScene = nullptr;
    CurrentPack = nullptr;
    if (!PaletteTableIsOwn()) PaletteTable = nullptr;
    malloc_trim(0);
}

} // namespace

int32_t CProcessor::processOf(uint32_t game) { return game >= 1 && game <= 11 ? kProcessOfGame[game] : 0; }

CProcessor::CProcessor(CGsysBase* gsys) : gsys_(gsys) {
    EngineEventHook = ClientEventHandler;
    if (gsys_) gsys_->makeGlobalSounds();
    scenes_[0] = std::make_unique<COffice>();
    scenes_[1] = std::make_unique<CTalks>();
    scenes_[2] = std::make_unique<CFoto>();
    scenes_[3] = std::make_unique<CFotoZone>();
    scenes_[4] = std::make_unique<CFotoResult>();
    scenes_[5] = std::make_unique<CSea>();
    scenes_[6] = std::make_unique<CRussiaMap>();
    scenes_[7] = std::make_unique<CHasanMap>();
    scenes_[8] = std::make_unique<CFirstWinter>();
    scenes_[9] = std::make_unique<CSecondWinter>();
    scenes_[10] = std::make_unique<CWinterPanorama>();
    scenes_[11] = std::make_unique<CSpring>();
    scenes_[12] = std::make_unique<CAutumn>();
    scenes_[13] = std::make_unique<CSummer>();
    scenes_[14] = std::make_unique<CScheme>();
    scenes_[15] = std::make_unique<COutroWin>();
    scenes_[16] = std::make_unique<COutroLose>();
}

CProcessor::~CProcessor() {
    if (active_ && active_->status() == CGameScene::kActive) active_->stop();
    active_ = nullptr;
    for (auto& s : scenes_) s.reset();
    if (EngineEventHook == ClientEventHandler) EngineEventHook = DefaultEventHandler;
}

void CProcessor::startGame(uint32_t game) {
    if (active_) {
        dbgLog(kStreamProcessor, "Game is already started");
        if (active_->status() == CGameScene::kActive) active_->stop();
        active_ = nullptr;
    }
    game_ = game;
    if (const int32_t p = processOf(game)) runProcess(p);
}

void CProcessor::endWith(int32_t result) {
    if (gsys_) gsys_->showCursor();
    const uint32_t game = game_;
    active_ = nullptr;
    game_ = 0;
    releaseScenes();
    // The game is over for the library before the host hears of it: the host may start the
    // next game from inside its end.
    if (IGameServer* server = gsys_ ? gsys_->server() : nullptr) server->endGame(int32_t(game), result);
}

void CProcessor::startScene(int order, int32_t process) {
    CGameScene* s = sceneAt(order);
    if (!s) return;
    // A scene whose data cannot be read would run blank until Escape: the game ends at once, as
    // if it had been left unplayed, and the player is told which file failed.
    if (gsys_ && !GetScene(s->engineScene())) {
        const std::string file = CurrentProject ? MakeDataPath(0, s->engineScene(), UsePacks ? "nl" : "sc") : "the scene project";
        ShowMessage("Scene not played", CString::Format("scene %d: %s cannot be read", int(s->engineScene()), file.c_str()).c_str());
        endWith(notPlayedResult(int32_t(game_)));
        return;
    }
    active_ = s;
    TakeSceneEndRequest(); // what an earlier scene asked for is not this one's
    s->start(process);
    endIfStopped();
}

bool CProcessor::endIfStopped() {
    if (!TakeSceneEndRequest()) return false;
    dbgWarning(kStreamProcessor, "Scene stopped on an error");
    if (active_ && active_->status() == CGameScene::kActive) active_->stop();
    TakeSceneEndRequest(); // the stop's own reports do not end the next game
    endWith(notPlayedResult(int32_t(game_)));
    return true;
}

void CProcessor::selectAndStart(int order, uint16_t engineScene, int32_t process) {
    if (auto* m = dynamic_cast<CMultiScene*>(sceneAt(order))) m->selectScene(engineScene);
    startScene(order, process);
}

void CProcessor::runProcess(int32_t process) {
    if (gsys_) gsys_->setScrollStep(10);
    switch (process) {
    case 1: endWith(active_ ? active_->result() : 0); break;
    case 2: selectAndStart(kOrderOffice, 1, 2); break;
    case 3: selectAndStart(kOrderOffice, 55, 3); break;
    case 4: selectAndStart(kOrderFoto, 205, 4); break;
    case 5: startScene(kOrderFotoResult, 5); break;
    case 9: startScene(kOrderSea, 9); break;
    case 10: selectAndStart(kOrderTalks, 168, 10); break;
    case 11: selectAndStart(kOrderTalks, 448, 11); break;
    case 12: selectAndStart(kOrderTalks, 468, 12); break;
    case 13: selectAndStart(kOrderFotoZone, 243, 13); break;
    case 14: selectAndStart(kOrderFotoZone, 247, 14); break;
    case 15: selectAndStart(kOrderFotoZone, 241, 15); break;
    case 16: selectAndStart(kOrderFotoZone, 251, 16); break;
    case 17: startScene(kOrderRussiaMap, 17); break;
    case 18: startScene(kOrderAutumn, 18); break;
    case 19: startScene(kOrderHasanMap, 19); break;
    case 20:
    case 21:
    case 22:
    case 23: startScene(kOrderScheme, process); break;
    case 24:
    case 25: startScene(kOrderSpring, process); break;
    case 26: startScene(kOrderSummer, 26); break;
    case 27: startScene(kOrderFirstWinter, 27); break;
    case 28: startScene(kOrderSecondWinter, 28); break;
    case 29: startScene(kOrderWinterPanorama, 29); break;
    case 30: startScene(kOrderOutroWin, 30); break;
    case 31: startScene(kOrderOutroLose, 31); break;
    case 32: startScene(kOrderSummer, 32); break;
    default: break;
    }
}

void CProcessor::processMessage(GameMessage* message) {
    if (!active_) {
        dbgWarning(kStreamProcessor, "No active game client");
        if (IGameServer* server = gsys_ ? gsys_->server() : nullptr) server->endGame(0, 0);
        return;
    }
    CGameScene* scene = active_;
    scene->dispatch(message);
    if (active_ != scene || endIfStopped() || scene->requestedProcess() == 0) return;
    scene->stop();
    // The stop may replace the request.
    const int32_t next = scene->requestedProcess();
    scene->setRequestedProcess(0);
    runProcess(next);
}

void CProcessor::endCurrentGame() {
    if (active_ && active_->status() == CGameScene::kActive) active_->stop();
    active_ = nullptr;
    game_ = 0;
    releaseScenes();
}
