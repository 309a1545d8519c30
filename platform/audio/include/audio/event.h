// Events that a thread can block on, one at a time or several at once. A buffer signals them when
// its play cursor reaches a marked offset or when it stops; a stream's feeder waits on them.
#pragma once
#include <condition_variable>
#include <mutex>
#include <vector>

namespace audio {

class Event {
public:
    // An auto-reset event is cleared by the one wait that it releases; a manual-reset one stays set.
    explicit Event(bool manualReset = false, bool initiallySet = false);
    ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void set();
    void reset();
    bool isSet() const;

    // Blocks until the event is set; a negative timeout waits without limit. False on timeout.
    bool wait(int timeoutMs = -1);

    // Blocks until one of the events is set and returns its index (the lowest one when several are
    // set; only that one is cleared). -1 on timeout or for an empty list.
    static int waitAny(Event* const* events, int count, int timeoutMs = -1);

private:
    struct Waiter {
        std::mutex m;
        std::condition_variable cv;
        bool woken = false;
    };
    bool tryConsume(); // with m_ held
    void addWaiter(Waiter* w);
    void removeWaiter(Waiter* w);

    mutable std::mutex m_;
    bool signaled_;
    const bool manual_;
    std::vector<Waiter*> waiters_;
};

} // namespace audio
