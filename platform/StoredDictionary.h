#pragma once
// Reads a dictionary the program stored in its data directory (settings, leaderboards,
// store, settings' overrides, saved games). The path comes from the player's disk, where
// anything can stand in the file's place: a symlink loop, a directory, a fifo, a name too
// long, a directory that cannot be searched, a list made to exhaust its reader. None of these
// ends the program: each is said in one line naming the reader, the file, why and what the
// reader goes on with (a fresh start; for the overrides, the settings they would override). A
// refused file the program writes back is kept aside first (platform/RefusedFile.h), so the
// fresh start's next write loses none of the player's data. A file read with something mended
// in it costs one line too.

// STD
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

// Platform
#include "platform/MendedFileLine.h"
#include "platform/PropertyList.h"

namespace platform {

/// The most a stored dictionary may hold on disk. Far above any real one (settings, scores
/// and the store's records take a few kilobytes): a larger file is none of ours, and is
/// refused before it is read.
constexpr uint64_t kMaxStoredDictionaryBytes = 1024 * 1024;

/// What becomes of a refused file: kept aside when the program writes the file back, left in
/// place when only the player writes it (the settings' overrides).
enum class OnRefusal { KeepAside, LeaveInPlace };

/// What a data file's reader goes on with when it refuses the file, as its line ends.
constexpr const char* kStartingAfresh = "starting afresh";

/// The dictionary stored at path, as its reader reads it: whatever the reader mends in it (entries
/// of the wrong kind dropped, a list that is no list left out) is said with a key the file repeats,
/// in the file's one line (platform/MendedFileLine.h), once the reading is done.
///
/// None, silently, when nothing is there to read (nothingToReadAt); none with one line when what
/// is there is no dictionary: "<reader>: cannot read '<path>' (<why>); <kept><instead>" when it
/// is no list or holds more than kMaxStoredDictionaryBytes (PropertyList::fromFile),
/// "<reader>: '<path>' holds no dictionary; <kept><instead>" when it is a list of another kind.
/// <kept> says where keepRefusedFile put it ("kept as '…/UserDefaults.refused.plist', "); it is
/// empty, the file left in place, for OnRefusal::LeaveInPlace. <instead> is what the reader goes
/// on with: kStartingAfresh, or the reader's own ("the shipped settings kept").
class StoredDictionary {
public:
    StoredDictionary(const std::string& path, const char* reader, OnRefusal onRefusal, const char* instead = kStartingAfresh);

    /// The dictionary read; none when there was none to read.
    const PropertyList& values() const { return _values; }
    /// Takes the dictionary read out; values() is then an empty dictionary (none when none was read),
    /// and mended() still adds to the file's line.
    PropertyList take() { return std::move(_values); }
    /// Adds to the file's line what the reader mended, worded "<what is wrong>, <what became of
    /// it>" ("Owned is not a list, none kept").
    void mended(std::string_view mend) { _line.add(mend); }

private:
    MendedFileLine _line;  // said as this read ends, when anything was mended
    PropertyList _values;
};

/// The dictionary stored at path, for a reader that mends nothing in it: a key it repeats costs one line.
PropertyList readStoredDictionary(const std::string& path, const char* reader, OnRefusal onRefusal);

/// Whether reading path is to say nothing: nothing is stored there yet, or it cannot be
/// reached because its directory cannot, which the launch said in one line
/// (platform/UnusableDirectories.h).
bool nothingToReadAt(const std::string& path);

}  // namespace platform
