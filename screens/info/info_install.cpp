/*
 * Connects the information screens to the rest of the game by filling the callback tables of
 * screenDialogs() and worldLink(), so callers need not include these screens. The callbacks
 * capture nothing and find their dialog or controller when called. It also registers the shutdown
 * steps that release the ambience objects and the book's chapter list.
 */
#include "screens/info/info_install.h"

#include "app/mode_manager.h"
#include "app/world_link.h"
#include "screens/info/ambience.h"
#include "screens/info/book.h"
#include "screens/info/info_dialogs.h"
#include "screens/info/stats_dialog.h"
#include "screens/screen_links.h"

void installInfoScreens() {
    ScreenDialogs& d = screenDialogs();
    d.terrainInfo = [] { TerrainInfoDialog::open(); };
    d.villageInfo = [](MapObject* village) { VillageInfoDialog::open(village); };
    d.book = [](const std::string& chapter) { BookDialog::open(chapter); };
    d.stats = [] { StatsDialog::open(); };

    WorldLink& link = worldLink();
    link.updateAmbience = [] {
        AmbienceController& c = AmbienceController::get();
        const ModeManager* modes = ModeManager::instance();
        const int32_t mode = modes ? modes->mode() : kModeNone;
        // Set before update(), so that the update already works with the current mode. Without a
        // mode manager the mode is kModeNone and the ambience is not held.
        c.setHeld(mode == kModeGreeting || mode == kModeIntro || mode == kModeOutro || mode == kModeFinal);
        c.update();
    };
    link.pauseAmbience = [](bool immediately) {
        AmbienceController::get().pause(immediately);
    };
    link.resumeAmbience = [] {
        AmbienceController::get().resume();
    };
    link.chooseAmbience = [] {
        AmbienceController::get();
        // A new game makes a new camera and layer state: the selector follows them.
        AmbienceSelector& s = AmbienceSelector::get();
        // Attach first, so that update() chooses from the new game's state.
        s.attach();
        s.update();
    };
    registerShutdownStep(ShutdownStep::AmbienceSelector, [] { AmbienceSelector::instance(nullptr, true); });
    registerShutdownStep(ShutdownStep::AmbienceController, [] { AmbienceController::instance(nullptr, true); });
    registerShutdownStep(ShutdownStep::BookChapterList, [] { BookChapterList::destroy(); });
}
