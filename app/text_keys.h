// Declares text keys that code builds at run time, so the data build can check that every one of
// them has a text: TEXT_KEYS("hire_%d", 0, 7) stands for hire_0 to hire_7. It expands to nothing.
#pragma once
#define TEXT_KEYS(pattern, first, last)
