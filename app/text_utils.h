// Text helpers over the fonts: wrapping and drawing lines, the period formatter, and the filling
// of formats that come from data.
#pragma once
#include <string>
#include <variant>
#include <vector>

struct OgSurface;
struct OgTextStyle;

// Appends the wrapped lines of the text (paragraphs at line feeds, words at blanks; every emitted
// line ends in a blank) and returns the list's size.
size_t wrapText(const OgTextStyle* style, const std::string& text, int width, std::vector<std::string>& lines);
// Draws the lines from y down by step; centred between x and right when right is not 0.
void drawTextLines(OgSurface* surface, const OgTextStyle* style, int x, int right, int y, int step,
                   const std::vector<std::string>& lines);

// "n " and the text of "period_month", or for twelve months and more the years with the text of
// "period_years_1", "period_years_3" or "period_years_n".
std::string formatPeriod(long months);

// Fills a format that comes from data (a text) with the caller's values. Only the conversions the
// values can serve are replaced (%d %i %u %ld with numbers, %s with texts, each with optional flags,
// width and precision); "%%" gives "%"; anything else, and conversions beyond the values, stay as
// written. Never handed to printf unchecked.
using FormatValue = std::variant<long long, std::string>;
std::string fillFormat(const std::string& format, const std::vector<FormatValue>& values);
