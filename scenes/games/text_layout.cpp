/*
 * Breaks a text into lines for a pixel width and draws such lines in centred bands. The list that
 * wrapText fills is what drawLines takes, and drawLines hands each line to drawCentred. A long
 * list can be paged by passing the returned index back as the first line.
 */
#include "scenes/games/text_layout.h"

#include <algorithm>

int wrapText(const CTextStyle& style, const std::string& text, int width, std::vector<std::string>& lines) {
    std::vector<std::string> words;
    size_t at = 0;
    while (at < text.size()) {
        const size_t blank = text.find(' ', at);
        const size_t end = blank == std::string::npos ? text.size() : blank;
        if (end > at) words.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    std::string line;
    for (std::string word : words) {
        const bool newline = word[0] == '\n';
        if (newline) word.erase(0, 1);
        const std::string candidate = line + word + " ";
        // The trailing blank counts toward the width. Words are not cut: one that is too wide for
        // an empty line first pushes that empty line, then stands alone.
        if (newline || ogTextWidth(&style.style, candidate.c_str()) > width) {
            lines.push_back(line);
            line = word + " ";
        } else {
            line = candidate;
        }
    }
    // Runs for an empty text too, so at least one line is added.
    lines.push_back(line);
    return int(lines.size());
}

void drawCentred(const CTextStyle& style, int left, int top, int right, int bottom, const std::string& text) {
    const int w = ogTextWidth(&style.style, text.c_str());
    const int x = style.leftAligned ? left : left + (right - left - w) / 2;
    const int y = top + (bottom - top - style.style.height) / 2;
    if (!style.surface) return;
    ogDrawText(style.surface, &style.style, text.c_str(), x, y);
    if (style.underline) {
        const uint32_t c = uint32_t(style.underlineColour);
        const int base = y + style.style.height;
        ogLine(style.surface, c, 0xFFFFFFFFu, x, base + 2, x + w, base + 2);
        ogLine(style.surface, c, 0xFFFFFFFFu, x, base + 3, x + w, base + 3);
    }
}

int drawLines(const CTextStyle& style, const std::vector<std::string>& lines, int left, int top, int right, int bottom,
              int first, int gap) {
    const int h = std::max(style.style.height, 1);
    if (gap <= 0) gap = h / 2;
    // For 100 pixels, a height of 16 and a gap of 8, (100 - 8) / 24 gives 3 lines.
    const int fit = std::max((bottom - top - gap) / (gap + h), 0);
    int i = std::max(first, 0);
    for (int n = 0; n < fit && i < int(lines.size()); ++n, ++i) {
        const int y = top + gap + n * (gap + h);
        drawCentred(style, left, y, right, y + h, lines[size_t(i)]);
    }
    return i >= int(lines.size()) ? 0 : i;
}
