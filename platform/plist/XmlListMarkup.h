#pragma once
// The markup of an XML list as both parses of a long text read it (XmlListReader.cpp: the count of
// its containers' values, then the read): which element each tag is, and where the markup stops
// being a list. Each parse asks one at every event, so this is the one place that decides where
// an XML read ends on markup: the count stops where the read would, and no list costs more in
// the count than in the read.
//
// A list is an optional <plist> wrapper, first, around one value; a value is an array, a
// dictionary of keys each followed by its value, or an element of text. Between values only
// spaces; no element inside a value's text; no element after the top value. Depth and values are
// bounded by the builder's own test of them (ReadBounds.h), as each element starts.
//
// Defined here, inline: each parse's handlers take it in, which keeps a long text's two parses
// near the cost of one parse each of the checks it makes.

// STD
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

// Platform
#include "platform/plist/ReadBounds.h"
#include "platform/plist/ReadFault.h"

namespace platform::plist {

enum class XmlElement { Wrapper, Dictionary, Array, Key, String, Integer, Real, True, False, Date, Data };

class XmlListMarkup {
public:
    /// A tag starts the element named name (as expat gives it); the fault that ends the read
    /// there (NotAList, TooDeep, TooManyValues), else None and the element.
    Fault start(const char* name, XmlElement& element);
    /// The innermost open element ends; the fault that ends the read there (a key left without
    /// its value, the wrapper ending before a value), else None and the element.
    Fault end(XmlElement& element);
    /// Text between tags: None where it may stand (any in a key or a value of text, only spaces
    /// elsewhere), NotAList elsewhere.
    Fault text(std::string_view piece) const;

    /// Whether a key or a value whose text is read is open (no true or false, which hold none).
    bool takesText() const { return _scalar && *_scalar != XmlElement::True && *_scalar != XmlElement::False; }
    /// Whether the innermost open container is a dictionary.
    bool inDictionary() const { return _depth > 0 && _open[_depth - 1].dictionary; }

private:
    struct Open {
        bool dictionary;
        bool keyPending;  // a key has come, its value not yet
    };

    /// The element a list's tag names; none for a name no list holds. By the first letter, so
    /// that each element costs one comparison of its name.
    static std::optional<XmlElement> elementNamed(const char* name);
    /// The fault of element starting here; None when the list may hold it.
    Fault faultOfStarting(XmlElement element);
    /// A value has ended: its dictionary's key has its value, or the top value is whole.
    void valueEnded();

    // The open containers, innermost last: no more than the depth a list may reach.
    std::array<Open, kMaxOpen> _open;
    size_t _depth = 0;
    std::optional<XmlElement> _scalar;  // the key or value of no container open
    ReadBounds _bounds;
    bool _started = false;   // an element has started: the wrapper comes first
    bool _complete = false;  // the top value has ended
};

inline Fault XmlListMarkup::start(const char* name, XmlElement& element) {
    const std::optional<XmlElement> named = elementNamed(name);
    const bool first = !std::exchange(_started, true);
    if (!named || _scalar) return Fault::NotAList;
    element = *named;
    if (element == XmlElement::Wrapper) return first ? Fault::None : Fault::NotAList;
    if (const Fault fault = faultOfStarting(element); fault != Fault::None) return fault;
    if (element == XmlElement::Dictionary || element == XmlElement::Array) {
        _open[_depth++] = {element == XmlElement::Dictionary, false};
        return Fault::None;
    }
    if (element == XmlElement::Key) _open[_depth - 1].keyPending = true;
    _scalar = element;
    return Fault::None;
}

inline Fault XmlListMarkup::end(XmlElement& element) {
    if (_scalar) {
        element = *std::exchange(_scalar, std::nullopt);
        if (element != XmlElement::Key) valueEnded();
        return Fault::None;
    }
    // With no container open, only the wrapper is left to end: expat ends elements in order.
    if (_depth == 0) {
        element = XmlElement::Wrapper;
        return _complete ? Fault::None : Fault::NotAList;
    }
    const Open innermost = _open[_depth - 1];
    if (innermost.dictionary && innermost.keyPending) return Fault::NotAList;
    --_depth;
    element = innermost.dictionary ? XmlElement::Dictionary : XmlElement::Array;
    valueEnded();
    return Fault::None;
}

inline Fault XmlListMarkup::text(std::string_view piece) const {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    return takesText() || std::all_of(piece.begin(), piece.end(), isSpace) ? Fault::None : Fault::NotAList;
}

inline std::optional<XmlElement> XmlListMarkup::elementNamed(const char* name) {
    const auto named = [&](const char* expected, XmlElement element) {
        return std::strcmp(name, expected) == 0 ? std::optional<XmlElement>(element) : std::nullopt;
    };
    switch (name[0]) {
    case 'p': return named("plist", XmlElement::Wrapper);
    case 'a': return named("array", XmlElement::Array);
    case 'k': return named("key", XmlElement::Key);
    case 's': return named("string", XmlElement::String);
    case 'i': return named("integer", XmlElement::Integer);
    case 'r': return named("real", XmlElement::Real);
    case 't': return named("true", XmlElement::True);
    case 'f': return named("false", XmlElement::False);
    case 'd':
        if (std::strcmp(name, "dict") == 0) return XmlElement::Dictionary;
        return std::strcmp(name, "date") == 0 ? std::optional<XmlElement>(XmlElement::Date) : named("data", XmlElement::Data);
    default: return std::nullopt;
    }
}

// In the order the builder checks a value: what a key may follow, a value after the top one,
// the depth, the values, a value that follows no key. A fault ends the read, so the path past
// them is the one laid out straight.
inline Fault XmlListMarkup::faultOfStarting(XmlElement element) {
    const bool key = element == XmlElement::Key;
    if (key ? !inDictionary() || _open[_depth - 1].keyPending : _complete) [[unlikely]]
        return Fault::NotAList;
    if (const Fault fault = _bounds.admit(_depth); fault != Fault::None) [[unlikely]]
        return fault;
    if (!key && inDictionary() && !_open[_depth - 1].keyPending) [[unlikely]]
        return Fault::NotAList;
    return Fault::None;
}

inline void XmlListMarkup::valueEnded() {
    if (_depth == 0)
        _complete = true;
    else
        _open[_depth - 1].keyPending = false;
}

}  // namespace platform::plist
