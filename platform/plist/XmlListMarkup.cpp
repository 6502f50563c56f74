#include "platform/plist/XmlListMarkup.h"

// STD
#include <algorithm>
#include <array>
#include <utility>

// Platform
#include "platform/PropertyList.h"

namespace platform::plist {

namespace {

constexpr std::array<std::pair<std::string_view, XmlElement>, 11> kElements = {{
    {"plist", XmlElement::Wrapper}, {"dict", XmlElement::Dictionary}, {"array", XmlElement::Array},
    {"key", XmlElement::Key}, {"string", XmlElement::String}, {"integer", XmlElement::Integer},
    {"real", XmlElement::Real}, {"true", XmlElement::True}, {"false", XmlElement::False},
    {"date", XmlElement::Date}, {"data", XmlElement::Data},
}};

std::optional<XmlElement> elementNamed(std::string_view name) {
    for (const auto& [elementName, element] : kElements)
        if (name == elementName) return element;
    return std::nullopt;
}

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

void XmlListMarkup::start(std::string_view name) {
    const std::optional<XmlElement> element = elementNamed(name);
    const bool first = !std::exchange(_started, true);
    if (!element || _scalar) return stop(Fault::NotAList);
    if (*element == XmlElement::Wrapper) {
        if (!first) stop(Fault::NotAList);
        return;
    }
    if (const Fault fault = faultOfStarting(*element); fault != Fault::None) return stop(fault);
    opened(*element);
    if (*element == XmlElement::Dictionary || *element == XmlElement::Array) {
        _open.push_back({*element == XmlElement::Dictionary, false});
        return;
    }
    if (*element == XmlElement::Key) _open.back().keyPending = true;
    _scalar = element;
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

void XmlListMarkup::end(std::string_view) {
    if (_scalar) {
        const XmlElement element = *std::exchange(_scalar, std::nullopt);
        closed(element);
        if (element != XmlElement::Key) valueEnded();
        return;
    }
    // With no container open, only the wrapper is left to end: expat ends elements in order.
    if (_open.empty()) {
        if (!_complete) stop(Fault::NotAList);
        return;
    }
    const Open innermost = _open.back();
    if (innermost.dictionary && innermost.keyPending) return stop(Fault::NotAList);
    _open.pop_back();
    closed(innermost.dictionary ? XmlElement::Dictionary : XmlElement::Array);
    valueEnded();
}

void XmlListMarkup::text(std::string_view piece) {
    if (_scalar && *_scalar != XmlElement::True && *_scalar != XmlElement::False) return valueText(piece);
    // Between values, and in the elements that hold none, only spaces.
    if (!std::all_of(piece.begin(), piece.end(), isXmlSpace)) stop(Fault::NotAList);
}

void XmlListMarkup::valueEnded() {
    if (_open.empty())
        _complete = true;
    else
        _open.back().keyPending = false;
}

}  // namespace platform::plist
