#include "app/mode_manager.h"

#include "app/world_link.h"

void ModeManager::setMode(int32_t mode, int32_t argument) {
    // The entry actions live with the screens and scenes they open (greeting letter, intro, main
    // menu, outros, final screen); mode 4 has none: the game screen is the root widget.
    if (mode >= 0 && mode < 7) {
        if (auto entry = worldLink().modeEntry[mode]) entry(argument);
    }
    mode_ = mode;
}
