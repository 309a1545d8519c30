// The one 1024x768 display surface of the program.
#pragma once

#include "app/rect.h"

// The screen, and its last column and row: the drawing routines take inclusive edges.
inline constexpr int kScreenWidth = 1024;
inline constexpr int kScreenHeight = 768;
inline constexpr int kScreenRight = kScreenWidth - 1;
inline constexpr int kScreenBottom = kScreenHeight - 1;
inline constexpr Rect kScreenRect{0, 0, kScreenWidth, kScreenHeight};

// The parts of the game screen as widget rectangles: the left panel, the map area that the map
// view shows, the toolbar at the right edge and the message line under the map.
inline constexpr Rect kLeftPanelRect{0, 0, 379, kScreenHeight};
inline constexpr Rect kMapAreaRect{217, 3, 968, 724};
inline constexpr Rect kToolbarRect{889, 0, kScreenWidth, kScreenHeight};
inline constexpr Rect kMessageLineRect{381, 725, kToolbarRect.left, kScreenBottom};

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
