#include "platform/plist/BinaryListReader.h"

// STD
#include <bit>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Platform
#include "platform/plist/HeldBytes.h"
#include "platform/plist/TreeAccess.h"
#include "platform/plist/Utf8Text.h"

namespace platform::plist {

namespace {

// Dates count seconds from 2001-01-01, as the list holds them.
using Date = TreeAccess::Date;

uint64_t readBigEndian(const uint8_t* bytes, size_t size) {
    uint64_t value = 0;
    for (size_t i = 0; i < size; ++i) value = value << 8 | bytes[i];
    return value;
}

// A binary list's layout, read in the forms its writers use and nothing else.
struct Layout {
    static constexpr size_t kHeader = 8, kTrailer = 32;

    const uint8_t* bytes;
    size_t offsetSize;     // bytes an entry of the offset table takes
    size_t referenceSize;  // bytes a reference from a container to an object takes
    uint64_t objects;
    uint64_t top;
    uint64_t table;  // where the offset table starts; objects lie between the header and it

    /// The layout of a binary list; nullopt when its trailer is of no form read.
    static std::optional<Layout> of(const uint8_t* bytes, size_t length) {
        if (length < kHeader + kTrailer) return std::nullopt;
        const uint8_t* trailer = bytes + length - kTrailer;
        const Layout layout{bytes, trailer[6], trailer[7], readBigEndian(trailer + 8, 8), readBigEndian(trailer + 16, 8),
                            readBigEndian(trailer + 24, 8)};
        const uint64_t tableEnd = length - kTrailer;
        const auto readable = [](size_t size) { return size >= 1 && size <= 8; };
        if (!readable(layout.offsetSize) || !readable(layout.referenceSize) || layout.top >= layout.objects ||
            layout.table < kHeader || layout.table >= tableEnd ||
            layout.objects > (tableEnd - layout.table) / layout.offsetSize)
            return std::nullopt;
        return layout;
    }

    /// Where object i starts; nullopt when it does not start between the header and the table.
    std::optional<uint64_t> offsetOf(uint64_t i) const {
        const uint64_t at = readBigEndian(bytes + table + i * offsetSize, offsetSize);
        return at >= kHeader && at < table ? std::optional<uint64_t>(at) : std::nullopt;
    }

    /// The count that follows the marker at `at` (elements, entries, characters or bytes) and
    /// where what it counts starts: the marker's low half, or, when that is 0xF, an integer
    /// object of 1 to 8 bytes after it.
    bool countAt(uint64_t at, uint64_t& count, uint64_t& start) const {
        count = bytes[at] & 0x0F;
        start = at + 1;
        if (count != 0x0F) return true;
        if (start >= table || bytes[start] >> 4 != 0x1 || (bytes[start] & 0x0F) > 3) return false;
        const uint64_t size = uint64_t(1) << (bytes[start] & 0x0F);
        if (size > table - start - 1) return false;
        count = readBigEndian(bytes + start + 1, size_t(size));
        start += 1 + size;
        return true;
    }

    /// Whether size bytes from start lie before the table.
    bool fits(uint64_t start, uint64_t size) const { return start <= table && size <= table - start; }
};

/// The big-endian UTF-16 unit i of a string's units.
uint32_t unitAt(const uint8_t* bytes, uint64_t i) { return uint32_t(bytes[2 * i] << 8 | bytes[2 * i + 1]); }

/// The size of a UTF-16 string's units as UTF-8: one byte a unit below U+0080, two below
/// U+0800, three above, and two each half of a pair.
size_t utf16Size(const uint8_t* bytes, uint64_t count) {
    size_t size = 0;
    for (uint64_t i = 0; i < count; ++i) {
        const uint32_t unit = unitAt(bytes, i);
        size += 1 + (unit >= 0x80) + (unit >= 0x800) - (unit >= 0xD800 && unit <= 0xDFFF);
    }
    return size;
}

/// A UTF-16 string's units as UTF-8, of size bytes (utf16Size), in a block of just that size;
/// nullopt for a surrogate that is not half of a pair.
std::optional<std::string> utf16Text(const uint8_t* bytes, uint64_t count, size_t size) {
    // Each unit counted a byte or more, so what is written before a lone surrogate ends it fits.
    std::string text(size, '\0');
    char* out = text.data();
    for (uint64_t i = 0; i < count; ++i) {
        uint32_t code = unitAt(bytes, i);
        if (code >= 0xD800 && code <= 0xDFFF) {
            if (code >= 0xDC00 || i + 1 == count) return std::nullopt;
            const uint32_t trail = unitAt(bytes, ++i);
            if (trail < 0xDC00 || trail > 0xDFFF) return std::nullopt;
            code = 0x10000 + ((code - 0xD800) << 10) + (trail - 0xDC00);
        }
        out = putUtf8(out, code);
    }
    return text;
}

/// A container met on the walk, and how far the walk has read it.
struct Step {
    uint64_t object;
    uint64_t referencesStart;
    uint64_t count;     // elements, or entries of a dictionary
    bool dictionary;
    uint64_t next = 0;  // the element or entry read next
};

class Walk {
public:
    Walk(const Layout& layout, ListBuilder& builder) : _layout(layout), _builder(builder), _onPath(layout.objects) {}

