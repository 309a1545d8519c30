/*
 * Connects the host to the games: window messages and ticks become game messages that all pass
 * through post() to the processor. The constructor builds the engine base before the processor
 * that uses it, and the play timer runs only once a game is activated. The host calls
 * processTick() repeatedly and ends with release(), which destroys the client and the debug log.
 */
#include "scenes/games/game_client.h"

#include "playlets/actor.h"
#include "playlets/engine.h"
#include "playlets/imaging.h"
#include "scenes/games/debug_set.h"
#include "scenes/games/game_scene.h"
#include "scenes/games/gsys_base.h"
#include "scenes/games/processor.h"
#include "scenes/games/pulser.h"
#include "sys/time.h"
#include "sys/winconst.h"

using namespace playlets;

// Static, so one value sets the pause at the end of every tick for all clients.
uint32_t CGameClient::tickSleepMs = 20;

CGameClient::CGameClient(IGameServer* server) : server_(server) {
    const std::string folder = server ? server->getProgramFolder() : "";
    // The engine names its scene files relative to the program folder; the process's working
    // folder is the game's and stays as it is.
    DataFolder = folder;
    InstallSceneParts();
    gsys_ = std::make_unique<CGsysBase>(folder + "Playlets\\Playlets.gam");
    gsys_->linkGame(server);
    gsys_->linkGsys(server ? server->getScreenSurface() : nullptr);
    processor_ = std::make_unique<CProcessor>(gsys_.get());
    pulser_ = std::make_unique<CPulser>(83);
    timer_ = std::make_unique<CPlayTimer>();
    timer_->stop();
}

// The processor was given a bare pointer to the engine base, so it goes first.
CGameClient::~CGameClient() {
    processor_.reset();
    pulser_.reset();
    gsys_.reset();
    timer_.reset();
    DataFolder.clear();
}

void CGameClient::activateGame(int32_t game) {
    timer_->resume();
    processor_->startGame(uint32_t(game));
}

// The figures are logged while the members still exist; after the delete only the global is
// touched. Whole seconds are used for the rate: 30 frames in 2500 ms log as 15, and the guard
// keeps the divisor above 0.
void CGameClient::release() {
    const uint64_t ms = timer_ ? timer_->milliseconds64() : 0;
    dbgLog(kStreamMain, "Play time, ms: " + std::to_string(ms));
    dbgLog(kStreamMain, "Frames: " + std::to_string(frames_));
    if (ms >= 1000) dbgLog(kStreamMain, "Frame rate: " + std::to_string(frames_ / (ms / 1000)));
    delete this;
    delete DebugSet;
    DebugSet = nullptr;
}

void CGameClient::post(GameMessage& message) { processor_->processMessage(&message); }

bool CGameClient::processWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // The low 16 bits are x and the high 16 bits y, both unsigned: 0x00640032 gives x 50 and y
    // 100.
    const int32_t x = int32_t(uint32_t(lParam) & 0xFFFF), y = int32_t((uint32_t(lParam) >> 16) & 0xFFFF);
    auto postCode = [&](int32_t code) {
        GameMessage m = clientMessage(code);
        post(m);
        return true;
    };
    switch (message) {
    case sys::WM_KEYDOWN:
        if (wParam == sys::VK_LEFT) return postCode(MSG_LEFT_DOWN);
        if (wParam == sys::VK_RIGHT) return postCode(MSG_RIGHT_DOWN);
        // Other keys count as handled when pressed; their action comes on release.
        return true;
    case sys::WM_KEYUP:
        switch (wParam) {
        case sys::VK_ESCAPE: return postCode(MSG_ESC);
        case sys::VK_SPACE: return postCode(MSG_SPACE);
        case sys::VK_LEFT: return postCode(MSG_LEFT_UP);
        case sys::VK_UP: return postCode(MSG_KEY_UP);
        case sys::VK_RIGHT: return postCode(MSG_RIGHT_UP);
        case sys::VK_DOWN: return postCode(MSG_KEY_DOWN);
        case sys::VK_F10: {
            // The game ends where its own end leads, unplayed: the host must know which one.
            const int32_t game = int32_t(processor_->activeGame());
            processor_->endCurrentGame();
            timer_->stop();
            if (server_) server_->endGame(game, game ? notPlayedResult(game) : 0);
            return true;
        }
        default: dbgLog(kStreamMain, "Unknown key pressed"); return false;
        }
    case sys::WM_MOUSEMOVE: {
        GameMessage m = clientMessage(MSG_MOUSE_MOVE, x, y);
        post(m);
        return true;
    }
    case sys::WM_LBUTTONDOWN: {
        GameMessage m = clientMessage(MSG_LEFT_BUTTON, x, y);
        post(m);
        return true;
    }
    case sys::WM_LBUTTONUP: {
        GameMessage m = clientMessage(MSG_LEFT_BUTTON_UP, x, y);
        post(m);
        return true;
    }
    default: dbgLog(kStreamMain, "Unknown message"); return false;
    }
}

// LOOP is posted only when the pulser fires, while MSG_SCROLL goes out on each tick with an active
// game, so scrolling doesn't depend on the frame pulse.
void CGameClient::processTick() {
    if (pulser_->isPulse()) {
        ++frames_;
        GameMessage loop = clientMessage(LOOP);
        post(loop);
    }
    if (processor_->isActive()) {
        GameMessage scroll = clientMessage(MSG_SCROLL);
        post(scroll);
    }
    sys::sleepMs(tickSleepMs);
}

// The debug set is made before the client so that its constructor can already log. The caller owns
// the result and gives it back through release().
extern "C" PLAYLETS_API IGameClient* createGameClient(IGameServer* server) {
    if (!DebugSet) DebugSet = new CDebugSet();
    DebugSet->setType(2);
    DebugSet->setStopOnError(false);
    for (int i = 0; i < kStreamLabelCount; ++i) DebugSet->setLabel(i, streamLabel(i));
    DebugSet->log(kStreamMain, "Debug_set started");
    return new CGameClient(server);
}
