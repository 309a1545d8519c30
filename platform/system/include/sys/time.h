// Time and the shared random generator.
#pragma once
#include <cstdint>

#include "sys/export.h"

namespace sys {

// The monotonic counter: ticks and ticks per second. Always available here.
SYS_API bool queryPerformanceCounter(int64_t& ticks);
SYS_API bool queryPerformanceFrequency(int64_t& ticksPerSecond);
// Milliseconds since an arbitrary start (wraps at 2^32).
SYS_API uint32_t getTickCount();
SYS_API uint32_t timeGetTime();
// Gives up the processor; 0 yields only.
SYS_API void sleepMs(uint32_t milliseconds);

// One 15-bit generator (0 to 32767) shared by every part of the program and its libraries.
inline constexpr int RAND_MAXIMUM = 32767;
SYS_API void srand(uint32_t seed);
SYS_API int rand();

} // namespace sys
