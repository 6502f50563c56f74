#pragma once
// A property-list value: dictionary (in file order), array, string, integer, real,
// boolean, data or date, or none. Reads XML and binary lists and writes binary ones (our own
// readers and writer, platform/plist/): every list the program writes is binary. Every reader
// of a list in the program goes through this type.
//
// Accessors are forgiving, as the readers of sprite sheets, particle files and lookup
// lists expect: a number stored as a string reads as a number ("12.5" → 12.5), a
// missing key or an index past the end answers a none value, and a value of another
// kind answers the fallback. So `plist["frames"]["star.png"]["rotated"].asBool()`
// never fails; it answers false when any step is missing.
//
// Values are plain C++ (copyable, no reference counting). Dictionary lookup is by binary
// search of an index of the entries sorted by key, kept beside them in file order: no key a
// file holds can make a lookup or an insertion slower than its logarithm.

// STD
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

namespace plist {
struct TreeAccess;
}

class PropertyList {
public:
    enum class Kind { None, Dictionary, Array, String, Integer, Real, Boolean, Data, Date };

    /// A none value (what a failed read or a missing key answers).
    PropertyList() = default;

    static PropertyList newDictionary();
    static PropertyList newArray();
    static PropertyList ofString(std::string text);
    static PropertyList ofInteger(int64_t value);
    static PropertyList ofReal(double value);
    static PropertyList ofBoolean(bool value);
    static PropertyList ofData(std::vector<uint8_t> bytes);
    /// Seconds since 1970-01-01 00:00 UTC, any double (NaN and infinities are kept).
    static PropertyList ofDate(double secondsSince1970);

    /// The largest list read (nothing we read comes near this).
    static constexpr size_t kMaxBytes = 256u * 1024 * 1024;
    // What a list read may hold, each far beyond any list the program reads (the largest, a
    // sprite sheet, holds about 600 values; a save is at most 64 KB), so that no list takes
    // more time or memory than these allow. A binary list's object held by several containers
    // counts once for each, as it is read once for each.
    /// Levels of arrays and dictionaries below the top value.
    static constexpr int kMaxDepth = 256;
    /// Values, each key of a dictionary counted as one.
    static constexpr uint32_t kMaxValues = 65536;
    /// Bytes a read holds at its peak, counted as it builds (platform/plist/HeldBytes.h): the
    /// tree, each value's node and text once for every container holding it, what writing it
    /// back holds (the settings are rewritten at launch), and the value being read.
    static constexpr uint32_t kMaxHeldBytes = 16u * 1024 * 1024;

    /// What a read that says nothing hands its caller, so that a file costs one line: why it
    /// refused the list, else what it mended in it, for the caller's line of the file
    /// (platform/MendedFileLine.h).
    struct ReadReport {
        /// Why the read answered none: the words a log line gives in parentheses ("nesting deeper than 256").
        std::string refusal;
        /// Keys repeated in a dictionary of the list read, worded as a mend ("the key 'Music' is
        /// repeated in its dictionary, the last value kept"); empty when none is.
        std::string repeatedKeys;
    };

    // Each read comes in two forms: one says nothing and fills a ReadReport, for a caller that
    // says the file's one line itself; the other says it: "PropertyList: cannot read
    // '<origin>' (<why>)", or "PropertyList: in '<origin>', <repeatedKeys>".
    /// Parses an XML or binary list; none when the bytes are not a property list or hold
    /// more than the limits above. Keys of a dictionary that read the same (the same key twice,
    /// or a key that is not UTF-8 beside its UTF-8 form) keep one entry, in the first one's
    /// place, holding the last one's value, as plistlib and libplist read them: no refusal, but
    /// a mend naming the key (ReadReport::repeatedKeys).
    static PropertyList fromMemory(const void* bytes, size_t length, const std::string& origin, ReadReport& report);
    static PropertyList fromMemory(const void* bytes, size_t length, const std::string& origin = "memory");
    /// Reads (platform/FileContents.h) and parses a whole file; none when it cannot be read,
    /// holds more than maxBytes or is no list.
    static PropertyList fromFile(const std::string& path, ReadReport& report, uint64_t maxBytes = kMaxBytes);
    static PropertyList fromFile(const std::string& path);
    /// The binary form ("bplist00"); empty (and one log line) for a none value, or one holding a
    /// dictionary of two keys that would read the same once written (a key that is not UTF-8
    /// beside its Latin-1 reading; platform/plist/BinaryListWriter.h).
    std::vector<uint8_t> toBinary() const;
    /// The binary form into out, reusing its storage; false (out empty, one log line) where the above is empty.
    bool toBinary(std::vector<uint8_t>& out) const;

