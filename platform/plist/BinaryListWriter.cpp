#include "platform/plist/BinaryListWriter.h"

// STD
#include <algorithm>
#include <bit>
#include <string_view>
#include <variant>

// Platform
#include "platform/Log.h"
#include "platform/plist/TreeAccess.h"
#include "platform/plist/Utf8Text.h"

namespace platform::plist {

namespace {

using Array = TreeAccess::Array;
using Date = TreeAccess::Date;
using Dictionary = TreeAccess::Dictionary;

/// The order of two texts by what they read as (asUtf8), code point by code point, without
/// making the readings.
int compareReadings(std::string_view a, std::string_view b) {
    while (!a.empty() && !b.empty()) {
        const uint32_t x = takeCodePoint(a), y = takeCodePoint(b);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.empty() == b.empty() ? 0 : a.empty() ? -1 : 1;
}

/// The fewest of 1, 2, 4 or 8 bytes that hold value.
size_t widthOf(uint64_t value) {
    return value <= 0xFF ? 1 : value <= 0xFFFF ? 2 : value <= 0xFFFFFFFF ? 4 : 8;
}

void appendBigEndian(std::vector<uint8_t>& out, uint64_t value, size_t size) {
    for (size_t i = size; i-- > 0;) out.push_back(uint8_t(value >> (8 * i)));
}

/// A marker of kind with count in its low half, or 0xF and the count as an integer object after it.
size_t markerSize(uint64_t count) { return count < 15 ? 1 : 2 + widthOf(count); }
void appendMarker(std::vector<uint8_t>& out, uint8_t kind, uint64_t count) {
    if (count < 15) {
        out.push_back(uint8_t(kind << 4 | count));
        return;
    }
    const size_t width = widthOf(count);
    out.push_back(uint8_t(kind << 4 | 0xF));
    out.push_back(uint8_t(0x10 | std::countr_zero(width)));
    appendBigEndian(out, count, width);
}

/// The UTF-16 units of text: one a code point, two past U+FFFF.
size_t utf16Units(std::string_view text) {
    size_t units = 0;
    while (!text.empty()) units += takeCodePoint(text) > 0xFFFF ? 2 : 1;
    return units;
}

/// The order and equality under which values share an object: kind, then what they hold.
int compareValues(const TreeAccess::Value& a, const TreeAccess::Value& b) {
    if (a.index() != b.index()) return a.index() < b.index() ? -1 : 1;
    return std::visit(
        [&](const auto& x) -> int {
            using T = std::decay_t<decltype(x)>;
            const T& y = std::get<T>(b);
            if constexpr (std::is_same_v<T, std::string>) {
                return x.compare(y);
            } else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) {
                const auto order = std::lexicographical_compare_three_way(x.begin(), x.end(), y.begin(), y.end());
                return order < 0 ? -1 : order > 0 ? 1 : 0;
            } else if constexpr (std::is_same_v<T, double>) {
                // By their bits: -0.0 and 0.0, and NaNs, each keep their own.
                const auto xb = std::bit_cast<uint64_t>(x), yb = std::bit_cast<uint64_t>(y);
                return xb == yb ? 0 : xb < yb ? -1 : 1;
            } else if constexpr (std::is_same_v<T, Date>) {
                const auto xb = std::bit_cast<uint64_t>(x.sinceReference), yb = std::bit_cast<uint64_t>(y.sinceReference);
                return xb == yb ? 0 : xb < yb ? -1 : 1;
            } else if constexpr (std::is_same_v<T, int64_t> || std::is_same_v<T, uint64_t> || std::is_same_v<T, bool>) {
                return x == y ? 0 : x < y ? -1 : 1;
            } else {
                return 0;  // containers never share an object; none is never written
            }
        },
        a);
}

const TreeAccess::Value kNoValue;

}  // namespace

/// A value or a key met by the walk, and the object it is written as. Kept small: a write
/// holds one for each value of the list (HeldBytes.h counts them).
struct BinaryListWriter::Item {
    const void* what;  // a TreeAccess::Value, or a key's std::string
    uint32_t object = 0;
    uint32_t children = 0;  // where a container's children's items start in the items' child list
    uint32_t count = 0;     // elements, or entries of a dictionary
    bool isKey = false;
    bool shared = false;  // written as an earlier item's object

