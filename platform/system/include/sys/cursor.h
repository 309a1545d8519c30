// Mouse cursors: loaded from standard .cur files, shown, counted, warped and clipped.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "sys/export.h"
#include "sys/window.h"

namespace sys {

// A cursor read from a .cur file (the standard icon-directory layout with a hot spot); null when
// the file is missing or cannot be read. The cursor belongs to the platform until destroyCursor.
SYS_API Cursor* loadCursorFromFile(const std::string& path);
// The same from the bytes of a cursor file (a pack member, a fuzz input); null when unreadable.
SYS_API Cursor* loadCursorFromMemory(const uint8_t* data, size_t size);
// A cursor from a 32-bit ARGB image with its hot spot (the reader's back end, and tests).
SYS_API Cursor* createCursor(const uint32_t* argb, int width, int height, int hotX, int hotY);
SYS_API void destroyCursor(Cursor* c);
// The system's own arrow.
SYS_API Cursor* arrowCursor();
// Shows this cursor over the window; null shows the system arrow. Returns the previous one.
SYS_API Cursor* setCursor(Cursor* c);
SYS_API Cursor* currentCursor();
// The display counter: the cursor is shown while it is not negative. Returns the new count.
SYS_API int showCursor(bool show);
// Pointer position in client coordinates of the main window.
SYS_API bool getCursorPos(int& x, int& y);
SYS_API bool setCursorPos(int x, int y);
// Keeps the pointer inside the rectangle (client coordinates); null releases it.
SYS_API bool clipCursor(const Rect* r);

// What a cursor file holds, for tests of the reader: size and hot spot.
struct CursorInfo {
    int width = 0, height = 0, hotX = 0, hotY = 0;
};
SYS_API bool cursorInfo(const Cursor* c, CursorInfo& info);

} // namespace sys
