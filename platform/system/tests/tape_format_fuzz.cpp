// Feeds arbitrary bytes to the recording reader: it reads what it can or says which line it cannot,
// never past the end, and what it keeps is in frame order.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "tape_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    sys::detail::TapeRecording rec;
    std::string error;
    if (sys::detail::readTapeRecording(in, rec, error)) {
        for (size_t i = 1; i < rec.messages.size(); ++i)
            if (rec.messages[i].frame < rec.messages[i - 1].frame) std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