    const TreeAccess::Value* value() const { return isKey ? nullptr : static_cast<const TreeAccess::Value*>(what); }
    const std::string* key() const { return isKey ? static_cast<const std::string*>(what) : nullptr; }
    const TreeAccess::Value& stored() const { return isKey ? kNoValue : *value(); }
    bool isContainer() const {
        return !isKey && (std::holds_alternative<Array>(*value()) || std::holds_alternative<Dictionary>(*value()));
    }
    bool isText() const { return isKey || std::holds_alternative<std::string>(*value()); }
    std::string_view text() const {
        if (isKey) return *key();
        const auto* string = std::get_if<std::string>(value());
        return string ? std::string_view(*string) : std::string_view();
    }
};

/// A value or key the walk meets later, and its slot in the child list of its container.
struct BinaryListWriter::Pending {
    const void* what;  // as Item::what
    uint32_t slot;     // UINT32_MAX for the top
    bool isKey;
};

BinaryListWriter::BinaryListWriter() = default;
BinaryListWriter::~BinaryListWriter() = default;

bool BinaryListWriter::write(const PropertyList& list, std::vector<uint8_t>& out) {
    out.clear();
    if (list.isNone()) {
        logLine("PropertyList: cannot write a none value");
        return false;
    }
    if (const std::string* key = walk(list)) {
        logLine("PropertyList: cannot write two keys of one dictionary that would both read as '%s'",
                printable(asUtf8(*key)).c_str());
        letGoOfLargeScratch();
        return false;
    }
    shareEqualValues();
    uint32_t objects = 0;
    for (Item& item : _items) item.object = item.shared ? _items[item.object].object : objects++;
    writeObjects(objects, out);
    letGoOfLargeScratch();
    return true;
}

void BinaryListWriter::letGoOfLargeScratch() {
    if (_items.capacity() <= kKeptValues) return;
    // Assigned new vectors: assigning {} would keep their storage.
    _items = std::vector<Item>();
    _childItems = std::vector<uint32_t>();
    _pending = std::vector<Pending>();
    _byValue = std::vector<uint32_t>();
    _offsets = std::vector<uint64_t>();
    _keysByReading = std::vector<const std::string*>();
}

// Depth first, each container's children in order (a dictionary's keys, then its values), none
// left out; a child's item number goes to its slot in _childItems once it is met.
const std::string* BinaryListWriter::walk(const PropertyList& list) {
    _items.clear();
    _childItems.clear();
    _pending.clear();
    _pending.push_back({&TreeAccess::value(list), UINT32_MAX, false});
    while (!_pending.empty()) {
        const Pending next = _pending.back();
        _pending.pop_back();
        if (next.slot != UINT32_MAX) _childItems[next.slot] = uint32_t(_items.size());
        _items.push_back({next.what, 0, 0, 0, next.isKey});
        if (next.isKey) continue;
        const auto* value = static_cast<const TreeAccess::Value*>(next.what);
        const auto* array = std::get_if<Array>(value);
        const auto* dictionary = std::get_if<Dictionary>(value);
        if (!array && !dictionary) continue;
        const std::vector<PropertyList>& values = array ? array->values : dictionary->values;
        const auto start = uint32_t(_childItems.size());
        const auto count = uint32_t(std::count_if(values.begin(), values.end(), [](const PropertyList& v) { return !v.isNone(); }));
        _items.back().children = start;
        _items.back().count = count;
        _childItems.resize(start + (dictionary ? 2 * count : count));
        bool latin1Key = false;  // a key written as its Latin-1 reading
        for (size_t i = values.size(), entry = count; i-- > 0;) {
            if (values[i].isNone()) continue;
            --entry;
            _pending.push_back({&TreeAccess::value(values[i]), uint32_t(start + (dictionary ? count : 0) + entry), false});
            if (!dictionary) continue;
            _pending.push_back({&dictionary->keys[i], uint32_t(start + entry), true});
            latin1Key = latin1Key || (!isAscii(dictionary->keys[i]) && !isUtf8(dictionary->keys[i]));
        }
        if (latin1Key)
            if (const std::string* key = keyReadTwice(*dictionary)) return key;
    }
    return nullptr;
}

// Only a key that is not ASCII can read as another (an ASCII key reads as itself, and no other
// key reads as ASCII); two of them only when one is not UTF-8, as a tree holds each key once.
const std::string* BinaryListWriter::keyReadTwice(const Dictionary& dictionary) {
    _keysByReading.clear();
    for (size_t i = 0; i < dictionary.keys.size(); ++i)
        if (!dictionary.values[i].isNone() && !isAscii(dictionary.keys[i])) _keysByReading.push_back(&dictionary.keys[i]);
    std::sort(_keysByReading.begin(), _keysByReading.end(),
              [](const std::string* a, const std::string* b) { return compareReadings(*a, *b) < 0; });
    const auto twice = std::adjacent_find(_keysByReading.begin(), _keysByReading.end(),
                                          [](const std::string* a, const std::string* b) { return compareReadings(*a, *b) == 0; });
    return twice == _keysByReading.end() ? nullptr : *twice;
}

// Values that are no containers share one object with the first equal one the walk met:
// strings and keys of one text alike.
void BinaryListWriter::shareEqualValues() {
    const auto compare = [](const Item& x, const Item& y) {
        if (x.isText() || y.isText()) return x.isText() != y.isText() ? (x.isText() ? -1 : 1) : x.text().compare(y.text());
        return compareValues(x.stored(), y.stored());
    };
    _byValue.clear();
    for (uint32_t i = 0; i < _items.size(); ++i)
        if (!_items[i].isContainer()) _byValue.push_back(i);
    std::sort(_byValue.begin(), _byValue.end(), [&](uint32_t a, uint32_t b) {
        const int compared = compare(_items[a], _items[b]);
        return compared != 0 ? compared < 0 : a < b;
    });
    for (size_t i = 1; i < _byValue.size(); ++i) {
        if (compare(_items[_byValue[i - 1]], _items[_byValue[i]]) != 0) continue;
        _items[_byValue[i]].shared = true;
        _items[_byValue[i]].object = _byValue[i - 1];  // the item it shares with, numbered before it
    }
}

size_t BinaryListWriter::objectSize(const Item& item, size_t referenceSize) const {
    if (item.isKey) return textObjectSize(*item.key());
    return std::visit(
        [&](const auto& v) -> size_t {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Array>) return markerSize(item.count) + item.count * referenceSize;
            else if constexpr (std::is_same_v<T, Dictionary>) return markerSize(item.count) + 2 * item.count * referenceSize;
            else if constexpr (std::is_same_v<T, std::string>) return textObjectSize(v);
            else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) return markerSize(v.size()) + v.size();
            else if constexpr (std::is_same_v<T, int64_t>) return 1 + (v < 0 ? 8 : widthOf(uint64_t(v)));
            else if constexpr (std::is_same_v<T, uint64_t>) return 17;
            else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, Date>) return 9;
            else return 1;  // a boolean
        },
        *item.value());
}

