// String helpers: trimming, splitting, formatting of numbers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

std::string trimLeft(const std::string& text);
std::string trimRight(const std::string& text);
std::string trimBlanks(const std::string& text);
std::string toLowerCopy(const std::string& text);
// printf-style formatting of a format written in the program (never one that comes from data),
// at most 1023 characters; a longer result is cut.
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Splits at any of the delimiters; runs of delimiters count as one and empty parts are dropped.
// Appends to parts and returns its size.
size_t splitString(const std::string& text, const char* delimiters, std::vector<std::string>& parts);

std::string formatInt(long n);
// Every number shown to the player goes through this one rule: the nearest whole number, halves
// away from zero (12.5 shows 13, -0.5 shows -1), held inside the 32-bit range; not a number shows
// 0. Win and loss tests and charged amounts keep their own arithmetic.
int32_t roundShown(double v);
// Digits in groups of three separated by a blank: 1234567 gives "1 234 567".
std::string formatIntGrouped(long long n);
