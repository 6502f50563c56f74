#pragma once
// The tree a read builds, from the values a reader hands it in order, bounded as it grows:
// both readers (XmlListReader, BinaryListReader) build through one, so a list is read or
// refused alike whichever form it is written in. Each step answers the fault that ends the
// read at the first value past a limit (PropertyList::kMaxDepth, kMaxValues through
// ReadBounds.h, kMaxHeldBytes), before that value is built: a key, string or data the reader
// has in its text is taken as a view and copied once it is counted, and text or data a reader
// makes (decoded, converted) is counted as held for a moment before it is made
// (holdForAMoment), so no read holds more than it counts at any moment.
//
// A dictionary's entries are kept in file order and indexed by key once it closes, by one
// sort: keys that read the same (the same key twice, or a key that is not UTF-8, read as
// Latin-1, beside its UTF-8 form) keep one entry in the first one's place, holding the last
// one's value, as Python's plistlib and libplist read them.

// STD
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Platform
#include "platform/PropertyList.h"
#include "platform/plist/HeldBytes.h"
#include "platform/plist/ReadBounds.h"
#include "platform/plist/ReadFault.h"

namespace platform::plist {

class ListBuilder {
public:
    /// Opens an array or a dictionary as the next value. count, when known ahead, reserves its
    /// slots; else they grow as values join.
    Fault openArray(std::optional<size_t> count = std::nullopt);
    Fault openDictionary(std::optional<size_t> count = std::nullopt);
    /// The key of the open dictionary's next entry, whose value comes next: copied once counted.
    Fault addKey(std::string_view key);
    /// The same, made by the reader, which counted it held for a moment while making it.
    Fault addKey(std::string&& key);
    /// A string as the next value, copied once counted.
    Fault addString(std::string_view text);
    /// Data as the next value, copied once counted.
    Fault addData(std::span<const uint8_t> bytes);
    /// A value that is no array or dictionary, as the next value: text or data in it made by the
    /// reader, which counted it held for a moment while making it.
    Fault addValue(PropertyList&& value);
    /// Closes the innermost open array or dictionary. NotAList for a key left without a value.
    Fault close();
    /// Counts bytes held besides the tree for a moment (text being read, a parser's buffer).
    Fault holdForAMoment(uint64_t bytes);

    /// Whether the top value is complete.
    bool complete() const { return _complete; }
    /// The top value, once complete; none before.
    PropertyList take();

    /// Keys that read the same as an earlier one of their dictionary, whose entries merge into
    /// it, and the first such key.
    size_t repeatedKeys() const { return _repeatedKeys; }
    const std::string& firstRepeatedKey() const { return _firstRepeatedKey; }

private:
    struct Open {
        explicit Open(PropertyList&& opened) : container(std::move(opened)) {}
        PropertyList container;
        bool keyPending = false;
    };

    /// Counts a value about to join the open container (or become the top) and the growth of
    /// the container's slots it causes; the fault of going past a limit.
    Fault countValue(uint64_t kept);
    /// Counts key, then places it as the open dictionary's next key.
    template <class Key>
    Fault addKeyOf(Key&& key);
    /// Opens container, of count values when known.
    Fault open(PropertyList container, std::optional<size_t> count);
    Fault checkHeld();
    /// Whether the open container (if any) is a dictionary.
    bool inDictionary() const;
    /// Places a complete value in the open container, or makes it the top.
    void place(PropertyList&& value);
    /// Indexes a dictionary's keys, keeping one entry of those that read the same.
    void index(PropertyList& container);

    std::vector<Open> _open;
    // Where values join: the innermost open container's elements or values; null while none is
    // open. Set as each opens and closes, which may move the others.
    std::vector<PropertyList>* _values = nullptr;
    PropertyList _top;
    bool _complete = false;
    ReadBounds _bounds;
    HeldTotal _held;
    size_t _repeatedKeys = 0;
    std::string _firstRepeatedKey;
};

}  // namespace platform::plist
