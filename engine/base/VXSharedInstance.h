#pragma once
// The one instance behind a class's shared…() and purgeShared…() operations.
//
// It is made on first use, so creation follows the order callers first ask; purge drops
// it and the next use makes a fresh one. An init that fails leaves the slot empty: that
// use answers nullptr and the next one tries again. The slot is a function-local static
// made just after the first instance, so it dies at exit before everything that existed
// then, what that instance's init made included (the services a singleton detaches from
// as it goes); looking at it or purging it before then makes nothing.
// Main thread only: the check and the creation are not locked (singletons other threads
// reach, such as the main thread's VXThread, use a plain function-local static instead).

// STD
#include <utility>

// Vexel
#include "engine/base/VXObject.h"

template <class T>
class VXSharedInstance {
public:
    /// The instance, made with vxNew<T>(init) when there is none; nullptr when init fails.
    template <class Init>
    static T* get(Init&& init) {
        if (T* instance = current()) return instance;
        Ref<T> made = vxNew<T>(std::forward<Init>(init));
        if (!made) return nullptr;
        return (slot() = std::move(made)).get();
    }

    /// As get(init) with the class's plain init().
    static T* get() { return get([](T& object) { return object.init(); }); }

    /// The instance if there is one, without making it.
    static T* current() { return _made ? _made->get() : nullptr; }

    /// Drops the instance; the next get makes a new one.
    static void purge() {
        if (_made) _made->reset();
    }

private:
    static Ref<T>& slot() {
        static Ref<T> instance;
        _made = &instance;
        return instance;
    }

    static inline Ref<T>* _made = nullptr;  // the slot, once made
};
