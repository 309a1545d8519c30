// Loads damaged saves: a valid save of a small game with every part at work, cut to a length and
// with bytes changed as the input says (4 bytes of length, then records of a 4-byte offset and a
// byte), or, with an input that starts with 'R', the rest of the input as the file. A load either
// succeeds or is refused with the game in play exactly as it was; the model then runs on.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_world.h"
#include "world/event_scheduler.h"
#include "world/funds.h"
#include "world/leopard_counter.h"
#include "world/membership.h"
#include "world/save_slot.h"
#include "world/world_install.h"

namespace {

std::vector<uint8_t> saveInMemory() {
    SaveSlot slot(0, "/nonexistent/");
    slot.open(true);
    GameSession::get().serialize(slot);
    return slot.buffer();
}

const std::vector<uint8_t>& validSave() {
    static std::vector<uint8_t> bytes;
    if (bytes.empty()) {
        linkWorldParts();
        populationModel().setTable(fuzzworld::table());
        GameSession& session = GameSession::get();
        session.startLevel(1);
        MapGrid::get().build(fuzzworld::pictures());
        LeopardCounter::get().reset();
        for (int x = 30; x < 50; ++x) MapGrid::get().cell(x, 15).flags |= kCellFireZone2;
        ScenarioEvents events;
        events.firOn = events.winOn = true;
        events.firDate = GameDate{0, 1, 3};
        events.winDates[0] = GameDate{0, 2, 1};
        EventScheduler::get().setEvents(events);
        FundRecord& f = *fundRecord(2);
        f.aMin = f.aMax = 1000;
        f.pMax = f.pMin = 1.0f;
        f.factors[kFirstPurpose] = 1.0f;
        f.tPay = 720;
        setFundState(kFundApply, 2, 1000, kFirstPurpose);
        membershipRecord(32)->yearLimit = 100;
        startProgramme(32, 60);
        GameClock::get().setSpeed(4);
        GameTimer& timer = GameTimer::get();
        for (int i = 0; i < 95; ++i) {
            timer.setFrameTicks(timer.frameTicks() + 1000000000);
            session.tick();
        }
        bytes = saveInMemory();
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
    GameSession& session = GameSession::get();
    const std::vector<uint8_t> before = saveInMemory();
    SaveSlot slot(0, "/nonexistent/");
    const bool loaded = slot.openBytes(file.data(), file.size()) && session.transfer(slot);
    // A refused file leaves no trace in the game in play.
    if (!loaded && saveInMemory() != before) std::abort();
    // Whatever was loaded, the model runs on.
    MapGrid& grid = MapGrid::get();
    grid.step();
    grid.removeLeopard();
    grid.selectionStats(true);
    LeopardCounter::get().decayBonus();
    GameClock::get().setSpeed(4);
    for (int i = 0; i < 3; ++i) {
        GameTimer::get().setFrameTicks(GameTimer::get().frameTicks() + 1000000000);
        session.tick();
    }
    return 0;
}
