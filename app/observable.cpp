/*
 * Keeps two lists in step: the listeners of an observable and the observables of a listener.
 * Subscribing adds to both and leaving removes from both, so either side can be destroyed first.
 * While a notify walk runs, leaving only blanks a slot; the list is compacted once the outermost
 * walk ends.
 */
#include "app/observable.h"

#include <algorithm>

// Each unsubscribe also takes its observable off observables_, which is what ends the loop.
Listener::~Listener() {
    // Detach from every observable still holding this listener.
    while (!observables_.empty()) observables_.back()->unsubscribe(this);
}

void Listener::listenTo(Observable* observable) {
    if (observable) observable->subscribe(this);
}

void Listener::stopListening(Observable* observable) {
    // Only the pointer is compared: an observable that is gone removed itself from the list.
    if (isListeningTo(observable)) observable->unsubscribe(this);
}

bool Listener::isListeningTo(const Observable* observable) const {
    return std::find(observables_.begin(), observables_.end(), observable) != observables_.end();
}

Observable::~Observable() {
    for (Listener* l : listeners_) {
        if (!l) continue;
        auto& list = l->observables_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    listeners_.clear();
}

void Observable::subscribe(Listener* listener) {
    if (!listener || hasListener(listener)) return;
    listeners_.push_back(listener);
    listener->observables_.push_back(this);
}

void Observable::unsubscribe(Listener* listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end() || !listener) return;
    if (notifying_ > 0) {
        // The walk in notify goes by index: leave a hole that it skips and sweeps afterwards.
        *it = nullptr;
        holes_ = true;
    } else {
        listeners_.erase(it);
    }
    auto& list = listener->observables_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool Observable::hasListener(const Listener* listener) const {
    return listener && std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
}

// Slots blanked during a walk are not counted.
size_t Observable::listenerCount() const {
    return static_cast<size_t>(std::count_if(listeners_.begin(), listeners_.end(), [](Listener* l) { return l; }));
}

void Observable::notify(int code) {
    ++notifying_;
    // The size is read afresh each round, so a listener added by a callback is still called in
    // this walk.
    for (size_t i = 0; i < listeners_.size(); ++i) {
        if (Listener* l = listeners_[i]) l->notify(this, code);
    }
    // A callback may call notify again. Sweeping in an inner walk would shift the indexes of the
    // outer one.
    if (--notifying_ == 0 && holes_) {
        listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), nullptr), listeners_.end());
        holes_ = false;
    }
}
