// Random input over the menus and dialogs of the game's flow: clicks where their buttons, lists
// and fields are, the keys they answer, and frames in between (the exit button only clears the running flag, which a test's frames do not read), reopening the main menu or the
// final screen now and then when everything has closed. Nothing may crash or leak (the suite runs under
// the sanitizers), and whatever closes must be gone.
#include "menus_fixture.h"

#include <random>
#include <set>

#include "app/shell_services.h"
#include "app/widget_lifetime.h"
#include "screens/menus/final_dialog.h"
#include "screens/menus/game_popups.h"
#include "screens/menus/main_menu.h"
#include "screens/menus/result_file.h"
#include "screens/menus/slot_dialogs.h"
#include "world/game_clock.h"

namespace menutest {
namespace {

class MenuSoak : public MenuTest {};

TEST_F(MenuSoak, RandomInputOverTheMenus) {
    const fs::path home = programFolder() / "soak-home";
    fs::create_directories(home / "Desktop");
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", home.c_str(), 1);
    // Nothing is handed to the desktop.
    setShellSpawner([](const std::vector<std::string>&) { return true; });

    std::mt19937 random(20261231u);
    auto pick = [&random](int n) { return int(random() % uint32_t(n)); };
    static const uint32_t kKeys[] = {sys::VK_ESCAPE, sys::VK_RETURN, sys::VK_UP, sys::VK_DOWN, sys::VK_PAUSE,
                                     sys::VK_F1 + 4, sys::VK_F1 + 5};
    std::set<std::string> seen;
    for (int step = 0; step < 4000; ++step) {
        // With everything closed the game screen takes the input for a while (its keys open the
        // pause, load and save dialogs and the menu too).
        if (openWindowCount() == 0 && pick(8) == 0) {
            if (pick(4) == 0) ModeManager::get().setMode(kModeFinal, 9 + pick(3));
            else showMainMenu();
            frame();
        }
        switch (pick(10)) {
        case 0:
        case 1: key(kKeys[pick(int(std::size(kKeys)))]); break;
        case 2: type(std::string(1, char('a' + pick(26)))); break;
        case 3: frame(uint64_t(pick(7000))); break;
        default: {
            // Mostly inside the dialog on top, where its controls are.
            int x = pick(1024), y = pick(768);
            if (MainMenuDialog* menu = MainMenuDialog::instance(); menu && pick(2)) {
                const Widget* b = menu->button(pick(MainMenuDialog::kButtons));
                x = (b->left() + b->right()) / 2, y = (b->top() + b->bottom()) / 2;
            }
            click(x, y);
            break;
        }
        }
        if (pick(3) == 0) frame();
        if (LevelSelectPopup::instance()) seen.insert("levels");
        if (LoadDialog::instance()) seen.insert("load");
        if (SaveDialog::instance()) seen.insert("save");
        if (UserFormDialog::instance()) seen.insert("form");
        if (PauseDialog::instance()) seen.insert("pause");
        if (MainMenuDialog* m = MainMenuDialog::instance(); m && m->creditsMode()) seen.insert("credits");
        if (ModeManager::get().mode() == kModeGame && !MainMenuDialog::instance()) seen.insert("game");
    }
    // The walk reached the dialogs it is meant to shake.
    for (const char* name : {"levels", "load", "save", "form", "pause", "credits", "game"})
        EXPECT_TRUE(seen.count(name)) << name;
    frame();

    setShellSpawner(nullptr);
    if (oldHome) setenv("HOME", savedHome.c_str(), 1);
    else unsetenv("HOME");
    fs::remove_all(home);
}

} // namespace
} // namespace menutest
