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
// bounded as the builder bounds them (ListBuilder.h), checked as each element starts: past 256
// open containers, no element; past 65,536 values and keys, none.

// STD
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// Platform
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
    bool inDictionary() const { return !_open.empty() && _open.back().dictionary; }

private:
    struct Open {
        bool dictionary;
        bool keyPending;  // a key has come, its value not yet
    };

    /// The fault of element starting here; None when the list may hold it.
    Fault faultOfStarting(XmlElement element);
    /// A value has ended: its dictionary's key has its value, or the top value is whole.
    void valueEnded();

    std::vector<Open> _open;
    std::optional<XmlElement> _scalar;  // the key or value of no container open
    uint32_t _values = 0;
    bool _started = false;   // an element has started: the wrapper comes first
    bool _complete = false;  // the top value has ended
};

}  // namespace platform::plist
