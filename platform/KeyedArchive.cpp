#include "platform/KeyedArchive.h"

// STD
#include <cmath>
#include <limits>

// Glintor
#include "platform/Log.h"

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

KeyedArchiver::KeyedArchiver() : _fields(PropertyList::newDictionary()) {}

void KeyedArchiver::encodeBytes(const void* bytes, size_t length, const std::string& key) {
    const auto* begin = static_cast<const uint8_t*>(bytes);
    _fields.set(key, PropertyList::ofData(begin ? std::vector<uint8_t>(begin, begin + length) : std::vector<uint8_t>()));
}

void KeyedArchiver::encodeFloat(float value, const std::string& key) { _fields.set(key, PropertyList::ofReal(value)); }
void KeyedArchiver::encodeDouble(double value, const std::string& key) { _fields.set(key, PropertyList::ofReal(value)); }
void KeyedArchiver::encodeInt(int32_t value, const std::string& key) { _fields.set(key, PropertyList::ofInteger(value)); }
void KeyedArchiver::encodeInt64(int64_t value, const std::string& key) { _fields.set(key, PropertyList::ofInteger(value)); }
void KeyedArchiver::encodeBool(bool value, const std::string& key) { _fields.set(key, PropertyList::ofBoolean(value)); }
void KeyedArchiver::encodeString(const std::string& value, const std::string& key) {
    _fields.set(key, PropertyList::ofString(value));
}

void KeyedArchiver::encodeValue(const PropertyList& value, const std::string& key) { _fields.set(key, value); }

PropertyList KeyedArchiver::encodedObject(const KeyedCoding& object) {
    KeyedArchiver fields;
    object.encodeWithCoder(fields);
    PropertyList encoded = PropertyList::newDictionary();
    encoded.set(kClassKey, PropertyList::ofString(object.className()));
    encoded.set(kFieldsKey, std::move(fields._fields));
    return encoded;
}

void KeyedArchiver::encodeObject(const KeyedCoding* object, const std::string& key) {
    if (object) _fields.set(key, encodedObject(*object));
}

void KeyedArchiver::encodeObjects(std::span<const KeyedCoding* const> objects, const std::string& key) {
    PropertyList array = PropertyList::newArray();
    for (const KeyedCoding* object : objects)
        if (object) array.append(encodedObject(*object));
    _fields.set(key, std::move(array));
}

std::vector<uint8_t> KeyedArchiver::encodedData() const {
    PropertyList archive = PropertyList::newDictionary();
    archive.set(kArchiverKey, PropertyList::ofString(kArchiverName));
    archive.set(kVersionKey, PropertyList::ofInteger(kVersion));
    archive.set(kTopKey, _fields);
    return archive.toBinary();
}

// Unarchiver.

std::optional<KeyedUnarchiver> KeyedUnarchiver::forReadingWithData(std::span<const uint8_t> data,
                                                                   const std::string& origin) {
    auto root = std::make_shared<const PropertyList>(PropertyList::fromMemory(data.data(), data.size(), origin));
    if (root->isNone()) return std::nullopt;  // fromMemory has logged
    const PropertyList& top = (*root)[kTopKey];
    if ((*root)[kArchiverKey].kind() != PropertyList::Kind::String ||
        (*root)[kArchiverKey].asString() != kArchiverName || !top.isDictionary()) {
        logLine("KeyedUnarchiver: '%s' is not a keyed archive", origin.c_str());
        return std::nullopt;
    }
    return KeyedUnarchiver(root, &top, "");
}

bool KeyedUnarchiver::containsValueForKey(const std::string& key) const { return _fields->contains(key); }

std::span<const uint8_t> KeyedUnarchiver::decodeBytesForKey(const std::string& key) const {
    const std::vector<uint8_t>& bytes = (*_fields)[key].asData();
    return {bytes.data(), bytes.size()};
}

const PropertyList* KeyedUnarchiver::number(const std::string& key) const {
    const PropertyList& value = (*_fields)[key];
    PropertyList::Kind kind = value.kind();
    return kind == PropertyList::Kind::Integer || kind == PropertyList::Kind::Real ? &value : nullptr;
}

float KeyedUnarchiver::decodeFloatForKey(const std::string& key) const {
    return static_cast<float>(decodeDoubleForKey(key));
}

double KeyedUnarchiver::decodeDoubleForKey(const std::string& key) const {
    const PropertyList* value = number(key);
    return value ? value->asReal() : 0.0;
}

int32_t KeyedUnarchiver::decodeIntForKey(const std::string& key) const {
    int64_t value = decodeInt64ForKey(key);
    bool fits = value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
    return fits ? static_cast<int32_t>(value) : 0;
}

int64_t KeyedUnarchiver::decodeInt64ForKey(const std::string& key) const {
    const PropertyList* value = number(key);
    return value ? value->asInteger() : 0;
}

bool KeyedUnarchiver::decodeBoolForKey(const std::string& key) const {
    const PropertyList& value = (*_fields)[key];
    return value.kind() == PropertyList::Kind::Boolean && value.asBool();
}

std::string KeyedUnarchiver::decodeStringForKey(const std::string& key) const {
    const PropertyList& value = (*_fields)[key];
    return value.kind() == PropertyList::Kind::String ? value.asString() : std::string();
}

std::optional<KeyedUnarchiver> KeyedUnarchiver::decoderFor(const PropertyList& object) const {
    const PropertyList& className = object[kClassKey];
    const PropertyList& fields = object[kFieldsKey];
    if (className.kind() != PropertyList::Kind::String || !fields.isDictionary()) return std::nullopt;
    return KeyedUnarchiver(_root, &fields, className.asString());
}

std::optional<KeyedUnarchiver> KeyedUnarchiver::decoderForObject(const std::string& key,
                                                                 const std::string& className) const {
    std::optional<KeyedUnarchiver> decoder = decoderFor((*_fields)[key]);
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
