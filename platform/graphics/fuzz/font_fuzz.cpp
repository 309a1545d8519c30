// A fuzzed font: every glyph measured and drawn, inside and across the surface's edges.
#include <string>

#include "fuzz_common.h"
#include "internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    OgFont* font = og::parseFont(data, size);
    if (!font) return 0;
    OgSurface* s = ogfuzz::surface();
    OgTextStyle style;
    style.colour = 0xFFFF;
    ogInitTextStyle(font, &style);
    std::string all;
    // Starts at 1 because a zero byte would end the C string before the other characters.
    for (int c = 1; c < 256; ++c) all.push_back(char(c));
    ogTextWidth(&style, all.c_str());
    // The last two places lie near the limits of int, where adding widths to a coordinate could
    // overflow.
    const int places[][2] = {{0, 0}, {-20, -20}, {1010, 760}, {-2000000000, 5}, {5, 2000000000}};
    for (const auto& at : places) ogDrawText(s, &style, all.c_str(), at[0], at[1]);
    // Lasts only for this input: surface() sets it back on the next call.
    ogSetAlpha(s, 1, 77);
    ogDrawText(s, &style, all.c_str(), 100, 100);
    ogFree(font);
    return 0;
}
