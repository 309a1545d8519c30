// The program's entry point: joins the rooms of the game and runs it.
#include <string>

#include "app/application.h"
#include "screens/info/info_install.h"
#include "screens/menus/menus_install.h"
#include "screens/screen_install.h"
#include "sys/winconst.h"
#include "world/dialogs/deal_dialogs_install.h"
#include "world/scene_results.h"
#include "world/world_install.h"

// Joins the arguments after the program name with single spaces, so "a" and "b c" become "a b c"
// and the original boundaries are lost. The install calls all finish before runGame, whose result
// is the exit code.
int main(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    installWorld();
    installScreens();
    installDealDialogs();
    installInfoScreens();
    installGameServer();
    installMenus();
    return runGame(commandLine, sys::SW_SHOWNORMAL);
}
