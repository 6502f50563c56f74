/*
 * Saves the named environment variables at construction and restores each of them at destruction.
 */
#include "tests/support/ScopedEnvironment.h"

// STD
#include <cstdlib>

ScopedEnvironment::ScopedEnvironment(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const char* value = std::getenv(name);
        // A variable that is absent now is saved as nullopt, so the destructor unsets it rather
        // than setting it.
        _saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
}

ScopedEnvironment::~ScopedEnvironment() {
    for (const auto& [name, value] : _saved) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
}
