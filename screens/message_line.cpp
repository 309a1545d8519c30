/*
 * Keeps the message as separate lines and notifies the observers after each change; an empty text
 * still leaves one empty line, clear() none.
 */
#include "screens/message_line.h"

void MessageLine::setText(const std::string& text) {
    lines_.clear();
    size_t start = 0;
    for (;;) {
        const size_t bar = text.find('|', start);
        lines_.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    notify(kObservableChanged);
}

void MessageLine::clear() {
    lines_.clear();
    notify(kObservableChanged);
}
