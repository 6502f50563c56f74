#pragma once
// The entries of one list in a file that share a problem, said in one line that names the
// first and counts the rest: a file of 65,536 bad entries costs one line, not 65,536.

// STD
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class EntryTally {
public:
    /// Counts the entry at index of the list; the first counted is the one the line names.
    void add(size_t index) {
        if (_count++ == 0) _first = index;
    }
    bool empty() const { return _count == 0; }
    /// The list's key, the entries counted and what is wrong with them, worded for one entry
    /// or for several: "Promotions 2 needs …", "Promotions 2 and 3 more need …".
    std::string said(std::string_view list, std::string_view one, std::string_view several) const;

private:
    size_t _count = 0;
    size_t _first = 0;
};

}  // namespace platform
