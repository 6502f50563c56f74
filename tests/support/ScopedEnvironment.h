#pragma once
// Environment variables a test changes, put back as they were when it ends: the environment
// belongs to the process, and the next test in the same process would read what this one left.

// STD
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class ScopedEnvironment {
public:
    /// Remembers the values of names now; the destructor restores them (unset where they were).
    explicit ScopedEnvironment(std::initializer_list<const char*> names);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};
