#pragma once
// The markup of an XML list as both parses of a long text read it (XmlListReader.cpp: the count of
// its containers' values, then the read): which element is which, and where the markup stops
// being a list. It is the one place that decides where an XML read ends on markup, so the count
// stops where the read would, and no list costs more in the count than in the read.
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
#include "platform/plist/ExpatParse.h"

namespace platform::plist {

enum class XmlElement { Wrapper, Dictionary, Array, Key, String, Integer, Real, True, False, Date, Data };

class XmlListMarkup : public ExpatParse {
protected:
    /// An element starts where the list may hold it (never the wrapper), before it is open:
    /// inDictionary() still answers for the container it joins.
    virtual void opened(XmlElement element) = 0;
    /// The innermost open element ends (never the wrapper): a container, or a key or a value whose
    /// text has all arrived.
    virtual void closed(XmlElement element) = 0;
    /// The next piece of the text of the key or value open (not of true or false, which hold none).
    virtual void valueText(std::string_view piece) = 0;

    /// Whether the innermost open container is a dictionary.
    bool inDictionary() const { return !_open.empty() && _open.back().dictionary; }

private:
    struct Open {
        bool dictionary;
        bool keyPending;  // a key has come, its value not yet
    };

    // Implements ExpatParse.
    void start(std::string_view name) final;
    void end(std::string_view name) final;
    void text(std::string_view piece) final;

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