    Kind kind() const {
        return std::holds_alternative<uint64_t>(_value) ? Kind::Integer : static_cast<Kind>(_value.index());
    }
    bool isNone() const { return kind() == Kind::None; }
    bool isDictionary() const { return kind() == Kind::Dictionary; }
    bool isArray() const { return kind() == Kind::Array; }

    // Forgiving scalar reads: the fallback when the value cannot be read as asked.
    /// Strings as they are; integers in decimal; reals shortest round-trip; booleans "1"/"0".
    std::string asString(const std::string& fallback = "") const;
    /// Integers (those of 2^63 and above answer the largest int64); reals truncated toward zero
    /// (fallback when out of range or NaN); booleans 0/1; strings by their leading decimal number
    /// ("12", " -3", "7.9" → 7).
    int64_t asInteger(int64_t fallback = 0) const;
    /// Reals, integers, booleans 0/1, strings by their leading number.
    double asReal(double fallback = 0.0) const;
    /// Booleans; numbers ≠ 0; strings starting with Y, y, T, t or a non-zero number.
    bool asBool(bool fallback = false) const;
    /// The bytes of a data value; empty for any other kind.
    const std::vector<uint8_t>& asData() const;
    /// Seconds since 1970 of a date value; the fallback for any other kind.
    double asDate(double fallback = 0.0) const;

    // Dictionaries (other kinds act as an empty dictionary).
    /// The value under key, or a none value. Looks up without copying the key.
    const PropertyList& operator[](std::string_view key) const;
    bool contains(const std::string& key) const;
    /// Sets or replaces key; a new key goes to the end, a replaced one keeps its place.
    /// Turns a none value into a dictionary; ignored (asserts) on other kinds.
    void set(const std::string& key, PropertyList value);
    /// Removes key, keeping the order of the rest; false when it was absent.
    bool remove(const std::string& key);
    /// Keys in file (or insertion) order.
    const std::vector<std::string>& keys() const;

    // Rewriting a tree in place, for writers that set the same keys in the same order again
    // and again: what they set again keeps its storage, so a warm rewrite allocates nothing.
    /// The value to overwrite for key, the written-th entry of this dictionary: the entry there
    /// when it has key, else key's earlier entry when written already, else a new none value
    /// at that place once the entries from there on are dropped. Advances written when the
    /// entry is at that place. Turns any other kind into an empty dictionary first.
    PropertyList& entryForRewrite(std::string_view key, size_t& written);
    /// Drops the entries (of a dictionary) or elements (of an array) from position count on.
    void truncate(size_t count);
    /// Turns this value into data holding the bytes, reusing its storage when it was data.
    void assignData(const void* bytes, size_t length);
    /// Turns this value into a string holding text, reusing its storage when it was a string.
    void assignString(std::string_view text);

    // Arrays (other kinds act as an empty array); dictionaries answer their values in key order.
    /// Number of elements of an array or entries of a dictionary; 0 otherwise.
    size_t size() const;
    /// Element i of an array (value i of a dictionary), or a none value past the end.
    const PropertyList& operator[](size_t index) const;
    /// Appends to an array; turns a none value into an array; ignored (asserts) on other kinds.
    void append(PropertyList value);

    /// Structural equality (dictionaries compare in order). A NaN real or date equals a NaN,
    /// so a list equals itself read back.
    bool operator==(const PropertyList& other) const;

private:
    struct Dictionary {
        std::vector<std::string> keys;
        std::vector<PropertyList> values;
        std::vector<uint32_t> byKey;  // positions in keys/values, sorted by key
        bool operator==(const Dictionary& other) const { return keys == other.keys && values == other.values; }
        /// The place in byKey where key is or would go.
        std::vector<uint32_t>::const_iterator lowerBound(std::string_view key) const;
        /// The position of key in keys/values; keys.size() when absent.
        size_t find(std::string_view key) const;
        /// Adds an entry at the end, key absent.
        void add(std::string key, PropertyList value);
    };
    struct Array {
        std::vector<PropertyList> values;
        bool operator==(const Array& other) const = default;
    };
    // Lists count dates from 2001-01-01 00:00 UTC; kept so, a date read writes back bit for bit.
    static constexpr double kReferenceDateSince1970 = 978307200.0;
    struct Date {
        double sinceReference = 0.0;
        bool operator==(const Date& other) const;
    };
    // Order matches Kind; the last, integers of 2^63 and above (only those), is also Kind::Integer.
    using Value = std::variant<std::monostate, Dictionary, Array, std::string, int64_t, double, bool,
                               std::vector<uint8_t>, Date, uint64_t>;

    template <class T, class... Args>
    explicit PropertyList(std::in_place_type_t<T> kind, Args&&... args) : _value(kind, std::forward<Args>(args)...) {}
    const std::vector<PropertyList>* elements() const;

    friend struct plist::TreeAccess;
    Value _value;
};

}  // namespace platform
