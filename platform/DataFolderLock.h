#pragma once
// The data folders of one running game, held so that a second copy of the game launched on
// any of them stops before it reads or writes there: two games on one folder each write
// their own state at the end, and the later one's stale game replaces the one just played.
//
// A folder is held by an exclusive flock(2) on the folder itself, through a descriptor open
// for as long as the holder lives. The kernel drops the lock with the descriptor, so a game
// that crashed or was killed holds nothing: no stale lock file to clear, and no file at all
// in the folder for a clean-up or the player to trip on. flock, not fcntl: a POSIX lock
// would be dropped when this process closed any other descriptor of the folder (reading its
// entries). A network file system may keep the lock to this machine.
//
// Folders that exist are held first: a missing folder is held by no game, and is made (as the
// game's first write would make it) only once every other is held, so a launch that is
// refused makes nothing. A folder that cannot be opened or made is not held and not said:
// the launch's check of its data folders says in one line that it cannot be used.
// Main thread only.

// STD
#include <string>
#include <vector>

namespace platform {

class DataFolderLock {
public:
    /// Holds each of folders without waiting, a folder named twice (under two names too)
    /// once; when another holder (another process's, or another DataFolderLock) has one of
    /// them, holds none.
    explicit DataFolderLock(const std::vector<std::string>& folders);
    /// Releases every folder held.
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    /// The first of the folders another holder has, as named; empty when none is.
    const std::string& heldElsewhere() const { return _heldElsewhere; }

private:
    /// Holds folder unless it is held here already; a missing folder is made when makeMissing.
    void hold(const std::string& folder, bool makeMissing);
    void releaseAll();

    std::vector<int> _held;  ///< a descriptor of each folder held, open on the folder itself
    std::string _heldElsewhere;
};

}  // namespace platform
