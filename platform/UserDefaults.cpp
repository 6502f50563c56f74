/*
 * Keeps the process's settings in one lazily loaded PropertyList behind a single mutex. Every
 * getter and setter takes the lock and calls loadIfNeeded, which reads the file on first use. A
 * setter compares the new value with the stored one and, only when it differs, serialises the
 * whole list to binary and writes it with writeFileAtomically. setDirectory changes the path and
 * clears the loaded flag, so the next access reloads from the new place.
 */
#include "platform/UserDefaults.h"

// STD
#include <cstdlib>

// Glintor
#include "platform/AtomicFile.h"
#include "platform/StoredDictionary.h"

namespace platform {

namespace {

constexpr const char* kFileName = "UserDefaults.plist";

std::string& chosenDirectory() {
    static std::string directory;
    return directory;
}

}  // namespace

UserDefaults& UserDefaults::shared() {
    static UserDefaults defaults;
    return defaults;
}

void UserDefaults::setDirectory(const std::string& directory) {
    UserDefaults& defaults = shared();
    // Taken so that the change of directory and the reset cannot interleave with a load or write
    // running on another thread.
    std::lock_guard<std::mutex> guard(defaults._lock);
    chosenDirectory() = directory;
    defaults._loaded = false;
    defaults._values = PropertyList();
}

std::string UserDefaults::directory() {
    if (!chosenDirectory().empty()) return chosenDirectory();
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // XDG_CONFIG_HOME counts only when it is an absolute path. An unset, empty or relative value
    // falls through to $HOME/.config/glintor, and with no HOME the path becomes ./.config/glintor.
    if (config && *config == '/') return std::string(config) + "/glintor";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.config/glintor";
}

std::string UserDefaults::filePath() { return directory() + "/" + kFileName; }

void UserDefaults::loadIfNeeded() const {
    if (_loaded) return;
    // Set before reading, so a file that gives nothing is not read again on every access; it stays
    // an empty dictionary until setDirectory clears the flag.
    _loaded = true;
    _values = readStoredDictionary(filePath(), "UserDefaults", OnRefusal::KeepAside);
    // When readStoredDictionary answers none, the list starts as an empty dictionary, so lookups
    // and sets have a dictionary to work on.
    if (_values.isNone()) _values = PropertyList::newDictionary();
}

template <class Read>
auto UserDefaults::readValue(const std::string& key, Read read) const {
    std::lock_guard<std::mutex> guard(_lock);
    loadIfNeeded();
    return read(_values[key]);
}

PropertyList UserDefaults::objectForKey(const std::string& key) const {
    return readValue(key, [](const PropertyList& value) { return value; });
}

PropertyList::Kind UserDefaults::kindForKey(const std::string& key) const {
    return readValue(key, [](const PropertyList& value) { return value.kind(); });
}

bool UserDefaults::boolForKey(const std::string& key) const {
    return readValue(key, [](const PropertyList& value) { return value.asBool(); });
}
int64_t UserDefaults::integerForKey(const std::string& key) const {
    return readValue(key, [](const PropertyList& value) { return value.asInteger(); });
}
double UserDefaults::doubleForKey(const std::string& key) const {
    return readValue(key, [](const PropertyList& value) { return value.asReal(); });
}
std::string UserDefaults::stringForKey(const std::string& key) const {
    // Numbers read as text too, but data, dates and containers are not strings.
    return readValue(key, [](const PropertyList& value) {
        return value.isDictionary() || value.isArray() ? std::string() : value.asString();
    });
}
std::vector<uint8_t> UserDefaults::dataForKey(const std::string& key) const {
    return readValue(key, [](const PropertyList& value) { return value.asData(); });
}

void UserDefaults::setBool(bool value, const std::string& key) { store(key, PropertyList::ofBoolean(value)); }
void UserDefaults::setInteger(int64_t value, const std::string& key) { store(key, PropertyList::ofInteger(value)); }
void UserDefaults::setDouble(double value, const std::string& key) { store(key, PropertyList::ofReal(value)); }
void UserDefaults::setString(const std::string& value, const std::string& key) {
    store(key, PropertyList::ofString(value));
}
void UserDefaults::setData(const std::vector<uint8_t>& value, const std::string& key) {
    store(key, PropertyList::ofData(value));
}

void UserDefaults::removeObjectForKey(const std::string& key) {
    std::lock_guard<std::mutex> guard(_lock);
    loadIfNeeded();
    // Writes only when remove reports that the key was there; removing an absent key leaves the
    // file untouched.
    if (_values.remove(key)) writeFile();
}

void UserDefaults::store(const std::string& key, PropertyList value) {
    std::lock_guard<std::mutex> guard(_lock);
    loadIfNeeded();
    // The launch sets several values to what they are: writing the same file again only
    // wears the disk and gives a kill one more moment to land in.
    if (_values[key] == value) return;
    _values.set(key, std::move(value));
    writeFile();
}

void UserDefaults::writeFile() const {
    // The whole list is serialised on every write, not only the changed key.
    std::vector<uint8_t> bytes = _values.toBinary();
    // Both failures have logged; the value stays in memory for this run.
    if (!bytes.empty()) writeFileAtomically(filePath(), bytes.data(), bytes.size());
}

}  // namespace platform
