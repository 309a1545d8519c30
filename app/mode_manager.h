// The top-level switch between the greeting letter, the intro, the main menu, the game screen, the
// outros and the final screen.
#pragma once
#include <cstdint>

#include "app/service.h"

enum GameMode : int32_t {
    kModeNone = 0,
    kModeGreeting = 1,
    kModeIntro = 2,
    kModeMainMenu = 3,
    kModeGame = 4,
    kModeOutro = 5,
    kModeFinal = 6,
};

class ModeManager : public Service<ModeManager> {
public:
    virtual ~ModeManager() = default;
    // Runs the mode's entry action, then stores the mode (any value is stored).
    void setMode(int32_t mode, int32_t argument = 0);
    int32_t mode() const { return mode_; }
    void reset() {
        mode_ = kModeNone;
        leaveMenu_ = false;
    }
    bool leaveMenu() const { return leaveMenu_; }
    void setLeaveMenu(bool on) { leaveMenu_ = on; }

private:
    int32_t mode_ = kModeNone;
    bool leaveMenu_ = false;
    uint32_t switches_ = 0;
};