    Fault run() {
        if (const Fault fault = reach(_layout.top); fault != Fault::None) return fault;
        while (!_path.empty()) {
            Step& step = _path.back();
            if (step.next == step.count) {
                _onPath[step.object] = false;
                _path.pop_back();
                if (const Fault fault = _builder.close(); fault != Fault::None) return fault;
                continue;
            }
            const uint64_t entry = step.next++;
            if (step.dictionary) {
                const std::optional<uint64_t> key = referenceAt(step, entry);
                if (!key) return Fault::MalformedBinary;
                if (const Fault fault = addKey(*key); fault != Fault::None) return fault;
            }
            const std::optional<uint64_t> value = referenceAt(step, step.dictionary ? step.count + entry : entry);
            if (!value) return Fault::MalformedBinary;
            if (const Fault fault = reach(*value); fault != Fault::None) return fault;
        }
        return Fault::None;
    }

private:
    /// Reference i of step's container: an object's index; nullopt past the table's objects.
    std::optional<uint64_t> referenceAt(const Step& step, uint64_t i) const {
        const size_t size = _layout.referenceSize;
        const uint64_t object = readBigEndian(_layout.bytes + step.referencesStart + i * size, size);
        return object < _layout.objects ? std::optional<uint64_t>(object) : std::nullopt;
    }

    /// A dictionary's key: a string object.
    Fault addKey(uint64_t object) {
        if (_onPath[object]) return Fault::Cycle;
        const std::optional<uint64_t> at = _layout.offsetOf(object);
        if (!at) return Fault::MalformedBinary;
        const uint8_t kind = _layout.bytes[*at] >> 4;
        if (kind != 0x5 && kind != 0x6) return Fault::MalformedBinary;
        std::string text;
        if (const Fault fault = readText(*at, text); fault != Fault::None) return fault;
        return _builder.addKey(std::move(text));
    }

    /// The text of the ASCII or UTF-16 string object at `at`, held beside the tree as it is made.
    Fault readText(uint64_t at, std::string& text) {
        uint64_t count = 0, start = 0;
        const bool utf16 = _layout.bytes[at] >> 4 == 0x6;
        if (!_layout.countAt(at, count, start) || count > (_layout.table - start) / (utf16 ? 2 : 1))
            return Fault::MalformedBinary;
        const uint8_t* const units = _layout.bytes + start;
        // Bytes that are not UTF-8 read as Latin-1 (Utf8Text.h).
        const std::string_view bytes(reinterpret_cast<const char*>(units), utf16 ? 0 : count);
        // Made at its size, measured first, in the block the tree then keeps: grown as it is
        // made, it would hold up to twice that.
        const size_t size = utf16 ? utf16Size(units, count) : asUtf8Size(bytes);
        if (const Fault fault = _builder.holdBeside(textBytes(size)); fault != Fault::None) return fault;
        if (!utf16) {
            text = asUtf8(bytes, size);
            return Fault::None;
        }
        std::optional<std::string> utf8 = utf16Text(units, count, size);
        if (!utf8) return Fault::MalformedBinary;
        text = std::move(*utf8);
        return Fault::None;
    }

