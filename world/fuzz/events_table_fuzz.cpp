// The tables of the events, the office, the funds and the membership programmes with any content:
// the text is compiled as a plain table and read as scenario.cod, office.cod, funds.cod and
// deals.cod, and read once more as it stands. A third of a year of the game with whatever was read runs
// without faults: the scheduler, the fund and membership tickers and the office every day.
#include <cstdint>
#include <string>

#include "app/profile_file.h"
#include "fuzz_world.h"
#include "table_input.h"
#include "world/event_scheduler.h"
#include "world/finance_model.h"
#include "world/funds.h"
#include "world/leopard_counter.h"
#include "world/membership.h"
#include "world/message_queue.h"
#include "world/office.h"
#include "world/world_install.h"

namespace {

void readAndRun(const std::string& path, const std::string& content) {
    const ProfileFile table(path);
    linkWorldParts();
    populationModel().setTable(fuzzworld::table());
    GameSession& session = GameSession::get();
    session.startLevel(int32_t(content.size() % 3));
    readFunds(table);
    readMembership(table);
    Office& office = Office::get();
    office.readTable(table);
    office.load(session.level());
    // The table's events, with their dates moved into the first weeks so that every state
    // machine runs with the table's prices and periods.
    EventScheduler::get().load(table);
    ScenarioEvents events = EventScheduler::get().events();
    events.winDates[0] = GameDate{0, 0, 5};
    events.defDate1 = GameDate{0, 0, 6};
    events.defDate2 = GameDate{0, 1, 0};
    events.genDate1 = GameDate{0, 0, 7};
    events.genDate2 = GameDate{0, 1, 1};
    events.firDate = GameDate{0, 0, 8};
    events.burDate = GameDate{0, 0, 9};
    events.epzDate = GameDate{0, 0, 10};
    events.prkDate = GameDate{0, 0, 11};
    events.gphDates[0] = GameDate{0, 0, 12};
    events.gboDate = GameDate{0, 0, 13};
    for (int i = 0; i < 3; ++i) events.gtDates[i] = GameDate{0, 0, 14 + i};
    EventScheduler::get().setEvents(events);
    MapGrid& grid = MapGrid::get();
    grid.build(fuzzworld::pictures());
    for (int y = 10; y < 30; ++y)
        for (int x = 30; x < 50; ++x) grid.cell(x, y).flags |= (x + y) % 2 ? kCellFireZone1 : kCellFireZone2;
    LeopardCounter::get().reset();
    FinanceModel::get().add(kAccountCommon, 100000);
    FinanceModel::get().add(kCellPrivateMembers, 3000);
    // Applications to every fund and both programmes, for whatever the tables made of them.
    for (int32_t i = 0; i < kFundCount; ++i) setFundState(kFundApply, i, fundRecord(i)->aMax, kFirstPurpose + i % 5);
    startProgramme(32, 1000);
    startProgramme(33, 1000);
    GameClock::get().setSpeed(4);
    GameTimer& timer = GameTimer::get();
    for (int day = 0; day < 120; ++day) {
        timer.setFrameTicks(timer.frameTicks() + 1000000000);
        session.tick();
        // Every question answered yes, as a player might.
        EventScheduler& events = EventScheduler::get();
        events.winAnswer = events.defAnswer = events.firAnswer = events.epzAnswer = 1;
    }
    for (int32_t slot = 0; slot < kAdvisers; ++slot) {
        Adviser* a = office.adviser(slot);
        a->problemText();
        for (int32_t i = 0; i < int32_t(a->items().size()); ++i) a->adviceAction(i);
    }
    MessageQueue::get().clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzworld::readTableInput(data, size, "world_events_table_fuzz", readAndRun);
    return 0;
}
