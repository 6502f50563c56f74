#pragma once
// The way back to a main-thread object for completions a service may run on any thread.
// A handler made here posts its call to the main run loop, where it reaches the object
// only if the object still lives: the object's end clears the link on the main thread,
// and only the main thread reads it, so no lock is needed and no completion keeps the
// object alive (a service may hold a handler forever, or never call it).
// Make handlers and destroy the link on the main thread; call handlers on any thread.

// STD
#include <functional>
#include <memory>

// Platform
#include "platform/RunLoop.h"

template <class T>
class MainThreadLink {
public:
    explicit MainThreadLink(T* target) : _target(std::make_shared<T*>(target)) {}
    ~MainThreadLink() { *_target = nullptr; }
    MainThreadLink(const MainThreadLink&) = delete;
    MainThreadLink& operator=(const MainThreadLink&) = delete;

    /// A handler taking Args that runs work(target, args…) on the main thread while target lives.
    template <class... Args, class Work>
    std::function<void(Args...)> handler(Work work) const {
        return [target = _target, work = std::move(work)](Args... args) {
            platform::RunLoop::main().post([target, work, ... args = std::move(args)]() mutable {
                if (*target) work(**target, std::move(args)...);
            });
        };
    }

private:
    std::shared_ptr<T*> _target;
};
