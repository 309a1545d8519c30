// Events: auto and manual reset, waiting on several, timeouts and a wake from another thread.
#include <gtest/gtest.h>

#include <thread>

#include "audio/event.h"

using audio::Event;

TEST(Event, AutoResetReleasesOneWaitManualResetStaysSet) {
    Event a, m(true);
    a.set();
    m.set();
    EXPECT_TRUE(a.wait(0));
    EXPECT_FALSE(a.wait(0));
    EXPECT_TRUE(m.wait(0));
    EXPECT_TRUE(m.wait(0));
    m.reset();
    EXPECT_FALSE(m.wait(10));
}

TEST(Event, WaitAnyGivesTheLowestSetIndexAndClearsOnlyThatOne) {
    Event e[3];
    Event* list[3] = {&e[0], &e[1], &e[2]};
    // Set in descending order, so the result below shows that the index decides and not the order
    // of setting.
    e[2].set();
    e[1].set();
    EXPECT_EQ(Event::waitAny(list, 3, 0), 1);
    EXPECT_EQ(Event::waitAny(list, 3, 0), 2);
    EXPECT_EQ(Event::waitAny(list, 3, 5), -1);
    EXPECT_EQ(Event::waitAny(list, 0, 0), -1);
}

TEST(Event, AnotherThreadWakesAWaiterWithoutLimit) {
    Event e[2];
    Event* list[2] = {&e[0], &e[1]};
    // Differs from the timeout result -1 and from both indices, so an unwritten value cannot pass.
    int got = -2;
    std::thread t([&] { got = Event::waitAny(list, 2); });
    // Gives the thread time to block first. If it starts late the test still passes, because the
    // event stays set until a wait takes it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    e[1].set();
    t.join();
    EXPECT_EQ(got, 1);
    EXPECT_FALSE(e[1].isSet());
}
