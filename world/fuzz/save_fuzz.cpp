// Loads damaged saves: a valid save of a small game, cut to a length and with bytes changed as
// the input says (4 bytes of length, then records of a 4-byte offset and a byte), or, with an
// input that starts with 'R', the rest of the input as the file. A load either succeeds or
// leaves a fresh game; the model then keeps running without faults.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_world.h"
#include "world/leopard_counter.h"
#include "world/save_slot.h"

namespace {

const std::vector<uint8_t>& validSave() {
    static std::vector<uint8_t> bytes;
    if (bytes.empty()) {
        populationModel().setTable(fuzzworld::table());
        GameSession* session = GameSession::get();
        session->startLevel(1);
        MapGrid::get()->build(fuzzworld::pictures());
        LeopardCounter::get()->reset();
        for (int i = 0; i < 95; ++i) GameClock::get()->nextDay();
        SaveSlot slot(0, "/nonexistent/");
        slot.open(true);
        session->serialize(slot);
        bytes = slot.buffer();
    }
    return bytes;
}

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> file;
    if (size >= 1 && data[0] == 'R') {
        file.assign(data + 1, data + size);
    } else {
        file = validSave();
        if (size >= 4) {
            file.resize(std::min<size_t>(file.size(), le32(data)));
            for (size_t i = 4; i + 5 <= size && !file.empty(); i += 5) file[le32(data + i) % file.size()] = data[i + 4];
        }
    }
    GameSession* session = GameSession::get();
    SaveSlot slot(0, "/nonexistent/");
    if (slot.openBytes(file.data(), file.size())) session->transfer(slot);
    // Whatever was loaded, the model runs on.
    MapGrid* grid = MapGrid::get();
    grid->step();
    grid->removeLeopard();
    grid->selectionStats(true);
    LeopardCounter::get()->decayBonus();
    GameClock::get()->setSpeed(4);
    GameTimer::get()->setFrameTicks(GameTimer::get()->frameTicks() + 1000000000);
    session->tick();
    return 0;
}
