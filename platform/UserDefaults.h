#pragma once
// Stored settings: typed values by key kept in one binary property list,
// "UserDefaults.plist", in the settings directory. Every set that changes a value writes
// the whole list atomically (temporary file in the same directory, flush, rename), so a crash
// leaves either the old or the new file, never a half-written one. A file that
// cannot be read counts as empty (one log line); a write that fails is logged and
// the value stays in memory.
//
// Reads are forgiving like PropertyList's: an absent key answers NO, 0, 0.0 or
// empty, and a number stored as a string reads as a number.
// Process-wide; any thread (one lock serialises access).

// STD
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// Platform
#include "platform/PropertyList.h"

namespace platform {

class UserDefaults {
public:
    /// The process-wide settings, loaded from the settings directory on first use.
    static UserDefaults& shared();
    /// Where the settings live: the launcher's --data-dir, or tests' temporary
    /// directory. Call before first use; a later call reloads from the new place, and an
    /// empty directory goes back to the default one below.
    static void setDirectory(const std::string& directory);
    /// The settings directory: the one set, else $XDG_CONFIG_HOME/glintor, else ~/.config/glintor.
    static std::string directory();

    bool boolForKey(const std::string& key) const;
    int64_t integerForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;
    std::string stringForKey(const std::string& key) const;
    std::vector<uint8_t> dataForKey(const std::string& key) const;
    /// The kind of the stored value, read in place; None when absent.
    PropertyList::Kind kindForKey(const std::string& key) const;
    /// The stored value (a copy); none when absent.
    PropertyList objectForKey(const std::string& key) const;

    void setBool(bool value, const std::string& key);
    void setInteger(int64_t value, const std::string& key);
    void setDouble(double value, const std::string& key);
    void setString(const std::string& value, const std::string& key);
    void setData(const std::vector<uint8_t>& value, const std::string& key);
    void removeObjectForKey(const std::string& key);

private:
    UserDefaults() = default;
    void loadIfNeeded() const;
    /// read(value) on the stored value in place, under the lock: a getter copies no more than it answers.
    template <class Read>
    auto readValue(const std::string& key, Read read) const;
    void store(const std::string& key, PropertyList value);
    void writeFile() const;
    static std::string filePath();

    mutable std::mutex _lock;
    mutable bool _loaded = false;
    mutable PropertyList _values;
};

}  // namespace platform