    /// Hands the object to the builder: a value whole, a container opened and put on the path.
    Fault reach(uint64_t object) {
        if (_onPath[object]) return Fault::Cycle;
        const std::optional<uint64_t> found = _layout.offsetOf(object);
        if (!found) return Fault::MalformedBinary;
        const uint64_t at = *found;
        const uint8_t marker = _layout.bytes[at], kind = marker >> 4, low = marker & 0x0F;
        const uint8_t* const after = _layout.bytes + at + 1;
        // A value of a known form whose size bytes follow its marker.
        const auto fixed = [&](bool known, uint64_t size) { return known && _layout.fits(at + 1, size); };
        switch (kind) {
        case 0x0:  // false, true
            if (low != 0x8 && low != 0x9) return Fault::MalformedBinary;
            return _builder.addValue(PropertyList::ofBoolean(low == 0x9));
        case 0x1: {  // an integer of 1, 2, 4, 8 or 16 bytes
            if (!fixed(low <= 4, uint64_t(1) << low)) return Fault::MalformedBinary;
            return addInteger(after, size_t(1) << low);
        }
        case 0x2: {  // a real of 4 or 8 bytes
            if (!fixed(low == 2 || low == 3, uint64_t(1) << low)) return Fault::MalformedBinary;
            const uint64_t bits = readBigEndian(after, size_t(1) << low);
            const double value = low == 2 ? double(std::bit_cast<float>(uint32_t(bits))) : std::bit_cast<double>(bits);
            return _builder.addValue(PropertyList::ofReal(value));
        }
        case 0x3:  // a date
            if (!fixed(low == 3, 8)) return Fault::MalformedBinary;
            return _builder.addValue(TreeAccess::make<Date>(Date{std::bit_cast<double>(readBigEndian(after, 8))}));
        case 0x8:  // a UID of 1 to 16 bytes, read as the integer it numbers
            if (!fixed(true, uint64_t(low) + 1)) return Fault::MalformedBinary;
            return addUid(after, size_t(low) + 1);
        case 0x4: {  // data
            uint64_t count = 0, start = 0;
            if (!_layout.countAt(at, count, start) || !_layout.fits(start, count)) return Fault::MalformedBinary;
            return _builder.addData({_layout.bytes + start, size_t(count)});
        }
        case 0x5:  // an ASCII or a UTF-16 string
        case 0x6: {
            std::string text;
            if (const Fault fault = readText(at, text); fault != Fault::None) return fault;
            return _builder.addValue(PropertyList::ofString(std::move(text)));
        }
        case 0xA:  // an array, a set (read as an array), a dictionary
        case 0xC:
        case 0xD: {
            uint64_t count = 0, start = 0;
            if (!_layout.countAt(at, count, start)) return Fault::MalformedBinary;
            const uint64_t room = (_layout.table - start) / _layout.referenceSize;
            const bool dictionary = kind == 0xD;
            if (count > (dictionary ? room / 2 : room)) return Fault::MalformedBinary;
            const Fault fault = dictionary ? _builder.openDictionary(size_t(count)) : _builder.openArray(size_t(count));
            if (fault != Fault::None) return fault;
            _onPath[object] = true;
            _path.push_back({object, start, count, dictionary});
            return Fault::None;
        }
        default:
            return Fault::MalformedBinary;
        }
    }

    /// An integer of size bytes: 1, 2 and 4 unsigned, 8 signed, 16 the low 8 unsigned when the
    /// high 8 are zero (as writers put 2^63 and above) or signed when they only extend its sign.
    Fault addInteger(const uint8_t* bytes, size_t size) {
        if (size == 16) {
            const uint64_t high = readBigEndian(bytes, 8), low = readBigEndian(bytes + 8, 8);
            const bool negative = high == ~uint64_t(0) && low >> 63;
            if (high != 0 && !negative) return Fault::MalformedBinary;
            return _builder.addValue(high == 0 ? unsignedInteger(low) : PropertyList::ofInteger(int64_t(low)));
        }
        // Eight bytes are read as two's complement; fewer hold no sign.
        return _builder.addValue(PropertyList::ofInteger(int64_t(readBigEndian(bytes, size))));
    }

    /// A UID of size bytes: a number with no sign, whatever its size, refused past 64 bits.
    Fault addUid(const uint8_t* bytes, size_t size) {
        const size_t high = size > 8 ? size - 8 : 0;
        if (readBigEndian(bytes, high) != 0) return Fault::MalformedBinary;
        return _builder.addValue(unsignedInteger(readBigEndian(bytes + high, size - high)));
    }

    /// value as an integer: 2^63 and above stay positive.
    static PropertyList unsignedInteger(uint64_t value) {
        return value >> 63 ? TreeAccess::make<uint64_t>(value) : PropertyList::ofInteger(int64_t(value));
    }

    const Layout& _layout;
    ListBuilder& _builder;
    std::vector<bool> _onPath;  // objects whose containers the walk is inside
    std::vector<Step> _path;
};

}  // namespace

bool isBinaryList(const void* bytes, size_t length) { return length >= 8 && std::memcmp(bytes, "bplist00", 8) == 0; }

Fault readBinaryList(const uint8_t* bytes, size_t length, ListBuilder& builder) {
    const std::optional<Layout> layout = Layout::of(bytes, length);
    if (!layout) return Fault::MalformedBinary;
    // Each object a writer makes is at least one value once read, as something refers to it: a
    // list of more is refused before the walk, whose record of each on the path stays small so.
    if (const Fault fault = builder.roomFor(layout->objects); fault != Fault::None) return fault;
    return Walk(*layout, builder).run();
}

}  // namespace platform::plist
