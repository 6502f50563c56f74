#pragma once
// Keyed archives: the coder that encodeWithCoder / initWithCoder talk to. An archive
// is a binary property list
//   { "$archiver": "GlintorKeyedArchive", "$version": 1, "$top": { key: object, … } }
// where each object is { "$class": name, "$fields": { key: value, … } } and values are
// bytes (data), numbers (integer or real), booleans, strings, objects or arrays of objects.
//
// Decoding never trusts the file. Classes are never made from the names it holds:
// the caller asks for an object of a class it names and builds it itself from the
// field decoder it gets back. A key of the wrong kind reads as absent (0, NO, empty),
// and bytes come back as a view the caller copies with its own bound.

// STD
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Platform
#include "platform/PropertyList.h"

namespace platform {

class KeyedArchiver;

/// What a class adopts to be written to a keyed archive. VX_CLASS's className
/// override satisfies className for engine and game objects.
class KeyedCoding {
public:
    virtual ~KeyedCoding() = default;
    /// The name stored with the object; decoding asks for it by this name.
    virtual const char* className() const = 0;
    virtual void encodeWithCoder(KeyedArchiver& coder) const = 0;
};

/// Writes an archive. A kept archiver writes the same object again without allocating:
/// restart() keeps the last archive's tree, and the keys set again in the same order
/// overwrite their entries in place (what the new archive does not set is dropped).
/// Neither copied nor moved: an object's field coder points into its parent's tree.
class KeyedArchiver {
public:
    KeyedArchiver();
    KeyedArchiver(const KeyedArchiver&) = delete;
    KeyedArchiver& operator=(const KeyedArchiver&) = delete;

    void encodeBytes(const void* bytes, size_t length, std::string_view key);
    void encodeFloat(float value, std::string_view key);
    void encodeDouble(double value, std::string_view key);
    void encodeInt(int32_t value, std::string_view key);
    void encodeInt64(int64_t value, std::string_view key);
    void encodeBool(bool value, std::string_view key);
    void encodeString(std::string_view value, std::string_view key);
    /// Encodes any property-list value as it is (lists of strings, numbers, nested dictionaries).
    void encodeValue(const PropertyList& value, std::string_view key);
    /// Encodes the object's fields under key; a null object encodes nothing.
    void encodeObject(const KeyedCoding* object, std::string_view key);
    /// Encodes the objects in order; null entries are left out.
    void encodeObjects(std::span<const KeyedCoding* const> objects, std::string_view key);

    /// Starts a new archive in place of the last one, keeping its storage for reuse.
    void restart();
    /// The finished archive as a binary property list; the archiver stays usable.
    std::vector<uint8_t> encodedData();
    /// The same into out, reusing its storage; false (out empty, one log line) when it could not be written.
    bool encodedData(std::vector<uint8_t>& out);

private:
    /// The coder of one object's fields, a dictionary inside the parent archiver's tree.
    explicit KeyedArchiver(PropertyList& fields) : _fields(&fields) {}
    /// The entry the next value under key overwrites.
    PropertyList& entry(std::string_view key) { return _fields->entryForRewrite(key, _written); }
    /// Drops the entries the last archive had beyond this one's.
    void finish() { _fields->truncate(_written); }
    /// Turns slot into { "$class": …, "$fields": … } of object.
    static void encodeObjectInto(PropertyList& slot, const KeyedCoding& object);

    PropertyList _archive;  // { "$archiver", "$version", "$top" }; none in an object's field coder
    PropertyList* _fields;  // "$top" of _archive, or an object's "$fields" in the parent's tree
    size_t _written = 0;    // entries of *_fields set since the archive (re)started
};

class KeyedUnarchiver {
public:
    /// The decoder of an archive's top level; nothing, with why in report.refusal (the words a
    /// log line gives in parentheses: "nesting deeper than 256", "not a keyed archive"), when
    /// the data is not a keyed archive of ours. Says nothing: the caller says the report's keys
    /// repeated, in the file's line, once it takes the archive (platform/MendedFileLine.h).
    static std::optional<KeyedUnarchiver> forReadingWithData(std::span<const uint8_t> data, const std::string& origin,
                                                             PropertyList::ReadReport& report);
    /// The same, saying its one line: "KeyedUnarchiver: cannot read '<origin>' (<why>)", or
    /// "KeyedUnarchiver: in '<origin>', <keys repeated>".
    static std::optional<KeyedUnarchiver> forReadingWithData(std::span<const uint8_t> data,
                                                             const std::string& origin = "memory");

    bool containsValueForKey(const std::string& key) const;
    /// The stored bytes, valid while this decoder (or one it came from) lives; empty
    /// when absent or not bytes. Copy with min(size, your field).
    std::span<const uint8_t> decodeBytesForKey(const std::string& key) const;
    /// Integer or real values, as float; 0 otherwise.
    float decodeFloatForKey(const std::string& key) const;
    double decodeDoubleForKey(const std::string& key) const;
    /// Integer values (reals truncated) that fit 32 bits; 0 otherwise.
    int32_t decodeIntForKey(const std::string& key) const;
    /// Integer values (reals truncated) that fit 64 bits; 0 otherwise.
    int64_t decodeInt64ForKey(const std::string& key) const;
    /// Boolean values; NO otherwise.
    bool decodeBoolForKey(const std::string& key) const;
    /// String values; empty otherwise.
    std::string decodeStringForKey(const std::string& key) const;
    /// The stored value as it is, for callers that insist on its kind; none when absent.
    const PropertyList& decodeValueForKey(const std::string& key) const { return (*_fields)[key]; }
    /// The field decoder of the object under key when it was archived from className;
    /// nothing when absent, malformed or of another class.
    std::optional<KeyedUnarchiver> decoderForObject(const std::string& key, const std::string& className) const;
    /// The field decoders of an array of objects under key, in order (malformed entries
    /// left out); ask each for archivedClassName before building from it.
    std::vector<KeyedUnarchiver> decodersForObjects(const std::string& key) const;
    /// The class name the fields were archived from; empty at the top level.
    const std::string& archivedClassName() const { return _className; }

private:
    KeyedUnarchiver(std::shared_ptr<const PropertyList> root, const PropertyList* fields, std::string className)
        : _root(std::move(root)), _fields(fields), _className(std::move(className)) {}
    /// The decoder of one archived object, or nothing when it is not one.
    std::optional<KeyedUnarchiver> decoderFor(const PropertyList& object) const;
    /// Numbers only (integers and reals); nothing for other kinds.
    const PropertyList* number(const std::string& key) const;

    std::shared_ptr<const PropertyList> _root;  // keeps the tree alive for sub-decoders and byte views
    const PropertyList* _fields;                // a dictionary inside _root
    std::string _className;
};

}  // namespace platform
