#include "platform/plist/XmlListWriter.h"

// STD
#include <algorithm>
#include <charconv>
#include <string_view>
#include <variant>
#include <vector>

// Platform
#include "platform/plist/TreeAccess.h"
#include "platform/plist/Utf8Text.h"
#include "platform/plist/XmlScalarText.h"

namespace platform::plist {

namespace {

using Array = TreeAccess::Array;
using Date = TreeAccess::Date;
using Dictionary = TreeAccess::Dictionary;

constexpr std::string_view kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";

/// Whether text, as UTF-8, holds only characters XML can: no control character but tab, line
/// feed and return, and neither U+FFFE nor U+FFFF.
bool xmlCanHold(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<uint8_t>(text[i]);
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') return false;
        if (byte == 0xEF && text.substr(i + 1, 2) >= "\xBF\xBE" && text.substr(i + 1, 2) <= "\xBF\xBF") return false;
    }
    return true;
}

/// A walk of the tree that writes each value as it meets it, without recursion: a list made in
/// memory may nest deeper than any read.
class XmlWrite {
public:
    XmlWrite(std::string& out, std::string& why) : _out(out), _why(why) {}

    bool run(const PropertyList& top) {
        if (!value(top)) return false;
        while (!_open.empty()) {
            const PropertyList* container = _open.back().container;
            const std::vector<PropertyList>& values = TreeAccess::elements(*container);
            size_t& next = _open.back().next;
            while (next < values.size() && values[next].isNone()) ++next;
            if (next == values.size()) {
                _open.pop_back();
                line(container->isDictionary() ? "</dict>" : "</array>");
                continue;
            }
            const size_t entry = next++;
            if (container->isDictionary() && !element("key", container->keys()[entry])) return false;
            if (!value(values[entry])) return false;
        }
        return true;
    }

private:
    struct Open {
        const PropertyList* container;
        size_t next;  // the entry or element written next
    };

    void indent() { _out.append(_open.size(), '\t'); }
    void line(std::string_view text) {
        indent();
        _out.append(text).append("\n");
    }

    /// An element holding text, escaped; false for text XML cannot hold.
    bool element(std::string_view name, std::string_view text) {
        // Text that is no UTF-8 (a string made in memory) is written as it would read: as Latin-1.
        const std::string utf8 = isUtf8(text) ? std::string() : asUtf8(text);
        if (!utf8.empty()) text = utf8;
        if (!xmlCanHold(text)) {
            _why = "a string holds a character XML cannot hold";
            return false;
        }
        indent();
        _out.append("<").append(name).append(">");
        for (const char c : text) {
            switch (c) {
            case '&': _out += "&amp;"; break;
            case '<': _out += "&lt;"; break;
            case '>': _out += "&gt;"; break;
            // plistlib writes a return as a line feed; as a reference it reads back as it was.
            case '\r': _out += "&#13;"; break;
            default: _out += c;
            }
        }
        _out.append("</").append(name).append(">\n");
        return true;
    }

    /// A value: written whole, or a container opened on the walk; false when XML cannot hold it.
    bool value(const PropertyList& list) {
        return std::visit(
            [&](const auto& v) -> bool {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, Array> || std::is_same_v<T, Dictionary>) {
                    const char* name = std::is_same_v<T, Array> ? "array" : "dict";
                    const auto& values = v.values;
                    if (std::all_of(values.begin(), values.end(), [](const PropertyList& e) { return e.isNone(); })) {
                        line(std::string("<") + name + "/>");
                    } else {
                        line(std::string("<") + name + ">");
                        _open.push_back({&list, 0});
                    }
                } else if constexpr (std::is_same_v<T, std::string>) {
                    return element("string", v);
                } else if constexpr (std::is_same_v<T, int64_t> || std::is_same_v<T, uint64_t>) {
                    char digits[24];
                    const char* end = std::to_chars(digits, digits + sizeof digits, v).ptr;
                    return element("integer", std::string_view(digits, size_t(end - digits)));
                } else if constexpr (std::is_same_v<T, double>) {
                    std::string text;
                    appendRealText(text, v);
                    return element("real", text);
                } else if constexpr (std::is_same_v<T, bool>) {
                    line(v ? "<true/>" : "<false/>");
                } else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) {
                    line("<data>");
                    appendBase64Lines(_out, v, _open.size());
                    line("</data>");
                } else if constexpr (std::is_same_v<T, Date>) {
                    std::string text;
                    if (!appendDateText(text, v.sinceReference)) {
                        _why = "a date outside the years 1 to 9999";
                        return false;
                    }
                    return element("date", text);
                } else {
                    _why = "a none value";
                    return false;
                }
                return true;
            },
            TreeAccess::value(list));
    }

    std::string& _out;
    std::string& _why;
    std::vector<Open> _open;
};

}  // namespace

bool writeXmlList(const PropertyList& list, std::string& out, std::string& why) {
    const size_t start = out.size();
    out += kHeader;
    if (!XmlWrite(out, why).run(list)) {
        out.resize(start);
        return false;
    }
    out += "</plist>\n";
    return true;
}

}  // namespace platform::plist
