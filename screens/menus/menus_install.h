// Joins the game's flow to the program: the greeting letter, the main menu and the final screen as
// the entry actions of their modes, the menus, dialogs and popups that the game screen opens, and
// stand-ins for the intro and outro scenes while no scenes host plays them.
#pragma once

void installMenus();