size_t BinaryListWriter::textObjectSize(std::string_view text) {
    if (isAscii(text)) return markerSize(text.size()) + text.size();
    const size_t units = utf16Units(text);
    return markerSize(units) + 2 * units;
}

void BinaryListWriter::appendText(std::vector<uint8_t>& out, std::string_view text) {
    if (isAscii(text)) {
        appendMarker(out, 0x5, text.size());
        out.insert(out.end(), text.begin(), text.end());
        return;
    }
    appendMarker(out, 0x6, utf16Units(text));
    while (!text.empty()) {
        const uint32_t code = takeCodePoint(text);
        if (code <= 0xFFFF) {
            appendBigEndian(out, code, 2);
            continue;
        }
        appendBigEndian(out, 0xD800 + ((code - 0x10000) >> 10), 2);
        appendBigEndian(out, 0xDC00 + ((code - 0x10000) & 0x3FF), 2);
    }
}

void BinaryListWriter::appendObject(std::vector<uint8_t>& out, const Item& item, size_t referenceSize) const {
    if (item.isKey) return appendText(out, *item.key());
    const auto appendReferences = [&](uint32_t first, uint32_t count) {
        for (uint32_t i = first; i < first + count; ++i) appendBigEndian(out, _items[_childItems[i]].object, referenceSize);
    };
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Array>) {
                appendMarker(out, 0xA, item.count);
                appendReferences(item.children, item.count);
            } else if constexpr (std::is_same_v<T, Dictionary>) {
                appendMarker(out, 0xD, item.count);
                appendReferences(item.children, 2 * item.count);
            } else if constexpr (std::is_same_v<T, std::string>) {
                appendText(out, v);
            } else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) {
                appendMarker(out, 0x4, v.size());
                out.insert(out.end(), v.begin(), v.end());
            } else if constexpr (std::is_same_v<T, int64_t>) {
                // Negative integers take eight bytes, two's complement; the rest the fewest that hold them.
                const size_t width = v < 0 ? 8 : widthOf(uint64_t(v));
                out.push_back(uint8_t(0x10 | std::countr_zero(width)));
                appendBigEndian(out, uint64_t(v), width);
            } else if constexpr (std::is_same_v<T, uint64_t>) {
                // 2^63 and above: sixteen bytes, the high eight zero, so no reader takes it as negative.
                out.push_back(0x14);
                appendBigEndian(out, 0, 8);
                appendBigEndian(out, v, 8);
            } else if constexpr (std::is_same_v<T, double>) {
                out.push_back(0x23);
                appendBigEndian(out, std::bit_cast<uint64_t>(v), 8);
            } else if constexpr (std::is_same_v<T, Date>) {
                out.push_back(0x33);
                appendBigEndian(out, std::bit_cast<uint64_t>(v.sinceReference), 8);
            } else if constexpr (std::is_same_v<T, bool>) {
                out.push_back(v ? 0x09 : 0x08);
            }
        },
        *item.value());
}

void BinaryListWriter::writeObjects(uint32_t objects, std::vector<uint8_t>& out) {
    const size_t referenceSize = widthOf(objects);
    _offsets.clear();
    uint64_t end = 8;  // after "bplist00"
    for (const Item& item : _items) {
        if (item.shared) continue;
        _offsets.push_back(end);
        end += objectSize(item, referenceSize);
    }
    const size_t offsetSize = widthOf(end);
    out.reserve(end + objects * offsetSize + 32);
    out.assign({'b', 'p', 'l', 'i', 's', 't', '0', '0'});
    for (const Item& item : _items)
        if (!item.shared) appendObject(out, item, referenceSize);
    for (const uint64_t offset : _offsets) appendBigEndian(out, offset, offsetSize);
    // The trailer: six unused bytes, the two widths, the objects, the top one and the table's place.
    out.insert(out.end(), 6, 0);
    out.push_back(uint8_t(offsetSize));
    out.push_back(uint8_t(referenceSize));
    appendBigEndian(out, objects, 8);
    appendBigEndian(out, 0, 8);
    appendBigEndian(out, end, 8);
}

}  // namespace platform::plist
