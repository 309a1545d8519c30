// Model objects tell the views that show them about changes: an Observable keeps its listeners and
// calls each one's notify with itself and a code (bit masks each observable defines for itself).
// Both sides know each other, so whichever goes first detaches from the other: a listener that
// outlives its observable can still unsubscribe harmlessly.
#pragma once
#include <cstddef>
#include <vector>

class Observable;

// The one code of an observable that has a single kind of change ("what you show changed"). The
// clock, the only observable with several codes, keeps 0 out of its own.
inline constexpr int kObservableChanged = 0;

class Listener {
public:
    Listener() = default;
    virtual ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    virtual void notify(Observable* observable, int code) = 0;

    // Subscribes to the observable (once).
    void listenTo(Observable* observable);
    // Unsubscribes; harmless when the observable is gone or was never subscribed to.
    void stopListening(Observable* observable);
    bool isListeningTo(const Observable* observable) const;

private:
    friend class Observable;
    std::vector<Observable*> observables_;
};

class Observable {
public:
    Observable() = default;
    virtual ~Observable();
    Observable(const Observable&) = delete;
    Observable& operator=(const Observable&) = delete;

    // Appends the listener (once).
    void subscribe(Listener* listener);
    void unsubscribe(Listener* listener);
    bool hasListener(const Listener* listener) const;
    size_t listenerCount() const;

    // Calls every listener in list order. Listeners may subscribe or unsubscribe (themselves or
    // others) meanwhile: one that leaves is not called afterwards.
    void notify(int code);

private:
    std::vector<Listener*> listeners_;
    int notifying_ = 0;
    bool holes_ = false;
};
