// The frame's calls into the rooms above it (the game world and the screens). The program's entry
// fills these in before the start-up step; the frame never includes those rooms.
#pragma once
#include <cstdint>

class Employee;
class Widget;

struct WorldLink {
    // Start-up: the game session's new-game step, which loads every rule table.
    void (*newGame)() = nullptr;
    // Start-up: the root widget (the game screen), owned by the application from then on.
    Widget* (*createRootWidget)() = nullptr;
    // The root frame handler's update, before the root widget's: the game session's tick.
    void (*tick)() = nullptr;
    // Dialogs and popup menus raise (true) and lower (false) the game clock's pause count.
    void (*pauseClock)(bool pause) = nullptr;
    // The entry action of a mode (the greeting letter, the intro, the main menu, an outro, the
    // final screen); null for a mode without one.
    void (*modeEntry[7])(int32_t argument) = {};
    // The map's ambient sounds (the screens fill these in): once a frame from the frame stack's
    // render; paused at once by a starting scene and with a fade by the dialogs that cover the
    // map, resumed when they end; chosen for the view by the new-game and reset steps.
    void (*updateAmbience)() = nullptr;
    void (*pauseAmbience)(bool immediately) = nullptr;
    void (*resumeAmbience)() = nullptr;
    void (*chooseAmbience)() = nullptr;
    // The scenes host: the world books the end of a photo, boat, talk or office game, and gives
    // the office adviser of an index (null without one).
    void (*bookSceneResult)(int32_t game, int32_t result) = nullptr;
    Employee* (*employee)(int32_t index) = nullptr;
};

WorldLink& worldLink();

// The shut-down step runs these in this order (app/service.h says why); each owner registers the
// step that replaces its service objects by nothing (steps nobody registered are skipped).
enum class ShutdownStep : int {
    OpenDialogs, // dialogs and popups still open, top first
    RootWidget,
    MessageQueue,
    TooltipManager,
    GameClock,
    GameTimer,
    GameServer,
    LayerState,
    MapGrid,
    MapObjectList,
    LeopardCounter,
    AreaSelection,
    MapCamera,
    HistoryRecorder,
    GameSession,
    ModeManager,
    Office,
    FinanceModel,
    MessageLine,
    SlotManager,
    DealSelection,
    EquipmentEditor,
    AmbienceSelector,
    AmbienceController,
    EquipmentTable,
    FundTable,
    EventScheduler,
    MessageParams,
    FundTicker,
    MapRenderer,
    CellMarkSnapshot,
    CursorManager,
    ResourceManager,
    MembershipTicker,
    OutcomeMonitor,
    BookChapterList,
    SoundManager,
    Display,
    Count
};

void registerShutdownStep(ShutdownStep step, void (*run)());
// Runs every registered step in order, each once.
void runShutdownSteps();
