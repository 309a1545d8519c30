// Set-up of the tests of the scenario events, the office, the funds, the membership, the history
// and the save slots: the objects' land grid with a village, the fire base, the genetic site and a
// fire marker, the world's parts linked, and helpers that step days and read the message queue.
#pragma once
#include <string>
#include <vector>

#include "objects_fixture.h"
#include "sys/time.h"
#include "world/event_objects.h"
#include "world/event_scheduler.h"
#include "world/funds.h"
#include "world/history_recorder.h"
#include "world/membership.h"
#include "world/office.h"
#include "world/outcome_monitor.h"
#include "world/world_install.h"

namespace evtest {

using namespace objtest;

class EventsTest : public ObjectsTest {
protected:
    void SetUp() override {
        ObjectsTest::SetUp();
        linkWorldParts();
        sys::srand(7);
        list->load({"v_gorna", "f_base", "g_centre", "x_fire1"}, ProfileFile());
        queue = &MessageQueue::get();
        scheduler = &EventScheduler::get();
        scheduler->setEvents(ScenarioEvents{});
    }
    void TearDown() override {
        for (FundRecord& f : fundTable()) f = FundRecord{};
        resetMembership();
        ObjectsTest::TearDown();
    }

    // n game days through the clock, the map objects and the scheduler.
    void day(int n = 1) {
        for (int i = 0; i < n; ++i) {
            GameClock::get().nextDay();
            list->tick();
            scheduler->tick();
        }
    }
    // The ids waiting in the queue, in order; the queue is empty afterwards (headless, nothing
    // is shown and every reply reads 0).
    std::vector<int32_t> drain() {
        std::vector<int32_t> ids;
        while (!queue->empty()) {
            ids.push_back(queue->front()->id);
            queue->dispatch();
        }
        return ids;
    }
    // A text of the first waiting message's parameters.
    std::string param(const char* name) const {
        const MessageEntry* e = queue->front();
        return e ? MessageParams::get().get(e->paramSet, name) : std::string();
    }
    // The calendar date n days after today.
    static GameDate dateIn(int n) {
        GameDate d = GameClock::get().date();
        for (int i = 0; i < n; ++i)
            if (++d.day >= monthLength(d.month)) {
                d.day = 0;
                if (++d.month > 11) {
                    d.month = 0;
                    ++d.year;
                }
            }
        return d;
    }
    static MapCell& cell(int x, int y) { return MapGrid::get().cell(x, y); }
    template <class T = EventObject>
    T* first(int32_t type) const {
        return nth<T>(type, 0);
    }

    MessageQueue* queue = nullptr;
    EventScheduler* scheduler = nullptr;
};

} // namespace evtest
