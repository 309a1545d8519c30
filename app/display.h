// The one 1024x768 display surface of the program.
#pragma once

struct OgSurface;
namespace sys {
struct Window;
}
class ProfileFile;

// The surface, or null when the display has not been made (or cannot be).
OgSurface* screenSurface();
// Makes the display for the window. False (and no surface) when the graphics library lacks the
// screen capability.
bool setupDisplay(sys::Window* window, const ProfileFile& ini);
void shutdownDisplay(sys::Window* window);
bool safeCursor();
// The options dialog switches it while the program runs.
void setSafeCursor(bool on);
