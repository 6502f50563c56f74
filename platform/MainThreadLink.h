#pragma once
// The way back to a main-thread object for work finished on another thread (a service's
// completion, a loader's result). What is sent through the link is posted to the main
// run loop, where it reaches the object only if the object still lives: the object's end
// clears the link on the main thread, and only the main thread reads it, so no lock is
// needed and nothing in flight keeps the object alive (a service may hold a handler
// forever, or never call it; a loader's result may arrive after its owner is gone).
// Make handlers and destroy the link on the main thread; call handlers on any thread.

// STD
#include <functional>
#include <memory>

// Platform
#include "platform/RunLoop.h"

namespace platform {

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
            postTo(target, [work, ... args = std::move(args)](T& object) mutable { work(object, std::move(args)...); });
        };
    }

    /// Any thread, while the link lives: runs work(target) on the main thread if target lives then.
    template <class Work>
    void post(Work work) const {
        postTo(_target, std::move(work));
    }

private:
    template <class Work>
    static void postTo(std::shared_ptr<T*> target, Work work) {
        RunLoop::main().post([target = std::move(target), work = std::move(work)]() mutable {
            if (*target) work(**target);
        });
    }

    std::shared_ptr<T*> _target;
};

}  // namespace platform
