/*
 * Hosts a client object made by a shared library and lends it the game for the length of a scene.
 * startGame takes the input capture, a frame-stack entry, the cursor and the game timer, then
 * activates the client. From then on the ticker passes it frames and the forwarder passes it
 * input, until endGame puts everything back and hands the result to conclude. running_ marks that
 * span, so the state is taken once and put back once.
 */
#include "app/game_server.h"

#include "app/application.h"
#include "app/cursor_manager.h"
#include "app/display.h"
#include "app/game_timer.h"
#include "app/mode_manager.h"
#include "app/resource_manager.h"
#include "app/sound_system.h"
#include "app/system_utils.h"
#include "app/world_link.h"
#include "og/ograf.h"
#include "sys/library.h"
#include "sys/window.h"
#include "sys/winconst.h"

IGameClient* (*GameServer::clientFactory)(IGameServer* server) = GameServer::loadClient;

namespace {

constexpr int kOfficeSound = 18;

bool inGameMode() { return ModeManager::get().mode() == kModeGame; }

void pauseAmbience(bool pause) {
    if (pause) {
        if (auto f = worldLink().pauseAmbience) f(true);
    } else if (auto f = worldLink().resumeAmbience) {
        f();
    }
}

} // namespace

// Without a current application the folder part is empty and the bare library name is looked up.
IGameClient* GameServer::loadClient(IGameServer* server) {
    Application* app = Application::current();
    const std::string path = (app ? app->programFolder() : std::string()) + "libPlaylets.so";
    std::string error;
    using Factory = IGameClient* (*)(IGameServer*);
    // The symbol is an untyped address, so the Factory type must match the exported function;
    // nothing checks it.
    auto factory = reinterpret_cast<Factory>(sys::librarySymbol(path, "createGameClient", &error));
    if (!factory) {
        sys::reportMessageBox("Scenes library not loaded", error);
        return nullptr;
    }
    return factory(server);
}

GameServer::GameServer() {
    CursorManager::setKind(CursorManager::kWait, true);
    // The factory receives this object before client_ is set. The ticker, the forwarder and
    // folder_ are already constructed, so the client may call back from its own creation.
    client_ = clientFactory ? clientFactory(this) : nullptr;
    CursorManager::popKind();
}

GameServer::~GameServer() {
    // A shut-down while a scene runs: nothing may keep pointing at this object.
    if (running_) {
        if (Application* app = Application::current()) {
            // A capture that has since passed to another listener is left alone.
            if (InputDispatcher* d = app->dispatcher(); d && d->capture() == &forwarder_) d->setCapture(nullptr);
            if (FrameStack* stack = app->frameStack()) stack->pop(&ticker_);
        }
        running_ = false;
    }
    if (IGameClient* c = client_) {
        // Cleared before the release, so a tick or message that arrives during it finds no client.
        client_ = nullptr;
        c->release();
    }
}

void GameServer::startGame(int32_t game) {
    if (!client_) {
        // Nothing can be played: the game goes on where the scene's end would have led.
        sys::reportMessageBox("Scene not played", "game " + std::to_string(game) + ": the scenes library gave no client");
        // Calls conclude directly: nothing has been taken yet, and endGame would return at once
        // because running_ is false.
        conclude(game, notPlayedResult(game));
        return;
    }
    if (game == kGameOfficeLeopards || game == kGameOfficeFinance) SoundSystem::play(kOfficeSound, true);
    // A game started while one runs replaces it in the library; the game's state was taken once.
    if (running_) {
        // Capture, ticker, cursors and timer stay as they are, so a single endGame still balances
        // the first start.
        client_->activateGame(game);
        return;
    }
    if (inGameMode()) pauseAmbience(true);

    Application* app = Application::current();
    InputDispatcher* dispatcher = app ? app->dispatcher() : nullptr;
    // An earlier capture is dropped together with one cursor kind. endGame does not give that
    // capture back.
    if (dispatcher && dispatcher->capture()) {
        dispatcher->setCapture(nullptr);
        CursorManager::popKind();
    }
    // Two cursor kinds are set here and endGame pops two; the counts must stay equal.
    CursorManager::setKind(CursorManager::kScene, true);
    CursorManager::setKind(CursorManager::kWait, true);
    flushInputQueue();
    if (dispatcher) dispatcher->setCapture(&forwarder_);
    if (FrameStack* stack = app ? app->frameStack() : nullptr) stack->push(&ticker_);
    GameTimer::get().pause();
    // Must be set before the client is activated: a client that ends its game inside activateGame
    // calls endGame, which would otherwise return early and leave the input and timer taken.
    running_ = true;
    client_->activateGame(game);
}

