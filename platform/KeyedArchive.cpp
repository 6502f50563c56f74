/*
 * Writes and reads keyed archives as property-list trees. The archiver sets each entry through
 * entryForRewrite with a running count, so a reused archiver overwrites the same slots, and finish
 * truncates what the new pass left unset. Each object's fields get a child archiver that points
 * into the parent's tree. The unarchiver parses the bytes into a shared root, checks the archiver
 * marker and the top dictionary, and hands out sub-decoders that share that root. Each decoder
 * reads a key leniently, answering zero, false or empty when the kind is wrong.
 */
#include "platform/KeyedArchive.h"

// STD
#include <cmath>
#include <limits>

// Glintor
#include "platform/Log.h"
#include "platform/MendedFileLine.h"

namespace platform {

namespace {

constexpr const char* kArchiverKey = "$archiver";
constexpr const char* kArchiverName = "GlintorKeyedArchive";
constexpr const char* kVersionKey = "$version";
constexpr int64_t kVersion = 1;
constexpr const char* kTopKey = "$top";
constexpr const char* kClassKey = "$class";
constexpr const char* kFieldsKey = "$fields";

}  // namespace

// Archiver.

KeyedArchiver::KeyedArchiver() {
    // The root's three entries go through the same rewrite path with a local count, so they are
    // set once here in a fixed order.
    size_t written = 0;
    _archive.entryForRewrite(kArchiverKey, written).assignString(kArchiverName);
    _archive.entryForRewrite(kVersionKey, written) = PropertyList::ofInteger(kVersion);
    // _fields points into this archiver's own _archive, which is one reason it can be neither
    // copied nor moved.
    _fields = &_archive.entryForRewrite(kTopKey, written);
    *_fields = PropertyList::newDictionary();
}

void KeyedArchiver::encodeBytes(const void* bytes, size_t length, std::string_view key) {
    entry(key).assignData(bytes, length);
}

void KeyedArchiver::encodeFloat(float value, std::string_view key) { entry(key) = PropertyList::ofReal(value); }
void KeyedArchiver::encodeDouble(double value, std::string_view key) { entry(key) = PropertyList::ofReal(value); }
void KeyedArchiver::encodeInt(int32_t value, std::string_view key) { entry(key) = PropertyList::ofInteger(value); }
void KeyedArchiver::encodeInt64(int64_t value, std::string_view key) { entry(key) = PropertyList::ofInteger(value); }
void KeyedArchiver::encodeBool(bool value, std::string_view key) { entry(key) = PropertyList::ofBoolean(value); }
void KeyedArchiver::encodeString(std::string_view value, std::string_view key) { entry(key).assignString(value); }
void KeyedArchiver::encodeValue(const PropertyList& value, std::string_view key) { entry(key) = value; }

void KeyedArchiver::encodeObjectInto(PropertyList& slot, const KeyedCoding& object) {
    size_t written = 0;
    // Rewrites the slot as $class and then $fields and truncates it to those two, so a slot reused
    // from an earlier archive drops any other entries.
    slot.entryForRewrite(kClassKey, written).assignString(object.className());
    PropertyList& fields = slot.entryForRewrite(kFieldsKey, written);
    slot.truncate(written);
    // An object without fields still has its (empty) dictionary.
    if (!fields.isDictionary()) fields = PropertyList::newDictionary();
    // The child coder counts from 0 over the fields dictionary, and its finish drops any fields
    // the previous encoding had beyond those set this time.
    KeyedArchiver coder(fields);
    object.encodeWithCoder(coder);
    coder.finish();
}

void KeyedArchiver::encodeObject(const KeyedCoding* object, std::string_view key) {
    // A null object never calls entry, so _written does not advance and the key's old slot can be
    // truncated away by finish.
    if (object) encodeObjectInto(entry(key), *object);
}

void KeyedArchiver::encodeObjects(std::span<const KeyedCoding* const> objects, std::string_view key) {
    // Built afresh each time: no per-frame path archives lists of objects.
    PropertyList array = PropertyList::newArray();
    for (const KeyedCoding* object : objects) {
        // Null objects are skipped, so array positions need not match positions in the span.
        if (!object) continue;
        PropertyList element;
        encodeObjectInto(element, *object);
        array.append(std::move(element));
    }
    entry(key) = std::move(array);
}

// Only the top-level count resets; the tree stays, so the next pass overwrites its entries in
// order.
void KeyedArchiver::restart() { _written = 0; }

std::vector<uint8_t> KeyedArchiver::encodedData() {
    std::vector<uint8_t> bytes;
    encodedData(bytes);
    return bytes;
}

bool KeyedArchiver::encodedData(std::vector<uint8_t>& out) {
    // finish must run before serialising, or entries left over from a longer previous archive
    // would be written too.
    finish();
    return _archive.toBinary(out);
}

// Unarchiver.

std::optional<KeyedUnarchiver> KeyedUnarchiver::forReadingWithData(std::span<const uint8_t> data,
                                                                   const std::string& origin,
                                                                   PropertyList::ReadReport& report) {
    // The root is shared so that sub-decoders and byte views stay valid after this decoder is
    // gone.
    auto root = std::make_shared<const PropertyList>(PropertyList::fromMemory(data.data(), data.size(), origin, report));
    // A parse that yields nothing returns with whatever refusal fromMemory put in the report.
    if (root->isNone()) return std::nullopt;
    const PropertyList& top = (*root)[kTopKey];
    // A wrong archiver name and a missing or non-dictionary $top both refuse; $version is not
    // checked.
    if ((*root)[kArchiverKey].kind() != PropertyList::Kind::String ||
        (*root)[kArchiverKey].asString() != kArchiverName || !top.isDictionary()) {
        report.refusal = "not a keyed archive";
        return std::nullopt;
    }
    // The top-level decoder carries an empty class name.
    return KeyedUnarchiver(root, &top, "");
}

std::optional<KeyedUnarchiver> KeyedUnarchiver::forReadingWithData(std::span<const uint8_t> data,
                                                                   const std::string& origin) {
    PropertyList::ReadReport report;
    std::optional<KeyedUnarchiver> top = forReadingWithData(data, origin, report);
    // Repeated keys are reported only for an accepted archive, and the refusal only for a rejected
    // one.
    if (top)
        MendedFileLine("KeyedUnarchiver", origin).add(report.repeatedKeys);
    else
        logLine("KeyedUnarchiver: cannot read '%s' (%s)", origin.c_str(), report.refusal.c_str());
    return top;
}

bool KeyedUnarchiver::containsValueForKey(const std::string& key) const { return _fields->contains(key); }

std::span<const uint8_t> KeyedUnarchiver::decodeBytesForKey(const std::string& key) const {
    const std::vector<uint8_t>& bytes = (*_fields)[key].asData();
    // The span views storage inside the shared root, so it lives as long as _root does.
    return {bytes.data(), bytes.size()};
}

const PropertyList* KeyedUnarchiver::number(const std::string& key) const {
    const PropertyList& value = (*_fields)[key];
    PropertyList::Kind kind = value.kind();
    // Any other kind answers nullptr, which the number decoders turn into 0.
    return kind == PropertyList::Kind::Integer || kind == PropertyList::Kind::Real ? &value : nullptr;
}

float KeyedUnarchiver::decodeFloatForKey(const std::string& key) const {
    // Goes through the double decoder, so an integer value is converted by asReal first.
    return static_cast<float>(decodeDoubleForKey(key));
}

double KeyedUnarchiver::decodeDoubleForKey(const std::string& key) const {
    const PropertyList* value = number(key);
    return value ? value->asReal() : 0.0;
}

int32_t KeyedUnarchiver::decodeIntForKey(const std::string& key) const {
    int64_t value = decodeInt64ForKey(key);
    bool fits = value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
    // An out-of-range value gives 0 rather than a wrapped one; e.g. 3000000000 reads as 0.
    return fits ? static_cast<int32_t>(value) : 0;
}

int64_t KeyedUnarchiver::decodeInt64ForKey(const std::string& key) const {
    const PropertyList* value = number(key);
    return value ? value->asInteger() : 0;
}

bool KeyedUnarchiver::decodeBoolForKey(const std::string& key) const {
    const PropertyList& value = (*_fields)[key];
    // Only a real Boolean counts; an integer 1 reads as false.
    return value.kind() == PropertyList::Kind::Boolean && value.asBool();
}

std::string KeyedUnarchiver::decodeStringForKey(const std::string& key) const {
    const PropertyList& value = (*_fields)[key];
    return value.kind() == PropertyList::Kind::String ? value.asString() : std::string();
}

std::optional<KeyedUnarchiver> KeyedUnarchiver::decoderFor(const PropertyList& object) const {
    const PropertyList& className = object[kClassKey];
    const PropertyList& fields = object[kFieldsKey];
    // $class must be a string and $fields a dictionary; anything else is not treated as an object.
    if (className.kind() != PropertyList::Kind::String || !fields.isDictionary()) return std::nullopt;
    // The sub-decoder shares the same root, so its fields pointer stays valid as long as the
    // sub-decoder lives.
    return KeyedUnarchiver(_root, &fields, className.asString());
}

std::optional<KeyedUnarchiver> KeyedUnarchiver::decoderForObject(const std::string& key,
                                                                 const std::string& className) const {
    std::optional<KeyedUnarchiver> decoder = decoderFor((*_fields)[key]);
    // A class mismatch gives nothing, so a caller never builds from another class's fields.
    if (decoder && decoder->archivedClassName() == className) return decoder;
    return std::nullopt;
}

std::vector<KeyedUnarchiver> KeyedUnarchiver::decodersForObjects(const std::string& key) const {
    std::vector<KeyedUnarchiver> decoders;
    const PropertyList& array = (*_fields)[key];
    if (!array.isArray()) return decoders;
    for (size_t i = 0; i < array.size(); ++i)
        if (std::optional<KeyedUnarchiver> decoder = decoderFor(array[i])) decoders.push_back(std::move(*decoder));
    return decoders;
}

}  // namespace platform
