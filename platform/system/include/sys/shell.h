// Handing a document or a link to the desktop's opener.
#pragma once
#include <string>
#include <vector>

#include "sys/export.h"

namespace sys {

// Runs the program with the argument vector (no shell) and does not wait; false when it could not
// be started.
SYS_API bool spawnDetached(const std::vector<std::string>& argv);
// The user's desktop folder (xdg-user-dir DESKTOP, else $HOME/Desktop), or empty when neither exists.
SYS_API std::string desktopFolder();
// The user's data folder for this program ($XDG_DATA_HOME/taigrun or ~/.local/share/taigrun).
SYS_API std::string userDataFolder();

} // namespace sys
