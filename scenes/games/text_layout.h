// Text layout over the game layer's text styles: word wrapping to a pixel width, one line
// centred in a rectangle, and a list of lines drawn in bands.
#pragma once
#include <string>
#include <vector>

#include "scenes/games/gsys_base.h"

// Splits at blanks; a word that would pass the width, or that begins with a line feed, starts a
// new line (a line feed leaves the word's line empty at its start). Returns the number of lines.
int wrapText(const CTextStyle& style, const std::string& text, int width, std::vector<std::string>& lines);
void drawCentred(const CTextStyle& style, int left, int top, int right, int bottom, const std::string& text);
// The lines that fit from the first on; 0 when the list was drawn to its end, else the index of
// the first line not drawn. A gap of 0 is half the font's height.
int drawLines(const CTextStyle& style, const std::vector<std::string>& lines, int left, int top, int right, int bottom,
              int first, int gap);
