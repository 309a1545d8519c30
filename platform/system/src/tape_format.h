// The recording file of a game (see tape.cpp for what records and replays it): reading it, and
// the names its message lines use.
#pragma once
#include <cstdint>
#include <istream>
#include <set>
#include <string>
#include <vector>

namespace sys::detail {

struct TapeMessageName {
    uint32_t message;
    const char* name;
    bool mouse; // lParam is a client position, written X,Y
};
// The name of a message in a recording; null when it is written as a number.
const TapeMessageName* tapeMessageName(uint32_t message);

struct TapeMessage {
    uint64_t frame = 0;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

struct TapeRecording {
    uint64_t clockMs = 0;
    int screenW = 0, screenH = 0; // 0: not recorded
    std::vector<uint32_t> seeds;
    std::vector<TapeMessage> messages; // in the file's order, frames never decreasing
    std::set<uint64_t> captures;
    uint64_t endFrame = UINT64_MAX;
};

// Reads a recording; on a line it cannot read, false with the line's number and text in error.
bool readTapeRecording(std::istream& in, TapeRecording& out, std::string& error);

} // namespace sys::detail
