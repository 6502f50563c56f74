#pragma once
// The tree a read builds, from the values a reader hands it in order, bounded as it grows:
// both readers (XmlListReader, BinaryListReader) build through one, so a list is read or
// refused alike whichever form it is written in. Each step answers the fault that ends the
// read at the first value past a limit (PropertyList::kMaxDepth, kMaxValues through
// ReadBounds.h, kMaxHeldBytes), before that value is placed: a key, string or data the reader
// has in its text is taken as a view and copied once it is counted, and a reader says what it
// holds beside the tree (holdBeside) before it takes it, so no read holds more than it counts
// at any moment.
//
// What a read holds, across forms (HeldBytes.h): the tree, and what the reader holds beside it.
// Text or data a reader makes for a value (a binary list's ASCII, Latin-1 or UTF-16 text, made
// at its size once measured; XML's decoded base64) is held beside the tree until the value
// joins, and is then the value's own block: a binary read holds nothing beyond its values, and
// a value costs it the same whichever form its text takes. An XML read holds besides expat's
// blocks, its copy of the whole text among them (ExpatParse.h), and the text of the value at
// hand, which a string or key takes whole when it is just its size, so a long value is held
// once. A list is refused only when what it would hold at once passes the bound, while it is
// read or once it is written back.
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
    /// The same, made by the reader, which held it beside the tree (holdBeside) until now.
    Fault addKey(std::string&& key);
    /// A string as the next value, copied once counted.
    Fault addString(std::string_view text);
    /// Data as the next value, copied once counted.
    Fault addData(std::span<const uint8_t> bytes);
    /// A value that is no array or dictionary, as the next value: text or data in it made by the
    /// reader, which held it beside the tree (holdBeside) until now.
    Fault addValue(PropertyList&& value);
    /// Closes the innermost open array or dictionary. NotAList for a key left without a value.
    Fault close();
    /// The fault of count values more coming, known ahead by the reader (a binary list's objects,
    /// each read once at least): TooManyValues past the bound. Counts none of them.
    Fault roomFor(uint64_t count) const { return _bounds.roomFor(count); }
    /// Counts what the reader holds beside the tree from now on, in place of what it said before
    /// (a parser's blocks, the text being read, text or data it makes for the next value), and
    /// moving besides for the instant it changes to that (an old block beside its successor).
    Fault holdBeside(uint64_t bytes, uint64_t moving = 0);

    /// Whether the top value is complete.
    bool complete() const { return _complete; }
    /// The top value, once complete; none before.
    PropertyList take();

    /// The keys given more than once in a dictionary (keys that read the same), whose entries
    /// merge into the first: each counted once in each dictionary that repeats it. And the first
    /// of them the text gives, by where it is first given, across dictionaries in the order of
    /// the text (a key of a dictionary given before one it holds comes first).
    size_t repeatedKeys() const { return _repeatedKeys; }
    const std::string& firstRepeatedKey() const { return _firstRepeatedKey; }

private:
    struct Open {
        explicit Open(PropertyList&& opened) : container(std::move(opened)) {}
        PropertyList container;
        bool keyPending = false;
    };

    /// Counts a value about to join the open container (or become the top), fromBeside of its
    /// own bytes moved from beside the tree, and the growth of the container's slots it causes;
    /// the fault of going past a limit.
    Fault countValue(Held own, uint64_t fromBeside);
    /// Counts key, own its cost and fromBeside of it moved from beside the tree, then places it
    /// as the open dictionary's next key.
    template <class Key>
    Fault addKeyOf(Key&& key, Held own, uint64_t fromBeside);
    /// Opens container, of count values when known.
    Fault open(PropertyList container, std::optional<size_t> count);
    /// TooManyBytes when held bytes at once pass the bound.
    static Fault checkHeld(uint64_t held);
    /// Whether the open container (if any) is a dictionary.
    bool inDictionary() const;
    /// Places a complete value in the open container, or makes it the top.
    void place(PropertyList&& value);
    /// Indexes the keys of the dictionary closing, keeping one entry of those that read the same;
    /// counts them, and names the first repeated.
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
    // Where the key named lies as the read goes on: under entry (or element) `entry` of the open
    // container at `depth`, whose later entries all come after it; in the dictionary at `depth`
    // itself when it names one of its own keys, until it closes.
    struct KeyPlace {
        size_t depth = 0;
        uint32_t entry = 0;
    };
    KeyPlace _firstRepeat;
};

}  // namespace platform::plist
