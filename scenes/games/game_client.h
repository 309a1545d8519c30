// The client behind the library's export: turns the host's window messages and ticks into the
// library's messages and owns the global part, the clocks and the scene manager.
#pragma once
#include <cstdint>
#include <memory>

#include "interfaces/playlets.h"
#include "playlets/game_message.h"

class CGsysBase;
class CPlayTimer;
class CProcessor;
class CPulser;

class CGameClient : public IGameClient {
public:
    explicit CGameClient(IGameServer* server);
    ~CGameClient() override;

    void activateGame(int32_t game) override;
    void release() override;
    bool processWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void processTick() override;

    CProcessor* processor() const { return processor_.get(); }
    CGsysBase* gsys() const { return gsys_.get(); }
    CPlayTimer* playTimer() const { return timer_.get(); }
    uint32_t frameCount() const { return frames_; }

    // The time the tick waits after its work, in milliseconds (tests set 0).
    static uint32_t tickSleepMs;

private:
    void post(playlets::GameMessage& message);

    IGameServer* server_ = nullptr;
    std::unique_ptr<CGsysBase> gsys_;
    std::unique_ptr<CProcessor> processor_;
    std::unique_ptr<CPulser> pulser_;
    std::unique_ptr<CPlayTimer> timer_;
    uint32_t frames_ = 0;
};
