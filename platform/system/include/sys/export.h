#pragma once
// Symbols of the platform's shared library that its users call.
#define SYS_API __attribute__((visibility("default")))
