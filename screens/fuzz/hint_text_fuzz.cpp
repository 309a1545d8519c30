// The texts of the help box and the message line come from the data: any bytes must give a hint,
// at most the links the text has, and a box inside the screen beside any anchor.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "screens/hint_window.h"
#include "screens/message_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const HintText hint = parseHintText(text);
    size_t bars = 0;
    for (char c : text) bars += c == '|';
    if (hint.links.size() != bars || hint.hint.size() > text.size()) std::abort();

    // Lines of the hint at seven pixels a character; the anchor from the first bytes.
    const auto wrap = [&hint](int width, std::vector<std::string>& lines) {
        const size_t perLine = size_t(std::max(1, width / 7));
        for (size_t i = 0; i < hint.hint.size(); i += perLine) lines.push_back(hint.hint.substr(i, perLine));
    };
    auto byte = [&](size_t i) { return i < size ? int(data[i]) : 0; };
    const int left = byte(0) * 4 - 100, top = byte(1) * 3 - 50;
    const Rect anchor{left, top, left + byte(2) * 4, top + byte(3) * 3};
    const HintLayout layout = layoutHint(wrap, 13, int(hint.links.size()), 13, anchor);
    const Rect& b = layout.box;
    if (b.left <= 0 || b.right >= 1024 || b.top <= 0 || b.bottom >= 768 || b.width() <= 0 || b.height() <= 0) std::abort();

    MessageLine line;
    line.setText(text);
    if (line.lines().size() != bars + 1) std::abort();
    return 0;
}
