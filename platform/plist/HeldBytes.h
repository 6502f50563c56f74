#pragma once
// What reading a list holds at its peak, in bytes: counted alike by the walk of a binary list
// before libplist parses it and by the codec as it converts any list, so that a list is read
// or refused alike whether written as XML or binary, and bounded by PropertyList::kMaxHeldBytes.
// While the codec converts, libplist's tree and ours stand whole: each value costs a node in
// each and its text a copy in each, once for every container holding it (a read expands what a
// binary list shares). A list read is written back too (the settings, at launch), and
// libplist's tree of ours then holds a string that was not UTF-8 as the UTF-8 we made of it.
// Besides, one value at a time is copied again for a moment: a key on its way into a
// dictionary and through libplist's XML writer (the check for a NUL in a key), data handed out
// by libplist, a string a reader copies to compare (the keyed archive's class names). Bytes are
// those asked of malloc; its rounding up of short strings is in kValueBytes, measured.

// STD
#include <algorithm>
#include <cstdint>
#include <string_view>

namespace platform::plist {

/// What one value costs a read.
struct Held {
    uint64_t kept = 0;    ///< for the whole read, once for each container holding the value
    uint64_t moment = 0;  ///< besides, while this value alone is read
};

/// A value's nodes beside its text: libplist's node and its data, and our value or a key's
/// entry in its dictionary's index. Measured with glibc: 208 bytes for an integer, 240 for a
/// string of one byte, whose copy in libplist takes the least a malloc takes.
constexpr uint64_t kValueBytes = 240;

/// A string or key as libplist holds it.
struct StoredText {
    uint64_t size = 0;         ///< bytes of libplist's copy
    uint64_t utf8Size = 0;     ///< bytes asUtf8 makes of it: size exactly when it is UTF-8
    uint64_t entityBytes = 0;  ///< what libplist's XML writer adds: 3 for each '<' and '>', 4 for each '&'
};

/// What libplist's XML writer adds to c: 3 bytes for '<' or '>' (&lt; &gt;), 4 for '&' (&amp;).
constexpr uint64_t entityBytes(char c) { return c == '&' ? 4 : c == '<' || c == '>' ? 3 : 0; }
/// The same for every character of text.
uint64_t entityBytes(std::string_view text);
/// The text of libplist's bytes of a string or key, when what asUtf8 makes of them is not at hand.
StoredText storedText(std::string_view bytes);

/// A string: libplist's copy, as read or, when larger, as written back (in UTF-8), and ours,
/// which asUtf8 makes in a buffer of two bytes a byte when the string is not UTF-8.
Held heldByString(const StoredText& text);
/// A dictionary's key: libplist's copy and ours twice (the list of keys and the index), and,
/// for one that is not UTF-8, its bytes and its Latin-1 form while its dictionary converts.
Held heldByKey(const StoredText& text);
/// Data: libplist's copy and ours; libplist hands out a third for a moment.
Held heldByData(uint64_t size);
/// A number, boolean, date, array or dictionary: its nodes.
constexpr Held kHeldByOtherValue{kValueBytes, 0};

/// What a whole read holds: what its values keep, and the largest moment of one of them.
class HeldTotal {
public:
    void add(const Held& held) {
        _kept += held.kept;
        _moment = std::max(_moment, held.moment);
    }
    void add(const HeldTotal& other) { add(Held{other._kept, other._moment}); }
    uint64_t bytes() const { return _kept + _moment; }

private:
    uint64_t _kept = 0;
    uint64_t _moment = 0;
};

}  // namespace platform::plist
