// Process-wide service objects: each lives behind one global pointer, is made by its first user and
// is destroyed in the fixed order of the shut-down step.
#pragma once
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

    // The object, made when absent: what almost every caller wants.
    static T* get() {
        T* p = slot();
        return p ? p : create();
    }

protected:
    Service() = default;
    ~Service() = default;

private:
    static T*& slot() {
        static T* p = nullptr;
        return p;
    }
};
