// Fuzz target of the .cur reader: any bytes give a cursor or nothing, never a read past the end.
#include <cstddef>
#include <cstdint>

#include "sys/cursor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sys::Cursor* c = sys::loadCursorFromMemory(data, size);
    sys::CursorInfo info;
    // A cursor that is made must be whole: a size, and a hot spot on it.
    if (c && (!sys::cursorInfo(c, info) || info.width < 1 || info.height < 1 || info.hotX >= info.width ||
              info.hotY >= info.height))
        __builtin_trap();
    sys::destroyCursor(c);
    return 0;
}
