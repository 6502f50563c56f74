#pragma once
// What the reader of a data file mended in it, said in one line once the read is done: a key
// repeated (the last value kept), entries dropped, counts bounded.
//   "LeaderboardService: in '…/Leaderboards.plist', the key 'Scores' is repeated in its
//    dictionary, the last value kept; Scores is not a dictionary, no score kept"
// Reading never writes the file back, so a mended file says the same at every launch: one line a
// file, however much is mended in it. A file refused whole says its refusal instead, and no mend.
// Main thread only.

// STD
#include <string>
#include <string_view>

namespace platform {

class MendedFileLine {
public:
    /// The line of reader's read of path; an empty path names no file ("<reader>: <mends>").
    MendedFileLine(std::string_view reader, std::string_view path);
    /// Says the line, when anything was mended.
    ~MendedFileLine();
    MendedFileLine(const MendedFileLine&) = delete;
    MendedFileLine& operator=(const MendedFileLine&) = delete;

    /// Adds a mend, worded "<what is wrong>, <what became of it>" ("Scores 1 is not a count,
    /// dropped"); an empty one adds nothing.
    void add(std::string_view mend);

private:
    std::string _line;  // "<reader>: in '<path>', " and the mends so far
    size_t _mendsFrom;  // where the first mend goes
};

}  // namespace platform
