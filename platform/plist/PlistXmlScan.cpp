#include "platform/plist/PlistXmlScan.h"

// STD
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

namespace platform::plist {

namespace {

// An entity of a string's or a key's text, between '&' and ';', as libplist's unescaping
// reads it: a name that starts as one of the five XML names (it compares their letters
// alone), or a character number of at most seven characters after '#' that strtoull reads
// whole, from 1 to U+10FFFF.
bool isEntity(std::string_view name) {
    for (const std::string_view known : {"amp", "apos", "quot", "lt", "gt"})
        if (name.starts_with(known)) return true;
    if (!name.starts_with('#') || name.size() > 8) return false;
    const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
    if (name.size() < (hex ? 3u : 2u)) return false;
    std::array<char, 9> digits{};
    const std::string_view number = name.substr(hex ? 2 : 1);
    std::copy(number.begin(), number.end(), digits.begin());
    char* end = nullptr;
    const unsigned long long value = std::strtoull(digits.data(), &end, hex ? 16 : 10);
    return value != 0 && value <= 0x10FFFF && end == digits.data() + number.size();
}

// Whether libplist unescapes a part of a string's text without failing: every '&' but one
// in the part's last byte (which its loop never reaches) starts an entity ended by a ';'
// inside the part.
bool entitiesRead(std::string_view part) {
    for (size_t i = part.find('&'); i != std::string_view::npos && i + 1 < part.size(); i = part.find('&', i + 1)) {
        const size_t end = part.find(';', i);
        if (end == std::string_view::npos || end == i + 1 || !isEntity(part.substr(i + 1, end - i - 1))) return false;
        i = end;
    }
    return true;
}

// UTF-16 and UTF-32 text start with a byte-order mark or, without one, put a NUL beside the
// first character.
bool isWideText(std::string_view text) {
    return text.starts_with("\xFE\xFF") || text.starts_with("\xFF\xFE") ||
           (text.size() >= 2 && (text[0] == '\0' || text[1] == '\0'));
}

// The characters a search stops at, by byte: looked up once a character, as each element's
// name and tag are searched this way.
using Stops = std::array<bool, 256>;
constexpr Stops stopsAt(std::string_view characters) {
    Stops stops{};
    for (const char c : characters) stops[static_cast<unsigned char>(c)] = true;
    return stops;
}
constexpr Stops kNameEnd = stopsAt(" \r\n\t<>"), kTagEnd = stopsAt("<>"), kDoctypeWordEnd = stopsAt(" \t\r\n[>");

// One pass of libplist's node_from_xml (src/xplist.c) with its helpers, position for
// position: findString, findNext and findChar are its find_str, find_next and find_char, and
// text() its get_text_parts; where libplist's parse fails, a step answers false. The only state kept is what the parse's
// course depends on: the open elements (libplist's node_path; one wrapper at its bottom, at
// most kMaxDepth containers above it), whether the top value is an empty container (which
// libplist keeps adding to without opening it), a pending dictionary key.
class XmlScan {
public:
    explicit XmlScan(std::string_view text) : _text(text) {}

    XmlCount run() {
        while (_pos < _text.size()) {
            skipWhitespace();
            if (_pos == _text.size()) break;
            if (_text[_pos] != '<' || ++_pos == _text.size()) return refuse(Fault::NotAList);
            if (_text[_pos] == '?' || _text[_pos] == '!') {
                if (!(_text[_pos] == '?' ? instruction() : declaration())) return refuse(Fault::NotAList);
                continue;
            }
            switch (element()) {
            case Step::Next:
                continue;
            case Step::Done:
                return _count;
            case Step::Fails:
                return refuse(Fault::NotAList);
            case Step::TooDeep:
                return refuse(Fault::TooDeep);
            case Step::TooManyValues:
                return refuse(Fault::TooManyValues);
            case Step::NotFollowed:
                return refuse(Fault::MalformedXml);
            }
        }
        // An element left open fails the parse; text of no element gives no list.
        return refuse(_wrapperOpen || _open > 0 || !_hasTop ? Fault::NotAList : Fault::None);
    }

private:
    enum class Step { Next, Done, Fails, TooDeep, TooManyValues, NotFollowed };
    enum class Kind { Array, Dictionary };

