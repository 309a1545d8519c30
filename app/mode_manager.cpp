#include "app/mode_manager.h"

#include "app/world_link.h"

void ModeManager::setMode(int32_t mode, int32_t argument) {
    // The entry actions live with the screens and scenes they open (greeting letter, intro, main
    // menu, outros, final screen); mode 4 has none: the game screen is the root widget.
    const uint32_t switches = ++switches_;
    if (mode >= 0 && mode < 7) {
        if (auto entry = worldLink().modeEntry[mode]) entry(argument);
    }
    // An entry action that went on to another mode at once (a scene that is not there to play)
    // has the last word: storing this mode now would undo that switch.
    if (switches_ == switches) mode_ = mode;
}
