// The scene manager: the seventeen scene objects, the mapping of the game's identifiers to the
// library's processes and of those to scenes, and the running of a scene's finish request.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "playlets/game_message.h"

class CGameScene;
class CGsysBase;

class CProcessor {
public:
    static constexpr int kScenes = 17;
    // Installs the client event handler and the global sounds, then makes the scenes.
    explicit CProcessor(CGsysBase* gsys);
    ~CProcessor();
    CProcessor(const CProcessor&) = delete;
    CProcessor& operator=(const CProcessor&) = delete;

    void startGame(uint32_t game);
    void runProcess(int32_t process);
    void processMessage(playlets::GameMessage* message);
    void endCurrentGame();
    bool isActive() const { return active_ != nullptr; }

    CGameScene* activeScene() const { return active_; }
    uint32_t activeGame() const { return game_; }
    // The scene of the table's order 1..17.
    CGameScene* sceneAt(int order) const { return order >= 1 && order <= kScenes ? scenes_[size_t(order - 1)].get() : nullptr; }
    // The process of a game identifier; 0 for one outside 1..11.
    static int32_t processOf(uint32_t game);

private:
    void startScene(int order, int32_t process);
    // Hands the game back to the server with that result; the library is done with it first.
    void endWith(int32_t result);
    // A scene that met a fatal error (or a shown error with stop-on-error) is stopped and its
    // game ends unplayed; false when none was met.
    bool endIfStopped();
    void selectAndStart(int order, uint16_t engineScene, int32_t process);

    CGsysBase* gsys_ = nullptr;
    std::array<std::unique_ptr<CGameScene>, kScenes> scenes_;
    CGameScene* active_ = nullptr;
    uint32_t game_ = 0;
};

// Scene orders of the processor's table.
enum SceneOrder : int {
    kOrderOffice = 1,
    kOrderTalks,
    kOrderFoto,
    kOrderFotoZone,
    kOrderFotoResult,
    kOrderSea,
    kOrderRussiaMap,
    kOrderHasanMap,
    kOrderFirstWinter,
    kOrderSecondWinter,
    kOrderWinterPanorama,
    kOrderSpring,
    kOrderAutumn,
    kOrderSummer,
    kOrderScheme,
    kOrderOutroWin,
    kOrderOutroLose,
};
