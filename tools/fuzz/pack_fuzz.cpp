// Any bytes given to the pack reader either open as a pack whose every entry reads or fails, or
// are refused; nothing is read past the input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tg/pack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tg::PackReader reader;
    if (!reader.open(std::vector<uint8_t>(data, data + size))) return 0;
    std::vector<uint8_t> out;
    for (size_t i = 0; i < reader.entries().size(); ++i) {
        if (reader.read(i, out) && out.size() != reader.entries()[i].size) __builtin_trap();
        reader.find(reader.entries()[i].name);
    }
    return 0;
}
