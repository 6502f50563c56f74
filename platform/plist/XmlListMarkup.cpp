#include "platform/plist/XmlListMarkup.h"

// STD
#include <algorithm>
#include <cstring>
#include <utility>

// Platform
#include "platform/PropertyList.h"

namespace platform::plist {

namespace {

/// The element a list's tag names; none for a name no list holds. By the first letter, so that
/// each element costs one comparison of its name.
std::optional<XmlElement> elementNamed(const char* name) {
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

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

Fault XmlListMarkup::start(const char* name, XmlElement& element) {
    const std::optional<XmlElement> named = elementNamed(name);
    const bool first = !std::exchange(_started, true);
    if (!named || _scalar) return Fault::NotAList;
    element = *named;
    if (element == XmlElement::Wrapper) return first ? Fault::None : Fault::NotAList;
    if (const Fault fault = faultOfStarting(element); fault != Fault::None) return fault;
    if (element == XmlElement::Dictionary || element == XmlElement::Array) {
        _open.push_back({element == XmlElement::Dictionary, false});
        return Fault::None;
    }
    if (element == XmlElement::Key) _open.back().keyPending = true;
    _scalar = element;
    return Fault::None;
}

// In the order the builder checks a value: what a key may follow, a value after the top one,
// the depth, the values, a value that follows no key.
Fault XmlListMarkup::faultOfStarting(XmlElement element) {
    const bool key = element == XmlElement::Key;
    if (key ? !inDictionary() || _open.back().keyPending : _complete) return Fault::NotAList;
    if (_open.size() > size_t(PropertyList::kMaxDepth)) return Fault::TooDeep;
    if (++_values > PropertyList::kMaxValues) return Fault::TooManyValues;
    if (!key && inDictionary() && !_open.back().keyPending) return Fault::NotAList;
    return Fault::None;
}

Fault XmlListMarkup::end(XmlElement& element) {
    if (_scalar) {
        element = *std::exchange(_scalar, std::nullopt);
        if (element != XmlElement::Key) valueEnded();
        return Fault::None;
    }
    // With no container open, only the wrapper is left to end: expat ends elements in order.
    if (_open.empty()) {
        element = XmlElement::Wrapper;
        return _complete ? Fault::None : Fault::NotAList;
    }
    const Open innermost = _open.back();
    if (innermost.dictionary && innermost.keyPending) return Fault::NotAList;
    _open.pop_back();
    element = innermost.dictionary ? XmlElement::Dictionary : XmlElement::Array;
    valueEnded();
    return Fault::None;
}

Fault XmlListMarkup::text(std::string_view piece) const {
    // Between values, and in the elements that hold none, only spaces.
    return takesText() || std::all_of(piece.begin(), piece.end(), isXmlSpace) ? Fault::None : Fault::NotAList;
}

void XmlListMarkup::valueEnded() {
    if (_open.empty())
        _complete = true;
    else
        _open.back().keyPending = false;
}

}  // namespace platform::plist
