/*
 * Blocks threads on one or several events by giving each waiting call a Waiter on its own stack.
 * The call registers it with its events, tries to consume one, and sleeps on the Waiter's
 * condition variable until set() marks it woken. A wake is a hint to look again, since another
 * thread may have consumed an auto-reset event first.
 */
#include "audio/event.h"

#include <algorithm>
#include <chrono>

namespace audio {

Event::Event(bool manualReset, bool initiallySet) : signaled_(initiallySet), manual_(manualReset) {}

Event::~Event() = default;

void Event::set() {
    std::lock_guard<std::mutex> lk(m_);
    signaled_ = true;
    // Waking under m_ keeps each waiter alive: it must take m_ to unregister before it returns.
    for (Waiter* w : waiters_) {
        std::lock_guard<std::mutex> wl(w->m);
        w->woken = true;
        w->cv.notify_one();
    }
}

void Event::reset() {
    std::lock_guard<std::mutex> lk(m_);
    signaled_ = false;
}

bool Event::isSet() const {
    std::lock_guard<std::mutex> lk(m_);
    return signaled_;
}

bool Event::tryConsume() {
    if (!signaled_) return false;
    if (!manual_) signaled_ = false;
    return true;
}

void Event::addWaiter(Waiter* w) {
    std::lock_guard<std::mutex> lk(m_);
    waiters_.push_back(w);
}

void Event::removeWaiter(Waiter* w) {
    std::lock_guard<std::mutex> lk(m_);
    waiters_.erase(std::remove(waiters_.begin(), waiters_.end(), w), waiters_.end());
}

bool Event::wait(int timeoutMs) {
    Event* self = this;
    return waitAny(&self, 1, timeoutMs) == 0;
}

int Event::waitAny(Event* const* events, int count, int timeoutMs) {
    if (!events || count <= 0) return -1;
    Waiter w;
    // Registered before the first scan, so a set() that lands between scan and sleep still leaves
    // woken true and the wait returns at once.
    for (int i = 0; i < count; ++i) events[i]->addWaiter(&w);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    int found = -1;
    for (;;) {
        for (int i = 0; i < count && found < 0; ++i) {
            std::lock_guard<std::mutex> lk(events[i]->m_);
            if (events[i]->tryConsume()) found = i;
        }
        if (found >= 0) break;
        std::unique_lock<std::mutex> wl(w.m);
        if (timeoutMs < 0) {
            w.cv.wait(wl, [&] { return w.woken; });
        } else if (!w.cv.wait_until(wl, deadline, [&] { return w.woken; })) {
            break;
        }
        // Cleared before the rescan: clearing it afterwards could erase a set() that came during
        // the scan.
        w.woken = false;
    }
    for (int i = 0; i < count; ++i) events[i]->removeWaiter(&w);
    return found;
}

} // namespace audio
