// Our XML list writer on lists of every shape: the input read as a list where it is one (XML
// or binary), else built from its bytes step by step (every kind, strings of any bytes, reals
// and dates of any bits, values of none inside containers). What is written reads back equal
// by our reader and by libplist (at the grain it hands values out); what is refused holds what
// XML cannot: a none top value, a date outside the years 1 to 9999, a character in a string or
// key that XML cannot hold.

// STD
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

// Platform
#include "platform/PropertyList.h"
#include "platform/plist/TreeAccess.h"
#include "platform/plist/Utf8Text.h"
#include "platform/plist/XmlListWriter.h"
#include "fuzz/support/FuzzSupport.h"
#include "tests/support/LibplistCanonicalForm.h"

namespace {

using platform::PropertyList;
using platform::plist::TreeAccess;

/// The input's bytes, taken from the front; zeros once they run out.
class Steps {
public:
    Steps(const uint8_t* data, size_t size) : _data(data), _left(size) {}
    bool done() const { return _left == 0; }
    uint8_t byte() {
        if (_left == 0) return 0;
        --_left;
        return *_data++;
    }
    uint64_t word() {
        uint64_t value = 0;
        for (int i = 0; i < 8; ++i) value = value << 8 | byte();
        return value;
    }
    std::string text() {
        std::string out(byte() % 24, '\0');
        for (char& c : out) c = char(byte());
        return out;
    }

private:
    const uint8_t* _data;
    size_t _left;
};

PropertyList build(Steps& steps, int depth) {
    const uint8_t step = steps.byte();
    const auto count = [&] { return depth < 6 ? steps.byte() % 6 : 0; };
    switch (step % 10) {
    case 0: {
        PropertyList array = PropertyList::newArray();
        for (int n = count(); n > 0 && !steps.done(); --n) array.append(build(steps, depth + 1));
        return array;
    }
    case 1: {
        PropertyList dictionary = PropertyList::newDictionary();
        for (int n = count(); n > 0 && !steps.done(); --n) {
            std::string key = steps.text();
            dictionary.set(key, build(steps, depth + 1));
        }
        return dictionary;
    }
    case 2:
        return PropertyList::ofString(steps.text());
    case 3:
        return PropertyList::ofInteger(int64_t(steps.word()));
    case 4:
        return TreeAccess::make<uint64_t>(steps.word() | uint64_t(1) << 63);
    case 5:
        return PropertyList::ofReal(std::bit_cast<double>(steps.word()));
    case 6:
        return PropertyList::ofBoolean(step & 0x80);
    case 7: {
        std::vector<uint8_t> bytes(steps.byte());
        for (uint8_t& b : bytes) b = steps.byte();
        return PropertyList::ofData(std::move(bytes));
    }
    case 8: {
        // Mostly seconds within the years written, a fraction and now and then any bits.
        const uint64_t bits = steps.word();
        const double seconds = step & 0x80 ? std::bit_cast<double>(bits) : double(int64_t(bits) % 300'000'000'000) / 4;
        return TreeAccess::make<TreeAccess::Date>(TreeAccess::Date{seconds});
    }
    default:
        return PropertyList();
    }
}

/// Whether text, read as it would be (Latin-1 where it is no UTF-8), holds a character XML cannot.
bool unwritable(const std::string& text) {
    const std::string utf8 = platform::plist::asUtf8(text);
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = uint8_t(utf8[i]);
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') return true;
        if (utf8.compare(i, 3, "\xEF\xBF\xBE") == 0 || utf8.compare(i, 3, "\xEF\xBF\xBF") == 0) return true;
    }
    return false;
}

/// Whether a value (not none) holds what XML cannot.
bool holdsUnwritable(const PropertyList& list) {
    return std::visit(
        [](const auto& v) -> bool {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, TreeAccess::Dictionary>) {
                for (size_t i = 0; i < v.keys.size(); ++i)
                    if (!v.values[i].isNone() && (unwritable(v.keys[i]) || holdsUnwritable(v.values[i]))) return true;
                return false;
            } else if constexpr (std::is_same_v<T, TreeAccess::Array>) {
                for (const PropertyList& element : v.values)
                    if (!element.isNone() && holdsUnwritable(element)) return true;
                return false;
            } else if constexpr (std::is_same_v<T, std::string>) {
                return unwritable(v);
            } else if constexpr (std::is_same_v<T, TreeAccess::Date>) {
                // 0001-01-01T00:00:00 and 10000-01-01T00:00:00 in seconds since 2001.
                return !(v.sinceReference >= -63113904000.0 && v.sinceReference < 252423993600.0);
            } else {
                return false;
            }
        },
        TreeAccess::value(list));
}

/// Dates to the second before them, as XML writes them.
void dropFractionsOfDates(PropertyList& list) {
    std::visit(
        [](auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, TreeAccess::Dictionary> || std::is_same_v<T, TreeAccess::Array>) {
                for (PropertyList& value : v.values) dropFractionsOfDates(value);
            } else if constexpr (std::is_same_v<T, TreeAccess::Date>) {
                v.sinceReference = std::floor(v.sinceReference);
            }
        },
        TreeAccess::value(list));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzSetUp();
    std::string refusal;
    PropertyList list = size > 0 ? PropertyList::fromMemory(data, size, "fuzz", refusal) : PropertyList();
    if (list.isNone()) {
        Steps steps(data, size);
        list = build(steps, 0);
    }
    std::string xml, why;
    if (!platform::plist::writeXmlList(list, xml, why)) {
        if (!list.isNone() && !holdsUnwritable(list)) __builtin_trap();
        return 0;
    }
    if (list.isNone() || holdsUnwritable(list)) __builtin_trap();
    // What the list holds once written in either form: none left out, text as UTF-8; and once
    // written as XML, its dates to the second.
    const std::vector<uint8_t> binary = list.toBinary();
    PropertyList expected = PropertyList::fromMemory(binary.data(), binary.size(), "fuzz binary", refusal);
    dropFractionsOfDates(expected);
    // Built from bytes, a list may hold more than a read allows, as XML the more for expat's copy
    // of the text.
    if (expected.isNone()) return 0;
    const PropertyList again = PropertyList::fromMemory(xml.data(), xml.size(), "fuzz written", refusal);
    if (again.isNone()) {
        if (refusal != "more than 16 MB once read" && refusal != "more than 65536 values") __builtin_trap();
        return 0;
    }
    if (!(again == expected)) __builtin_trap();
    // libplist grows text by realloc, which ASan always copies: it reads only what it reads in time.
    if (xml.size() > 64 * 1024) return 0;
    const plisttest::LibplistTree libplist = plisttest::libplistRead(xml.data(), xml.size());
    if (!libplist) __builtin_trap();
    if (plisttest::libplistForm(libplist.get(), plisttest::LibplistReader::Xml) !=
        plisttest::canonicalForm(expected, plisttest::Grain::Libplist))
        __builtin_trap();
    return 0;
}
