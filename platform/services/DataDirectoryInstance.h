#pragma once
// The process's instance of a service stand-in. What a stand-in keeps belongs to one launch
// on one data directory: its files there, the answers it read from the user defaults, the
// settings' overrides, the scripted outcomes of the launch. When UserDefaults is pointed at
// another directory, the next get() makes it afresh for that one, as a new launch would,
// instead of writing the new launch's state into the old directory's files. It is made
// again at the same address, so whoever holds it reaches the new one.
// Main thread only.

// STD
#include <optional>
#include <string>
#include <utility>

// Platform
#include "platform/UserDefaults.h"

namespace platform {

template <class T>
class DataDirectoryInstance {
public:
    /// The instance of the current data directory; make(directory) answers a new one when needed.
    template <class Make>
    T& get(Make make) {
        std::string directory = UserDefaults::directory();
        if (!_instance || directory != _directory) {
            // The old one goes first: it may still have to write its files.
            _instance.reset();
            _instance.emplace(make(directory));
            _directory = std::move(directory);
        }
        return *_instance;
    }

private:
    std::optional<T> _instance;
    std::string _directory;
};

}  // namespace platform
