#pragma once
// How our reader must read an XML list, told by a plain expat pass apart from the reader, for the
// fuzz target that holds the reader to it (fuzz/xml_list_reader.cpp):
// - where the read must end: the first event of the text (an element's start or end, text
//   between tags, the text's end) that ends it, and the faults it may end with there;
// - where the read must complete: the tree Python's plistlib reads, in the lines of
//   ListCanonicalForm.h (Grain::Plistlib), a repeated key's last value in the first one's place;
// - for libplist, a second reader: a text XML reads as this one, in the form libplist reads as XML
//   does (libplistText()), and for each line of the tree whether libplist reads that value otherwise
//   than plistlib: its text in a form writers do not make.
// A read ends at a value's text plistlib refuses or that is in a form we refuse on purpose
// (tests/support/PlistlibScalarText.h), at a depth or a count past the limits, at text that is no
// well-formed XML, and at these forms, which plistlib reads and we refuse on purpose:
// - a DOCTYPE with an internal subset, an entity reference expat skips;
// - an element of no plist kind, a wrapper but around the top value, an element inside a value's
//   text, text other than spaces between values or in <true/> and <false/>;
// - a dictionary whose entries are not a key then a value, no top value or two.

// STD
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Platform
#include "platform/plist/ReadFault.h"

struct XML_ParserStruct;  // expat's

namespace fuzzsupport {

class XmlListModel {
public:
    explicit XmlListModel(std::string_view text);

    /// The faults the read may end with, those of the first event that must end it; none where the
    /// read must complete.
    const std::vector<platform::plist::Fault>& endsWith() const { return _endsWith; }

    /// The lines of the list as plistlib reads it, where the read must complete.
    struct Lines {
        std::string form;
        std::vector<bool> libplistReadsOtherwise;  ///< one a line
    };
    Lines lines() const;

    /// The text for libplist: read by XML as this one, with what libplist reads otherwise than XML
    /// written as XML reads it: every return as a line feed (libplist keeps a raw return), text in
    /// ISO-8859-1 in UTF-8 (libplist keeps its bytes), and the text of data, integers, reals and
    /// dates that holds a reference, CDATA or a comment as what XML reads there, where that can
    /// stand raw (libplist reads no reference there and one part of a divided data).
    std::string libplistText() const;

private:
    struct Node {
        std::string line;  // "dict", "array" or a value's own line
        bool libplistReadsOtherwise = false;
        std::vector<size_t> children;  // node indices, a dictionary's in its keys' order
        std::vector<std::string> keys;
        std::unordered_map<std::string, size_t> slotOfKey;
    };
    struct Open {
        size_t node;
        bool dictionary;
        bool keyPending = false;
        std::string key;
    };
    struct Rewrite {
        size_t begin, end;
        std::string text;
    };

    void start(std::string_view name);
    void end();
    void text(std::string_view piece);
    void endScalar();
    /// The faults of the event being handled: the read must end there.
    void endsHere(std::vector<platform::plist::Fault> faults);
    /// Places a complete value in the open container, or makes it the top.
    void place(size_t node);
    size_t addNode(std::string line, bool libplistReadsOtherwise = false);
    /// Notes the value of text ending for libplistText(), where libplist reads its raw text otherwise.
    void noteRewrite();
    void appendLines(size_t node, Lines& lines) const;

    std::string_view _text;
    XML_ParserStruct* _parser = nullptr;  // while it parses
    std::vector<platform::plist::Fault> _endsWith;

    std::vector<Node> _nodes;
    std::vector<Open> _open;
    std::optional<size_t> _top;
    bool _started = false;
    uint32_t _values = 0;  // as the read counts them, each key one

    std::optional<std::string> _scalar;  // the key or value of text open
    std::string _scalarText;
    size_t _scalarBegin = 0;  // the raw offset of its text

    bool _latin1 = false;
    size_t _declarationEnd = 0;  // of an XML declaration naming ISO-8859-1
    std::vector<Rewrite> _rewrites;
};

}  // namespace fuzzsupport