    std::string_view _text;
    size_t _pos = 0;
    XmlCount _count;
    bool _wrapperSeen = false;
    bool _wrapperOpen = false;
    bool _hasContent = false;  // libplist's has_content: an element since the wrapper opened
    bool _hasTop = false;
    bool _emptyTop = false;       // the top value is a container written empty
    Kind _emptyTopKind = Kind::Array;
    bool _keyPending = false;
    std::array<Kind, kMaxDepth> _kinds{};  // of the open containers, outermost first
    size_t _open = 0;

    XmlCount refuse(Fault fault) {
        _count.fault = fault;
        return _count;
    }

    char at() const { return _text[_pos]; }
    bool startsHere(std::string_view marker) const { return _text.substr(_pos).starts_with(marker); }

    void skipWhitespace() {
        while (_pos < _text.size() && (at() == ' ' || at() == '\t' || at() == '\r' || at() == '\n')) ++_pos;
    }

    void findChar(char c) { _pos = std::min(_text.find(c, _pos), _text.size()); }

    // Past a quoted run, at its closing quote; at the end when it has none.
    void skipQuoted() {
        ++_pos;
        findChar('"');
    }

    // Stops at the first of stops, or at the end. Quoted runs are passed whole when asked.
    void findNext(const Stops& stops, bool skipQuotes) {
        for (; _pos < _text.size(); ++_pos) {
            if (skipQuotes && at() == '"') {
                skipQuoted();
                if (_pos == _text.size()) return;
            }
            if (stops[static_cast<unsigned char>(at())]) return;
        }
    }

    // Stops at the first marker that starts before the marker's length from the end, or
    // there (libplist's loop bound: the caller then reads the marker where it stopped). Quoted
    // runs are passed whole when asked, and one whose quote is never closed runs to the end.
    void findString(std::string_view marker, bool skipQuotes) {
        if (!skipQuotes) {
            _pos = std::min(_text.find(marker, _pos), std::max(_pos, _text.size() - std::min(_text.size(), marker.size())));
            return;
        }
        for (; _pos + marker.size() < _text.size(); ++_pos) {
            if (startsHere(marker)) return;
            if (at() == '"') {
                skipQuoted();
                if (_pos == _text.size()) return;
            }
        }
    }

    // Past marker, after a findString for it; false when it is not there.
    bool passMarker(std::string_view marker) {
        if (!startsHere(marker)) return false;
        _pos += marker.size();
        return true;
    }

    // From the '?' of "<?": up to the first "?>" outside quotes, found from the '?' itself.
    bool instruction() {
        findString("?>", true);
        return passMarker("?>");
    }

    // From the '!' of "<!": a comment, or a DOCTYPE with its internal subset; anything else
    // fails.
    bool declaration() {
        const size_t left = _text.size() - _pos;
        if (left > 3 && startsHere("!--")) {
            _pos += 3;
            findString("-->", false);
            return passMarker("-->");
        }
        if (left <= 8 || !startsHere("!DOCTYPE")) return false;
        _pos += 8;
        while (_pos < _text.size()) {
            findNext(kDoctypeWordEnd, true);
            if (_pos == _text.size()) return false;
            if (at() == '[') {
                findString("]>", true);
                return passMarker("]>");
            }
            if (at() == '>') {
                ++_pos;
                return true;
            }
            skipWhitespace();
        }
        return true;
    }

    // The text of a scalar element named name up to its closing tag, as libplist's
    // get_text_parts reads it: comments and CDATA sections taken in, any other '<' failing.
    // With entities, each part outside CDATA must unescape.
    bool text(std::string_view name, bool entities) {
        size_t part = _pos;
        const auto partRead = [&](size_t end) { return !entities || entitiesRead(_text.substr(part, end - part)); };
        for (;;) {
            findChar('<');
            const size_t opening = _pos;
            if (_pos == _text.size() || ++_pos == _text.size()) return false;
            if (at() == '/') {
                if (!partRead(opening)) return false;
                break;
            }
            if (at() != '!' || ++_pos + 1 >= _text.size()) return false;
            if (startsHere("--")) {
                _pos += 2;
                if (!partRead(opening)) return false;
                findString("-->", false);
                if (!passMarker("-->")) return false;
            } else if (at() == '[') {
                if (++_pos + 8 >= _text.size() || !startsHere("CDATA[") || !partRead(opening)) return false;
                _pos += 6;
                findString("]]>", false);
                if (!passMarker("]]>")) return false;
            } else {
                return false;
            }
            part = _pos;
        }
        ++_pos;
        if (_pos + name.size() >= _text.size() || !startsHere(name)) return false;
        _pos += name.size();
        skipWhitespace();
        if (_pos == _text.size() || at() != '>') return false;
        ++_pos;
        return true;
    }

