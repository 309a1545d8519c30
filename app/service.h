// Process-wide service objects: each lives behind one global pointer, is made by its first user and
// is destroyed in the fixed order of the shut-down step.
//
// get() is the object, made when absent; instance() is "the object if there is one" and makes
// nothing: a caller that only acts on an object already there (a dialog that may be open, a model
// a shut-down may have dropped) asks instance().
//
// Made: by the first user, so the order follows the start-up step. The resource manager comes
// first (the window's title, every text, picture, cursor and sound come through it), then the
// sound system and the cursor kinds; then the game session's new-game step makes the world's
// models in its own order (the clock before the grid that listens to it, the grid before the
// leopard counter that reads it, the camera and layer state made afresh for each game, the mode
// manager reset); then the root widget, the game screen, whose panels listen to those models.
// Dialogs and popups are made when opened and delete themselves when closed.
//
// Shut down: in the order of ShutdownStep (app/world_link.h), each owner registering the steps of
// its own objects (the application, the game server, the world, the screens). Why in this order:
// - open dialogs and popups first, top first, then the root widget, the message queue and the
//   tooltip manager: widgets pause the clock and listen to the models, so they go while
//   everything they reach is still there;
// - the clock, the timer, the game server (ending a scene still running) and the world's
//   models: among models the order is free, since an observable and its listeners detach
//   themselves whichever goes first;
// - the map renderer's pictures and the cursor kinds before the resource manager they came from,
//   the resource manager (and the sounds it caches) before the sound manager that made them, and
//   the display last: everything above drew on its surface.
// Tests that need fresh world models call resetWorldServices() (world/world_install.h), which runs
// the world's share of these steps in the same order.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <new>

template <class T>
class Service {
public:
    // Makes a new object, deletes the one the global held, stores the new one. Null when the
    // allocation fails (the global is then null too).
    static T* create() {
        T* fresh = new (std::nothrow) T();
        T* old = slot();
        delete old;
        slot() = fresh;
        return fresh;
    }

    // With replace false: the global as it is. With replace true: the held object is deleted and
    // the given one stored (the shut-down step passes null).
    static T* instance(T* object = nullptr, bool replace = false) {
        if (!replace) return slot();
        T* old = slot();
        slot() = object;
        if (old != object) delete old;
        return object;
    }

    // Clears the global when it holds this object, without deleting it: for objects that delete
    // themselves (dialogs and popup menus), from their destructors.
    static void forget(const T* object) {
        if (slot() == object) slot() = nullptr;
    }

    // The object, made when absent: what almost every caller wants. It always exists afterwards; a
    // process that cannot make it has no memory left to go on with, so it stops here, saying so.
    static T& get() {
        if (T* p = slot()) return *p;
        T* made = create();
        if (!made) {
            std::fprintf(stderr, "out of memory making the service object %s\n", __PRETTY_FUNCTION__);
            std::abort();
        }
        return *made;
    }

protected:
    Service() = default;
    ~Service() = default;
    // One object per global: a copy would be a second one that nobody shuts down.
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

private:
    static T*& slot() {
        static T* p = nullptr;
        return p;
    }
};
