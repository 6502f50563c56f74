#pragma once
// A process-wide object that is made on first use and never destroyed: other threads
// (loaders, feeders, service completions) may still reach it while the static destructors
// run at exit, and an object destroyed under them would be a use after free. What it holds
// stays reachable, so leak checkers do not count it.

// STD
#include <new>
#include <utility>

namespace platform {

template <class T>
class NeverDestroyed {
public:
    template <class... Args>
    explicit NeverDestroyed(Args&&... args) {
        new (_storage) T(std::forward<Args>(args)...);
    }
    NeverDestroyed(const NeverDestroyed&) = delete;
    NeverDestroyed& operator=(const NeverDestroyed&) = delete;

    T& get() { return *std::launder(reinterpret_cast<T*>(_storage)); }

private:
    alignas(T) unsigned char _storage[sizeof(T)];
};

}  // namespace platform
