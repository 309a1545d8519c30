/*
 * Holds the one screen surface and the safe-cursor flag as file-level state, which setupDisplay
 * fills and the accessors hand out.
 */
#include "app/display.h"

#include "app/profile_file.h"
#include "og/ograf.h"

namespace {
OgSurface* g_surface = nullptr;
bool g_safeCursor = false;
} // namespace

OgSurface* screenSurface() { return g_surface; }
bool safeCursor() { return g_safeCursor; }
void setSafeCursor(bool on) { g_safeCursor = on; }

bool setupDisplay(sys::Window* window, const ProfileFile& ini) {
    long exclusive = ini.readInt("startup", "dd_exclusive");
    if ((ogVideoMode(0, nullptr) & OG_CAP_SCREEN) == 0) return false;
    ogVideoMode(exclusive ? 0x2004 : 0x200C, window);
    g_surface = ogCreateScreen(window, 0, 0, kScreenWidth, kScreenHeight, 0);
    // Without the key the flag keeps its value, so a missing line is not read as 0.
    if (ini.hasKey("settings", "safe_cur")) g_safeCursor = ini.readInt("settings", "safe_cur") != 0;
    return true;
}

void shutdownDisplay(sys::Window* window) {
    ogDestroyScreen(g_surface);
    g_surface = nullptr;
    ogVideoMode(0x10, window);
}
