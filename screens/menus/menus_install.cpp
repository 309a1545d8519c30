#include "screens/menus/menus_install.h"

#include "app/mode_manager.h"
#include "app/world_link.h"
#include "screens/menus/final_dialog.h"
#include "screens/menus/game_popups.h"
#include "screens/menus/main_menu.h"
#include "screens/menus/slot_dialogs.h"
#include "screens/screen_links.h"
#include "world/world_hooks.h"

namespace {

void (*g_outroEntry)(int32_t) = nullptr;

// Without a scenes host there is no outro to watch: its history records are kept and the final
// screen follows with the same outcome.
void enterOutroOrFinal(int32_t outcome) {
    if (g_outroEntry) g_outroEntry(outcome);
    if (!worldHooks().startGame) ModeManager::get().setMode(kModeFinal, outcome);
}

} // namespace

void installMenus() {
    WorldLink& link = worldLink();
    link.modeEntry[kModeGreeting] = [](int32_t) { showGreetingLetter(); };
    link.modeEntry[kModeMainMenu] = [](int32_t) { showMainMenu(); };
    link.modeEntry[kModeFinal] = [](int32_t outcome) { FinalDialog::get().setOutcome(outcome); };
    // No intro scene yet: the greeting letter follows at once.
    if (!link.modeEntry[kModeIntro]) link.modeEntry[kModeIntro] = [](int32_t) { ModeManager::get().setMode(kModeGreeting, 0); };
    if (link.modeEntry[kModeOutro] != enterOutroOrFinal) {
        g_outroEntry = link.modeEntry[kModeOutro];
        link.modeEntry[kModeOutro] = enterOutroOrFinal;
    }

    ScreenDialogs& d = screenDialogs();
    d.pause = [] { showPauseDialog(); };
    d.mainMenu = [] { showMainMenu(); };
    d.options = [] { showOptions(); };
    d.save = [] { showSlotDialog(true); };
    d.load = [] { showSlotDialog(false); };
    d.viewDeals = [](Widget*) { showViewDeals(); };
    d.memberType = [](Widget*) { showMemberType(); };
    d.dealList = [](Widget*) { showDealList(); };
}
