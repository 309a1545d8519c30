/*
 * Breaks text into lines that fit a pixel width, draws such lines, words a period of months and
 * fills format strings with typed values. The wrapped lines live in a vector the caller owns:
 * wrapText adds to it and drawTextLines reads it, so one wrapping can serve many draws. fillFormat
 * hands snprintf a single conversion at a time, rebuilt from checked characters, and copies
 * through what it can't match.
 */
#include "app/text_utils.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "app/resource_manager.h"
#include "og/ograf.h"

// Fills a line word by word until the next word would not fit. A word wider than the width gets a
// line of its own, uncut. A paragraph without words adds no line, and a run of blanks shrinks to
// one. A caller that wants a fresh wrapping clears the vector first, as TextView::wrap does.
size_t wrapText(const OgTextStyle* style, const std::string& text, int width, std::vector<std::string>& lines) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string paragraph = text.substr(start, end - start);
        std::string line;
        int lineWidth = 0;
        size_t p = 0;
        while (p < paragraph.size()) {
            size_t w0 = paragraph.find_first_not_of(' ', p);
            if (w0 == std::string::npos) break;
            size_t w1 = paragraph.find(' ', w0);
            if (w1 == std::string::npos) w1 = paragraph.size();
            std::string word = paragraph.substr(w0, w1 - w0);
            int wordWidth = ogTextWidth(style, word.c_str());
            // lineWidth includes the blank after the last word: with a width of 100, a line
            // measuring 60 still takes a word of 40 but not one of 41.
            if (lineWidth + wordWidth > width && !line.empty()) {
                lines.push_back(line);
                line.clear();
            }
            line += word;
            line += ' ';
            lineWidth = ogTextWidth(style, line.c_str());
            p = w1;
        }
        if (!line.empty()) lines.push_back(line);
        start = end + 1;
    }
    return lines.size();
}

void drawTextLines(OgSurface* surface, const OgTextStyle* style, int x, int right, int y, int step,
                   const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        int lx = x;
        if (right != 0) lx = (x + right - ogTextWidth(style, line.c_str())) / 2;
        ogDrawText(surface, style, line.c_str(), lx, y);
        y += step;
    }
}

std::string formatPeriod(long months) {
    ResourceManager& rm = ResourceManager::get();
    if (months > 11) {
        long years = months / 12;
        // Leftover months are dropped: 30 months give 2 years, worded with period_years_3, while
        // 60 give 5 and period_years_n.
        const char* key = years == 1 ? "period_years_1" : years <= 4 ? "period_years_3" : "period_years_n";
        return std::to_string(years) + " " + rm.getText(key);
    }
    return std::to_string(months) + " " + rm.getText("period_month");
}

std::string fillFormat(const std::string& format, const std::vector<FormatValue>& values) {
    std::string out;
    size_t next = 0;
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        if (c != '%') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out.push_back('%');
            i += 2;
            continue;
        }
        // Flags, width and precision of digits only (no '*', which would read a value).
        size_t j = i + 1;
        while (j < format.size() && std::strchr("-+ 0#", format[j]) && format[j] != '\0') ++j;
        while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) ++j;
        if (j < format.size() && format[j] == '.') {
            ++j;
            while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) ++j;
        }
        bool isLong = false;
        while (j < format.size() && (format[j] == 'l' || format[j] == 'h')) {
            isLong = true;
            ++j;
        }
        (void)isLong;
        if (j >= format.size() || next >= values.size()) {
            out.append(format, i, (j < format.size() ? j + 1 : j) - i);
            i = j + 1;
            continue;
        }
        char conv = format[j];
        // For "%-5.2ld" this takes "%-5.2l"; the trailing l is removed and "lld" added, so
        // snprintf sees "%-5.2lld" for its long long.
        std::string conversion = format.substr(i, j - i);
        // Length modifiers are rebuilt here, so the conversion always matches the value's type.
        while (!conversion.empty() && (conversion.back() == 'l' || conversion.back() == 'h')) conversion.pop_back();
        const FormatValue& v = values[next];
        // snprintf cuts a longer result to 255 characters.
        char buf[256];
        bool done = false;
        if ((conv == 'd' || conv == 'i' || conv == 'u') && std::holds_alternative<long long>(v)) {
            conversion += "lld";
            std::snprintf(buf, sizeof buf, conversion.c_str(), std::get<long long>(v));
            done = true;
        } else if (conv == 's' && std::holds_alternative<std::string>(v)) {
            conversion += 's';
            std::snprintf(buf, sizeof buf, conversion.c_str(), std::get<std::string>(v).c_str());
            done = true;
        }
        if (done) {
            out += buf;
            ++next;
        } else {
            // A value of the wrong type is not used up: "%d %s" with the single text "abc" gives
            // "%d abc".
            out.append(format, i, j + 1 - i);
        }
        i = j + 1;
    }
    return out;
}