    // The containers above a value added now: the empty top one counts too.
    int parents() const { return int(_open) + (_emptyTop ? 1 : 0); }
    bool parentIsDictionary() const {
        return _open > 0 ? _kinds[_open - 1] == Kind::Dictionary : _emptyTop && _emptyTopKind == Kind::Dictionary;
    }

    // From the character after '<'.
    Step element() {
        const size_t start = _pos;
        findNext(kNameEnd, false);
        if (_pos == _text.size()) return Step::Fails;
        size_t nameLength = _pos - start;
        if (at() != '>') findNext(kTagEnd, true);
        if (_pos == _text.size() || at() != '>') return Step::Fails;
        // "<true/>" and "<true />" alike; only a '/' before the '>' makes an element empty.
        const bool empty = _text[_pos - 1] == '/';
        if (empty) nameLength = std::min(nameLength, _pos - start - 1);
        const std::string_view name = _text.substr(start, nameLength);
        ++_pos;
        if (name == "plist") {
            // libplist would stop at a second one after the value, or nest it inside a
            // container: neither is written, and one wrapper keeps the open elements to the
            // containers.
            if (_wrapperSeen || _hasTop) return Step::NotFollowed;
            if (empty) return Step::Fails;
            _wrapperSeen = _wrapperOpen = true;
            _hasContent = false;
            return Step::Next;
        }
        if (name == "/plist") {
            if (!_hasContent || !_wrapperOpen || _open > 0) return Step::Fails;
            _wrapperOpen = false;
            return Step::Next;
        }
        _hasContent = true;
        if (name.starts_with('/')) return closing(name.substr(1));
        const bool array = name == "array", dictionary = name == "dict";
        const bool scalar = name == "integer" || name == "real" || name == "true" || name == "false" || name == "string" ||
                            name == "key" || name == "data" || name == "date";
        if (!array && !dictionary && !scalar) return Step::Fails;
        if (++_count.values > kMaxValues) return Step::TooManyValues;
        if (scalar && !empty && !text(name, name == "string" || name == "key")) return Step::Fails;
        if (name == "key" && !empty && !_keyPending && _hasTop && parentIsDictionary()) {
            _keyPending = true;
            return Step::Next;
        }
        _count.depth = std::max(_count.depth, parents());
        if (!_hasTop) {
            _hasTop = true;
            if (scalar) return Step::Done;
            _emptyTop = empty;
            _emptyTopKind = dictionary ? Kind::Dictionary : Kind::Array;
        } else if (parentIsDictionary() && !_keyPending) {
            return Step::Fails;
        }
        _keyPending = false;
        if (scalar || empty) return Step::Next;
        if (parents() == kMaxDepth) return Step::TooDeep;
        _kinds[_open++] = dictionary ? Kind::Dictionary : Kind::Array;
        return Step::Next;
    }

    // A closing tag other than the wrapper's: it must close the innermost open container.
    // Closing the top value ends the parse.
    Step closing(std::string_view name) {
        if (_open == 0 || name != (_kinds[_open - 1] == Kind::Dictionary ? "dict" : "array")) return Step::Fails;
        --_open;
        _keyPending = false;
        return _open == 0 && !_emptyTop ? Step::Done : Step::Next;
    }
};

}  // namespace

XmlCount countXmlText(const char* text, size_t length) {
    const std::string_view all(text, length);
    if (isWideText(all)) return {Fault::WideText};
    if (all.find('\0') != std::string_view::npos) return {Fault::NulInString};
    return XmlScan(all).run();
}

}  // namespace platform::plist