void GameServer::endGame(int32_t game, int32_t result) {
    // The library may report an end with no game of ours running (a message after the end); the
    // state was put back then already.
    if (!running_) return;
    // Cleared first, so a repeated end is ignored and a game started from within conclude takes
    // the state afresh.
    running_ = false;

    CursorManager::showCursor();
    CursorManager::popKind();
    CursorManager::popKind();
    CursorManager::releaseClip();
    flushInputQueue();

    Application* app = Application::current();
    if (app) {
        if (InputDispatcher* d = app->dispatcher(); d && d->capture() == &forwarder_) d->setCapture(nullptr);
        if (FrameStack* stack = app->frameStack()) stack->pop(&ticker_);
    }
    // Undoes only the pause made by startGame; the clock stays frozen if someone else still holds
    // one.
    GameTimer::get().resume();
    // Runs after the restoration, so a mode change or booking meets free input and the game's own
    // cursor.
    conclude(game, result);
    // The mode is read after conclude, which may have changed it, so the ambience resumes only if
    // game mode holds now.
    if (inGameMode()) pauseAmbience(false);
    if (GameApplication* g = GameApplication::current()) g->redrawScreen();
}

void GameServer::conclude(int32_t game, int32_t result) {
    if (game == kGameOfficeLeopards || game == kGameOfficeFinance) SoundSystem::play(kOfficeSound, true);
    if (game == kGameIntro) {
        ModeManager::get().setMode(kModeGreeting);
    } else if (game >= kGameOutroWin && game <= kGameOutroTime) {
        ModeManager::get().setMode(kModeFinal, game);
    } else if (auto book = worldLink().bookSceneResult) {
        book(game, result);
    }
}

OgSurface* GameServer::getScreenSurface() { return screenSurface(); }

ISoundManager* GameServer::getSoundManager() { return SoundSystem::manager(); }

const char* GameServer::getProgramFolder() {
    Application* app = Application::current();
    // Kept in a member so that the returned pointer outlives the call; the next call overwrites
    // it. A folder "games" becomes "games\", one that already ends in either slash is unchanged,
    // and an empty one stays empty.
    folder_ = app ? app->programFolder() : std::string();
    if (!folder_.empty() && folder_.back() != '\\' && folder_.back() != '/') folder_ += '\\';
    return folder_.c_str();
}

const char* GameServer::getText(const char* key) {
    // A null key gives an empty string, not null.
    if (!key) return "";
    return ResourceManager::get().getText(key).c_str();
}

OgFont* GameServer::getFont(const char* fontFile) {
    if (!fontFile) return nullptr;
    OgTextStyle* style = ResourceManager::get().getFontByName(fontFile);
    return style ? style->font : nullptr;
}

ISound* GameServer::createSound(const char* wavFile, uint32_t flags) {
    if (!wavFile) return nullptr;
    // release() gives up ownership, so the sound belongs to the client from here on.
    return ResourceManager::get().loadSound(wavFile, flags).release();
}

Employee* GameServer::getEmployee(int32_t index) {
    auto f = worldLink().employee;
    return f ? f(index) : nullptr;
}

void GameServer::Ticker::update() {
    if (IGameClient* c = server_.client_) c->processTick();
}

bool GameServer::Forwarder::mouse(uint32_t message, const InputEvent& e) {
    IGameClient* c = server_.client_;
    // Rebuilds the packed position from the event: y in the high 16 bits, x in the low 16. x = 5,
    // y = 3 gives 0x00030005. The mask keeps a negative x from spilling into y: -1 becomes 0xFFFF.
    const intptr_t l = intptr_t((uint32_t(e.y) << 16) | (uint32_t(e.x) & 0xFFFF));
    // The client's answer decides whether the message counts as consumed; without a client it does
    // not.
    return c && c->processWindowMessage(message, e.wParam, l);
}

bool GameServer::Forwarder::key(uint32_t message, const InputEvent& e) {
    IGameClient* c = server_.client_;
    return c && c->processWindowMessage(message, e.wParam, e.lParam);
}

bool GameServer::Forwarder::onMouseMove(const InputEvent& e) { return mouse(sys::WM_MOUSEMOVE, e); }
bool GameServer::Forwarder::onLeftDown(const InputEvent& e) { return mouse(sys::WM_LBUTTONDOWN, e); }
bool GameServer::Forwarder::onLeftUp(const InputEvent& e) { return mouse(sys::WM_LBUTTONUP, e); }
bool GameServer::Forwarder::onRightDown(const InputEvent& e) { return mouse(sys::WM_RBUTTONDOWN, e); }
bool GameServer::Forwarder::onRightUp(const InputEvent& e) { return mouse(sys::WM_RBUTTONUP, e); }
bool GameServer::Forwarder::onChar(const InputEvent& e) { return key(sys::WM_CHAR, e); }
bool GameServer::Forwarder::onKeyDown(const InputEvent& e) { return key(sys::WM_KEYDOWN, e); }
bool GameServer::Forwarder::onKeyUp(const InputEvent& e) { return key(sys::WM_KEYUP, e); }

void startSceneHostGame(int32_t game) { GameServer::get().startGame(game); }

void installGameServerParts() {
    // The host is fetched inside the handler, so installing this does not load the library.
    worldLink().modeEntry[kModeIntro] = [](int32_t) { startSceneHostGame(kGameIntro); };
    registerShutdownStep(ShutdownStep::GameServer, [] { GameServer::instance(nullptr, true); });
}
