#include "platform/plist/XmlListReader.h"

// STD
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// expat
#include <expat.h>

// Platform
#include "platform/plist/HeldBytes.h"
#include "platform/plist/TreeAccess.h"
#include "platform/plist/XmlScalarText.h"

namespace platform::plist {

namespace {

// What expat does with hostile markup, and why it stays linear here:
// - The text is handed to expat in one call: fed in pieces, expat 2.5 scans a token cut by a
//   piece's end again from its start with every piece, quadratic in a long comment or tag.
// - No entity is ever declared (a DOCTYPE with an internal subset is refused before its first
//   declaration is read), so no text expands, and no external entity or DTD is loaded.
// - Every element is handed to the builder as it starts, and the parse stops at the first
//   fault: expat's stack of open tags stays within the builder's depth.
// - A tag's attributes are all read by expat before the tag is reported, each kept once in its
//   tables: as many as the text holds, linear in it; the elements' attributes are not read here.
// - Comments and processing instructions are only scanned.

enum class Element { Wrapper, Dictionary, Array, Key, String, Integer, Real, True, False, Date, Data };

constexpr std::array<std::pair<std::string_view, Element>, 11> kElements = {{
    {"plist", Element::Wrapper}, {"dict", Element::Dictionary}, {"array", Element::Array}, {"key", Element::Key},
    {"string", Element::String}, {"integer", Element::Integer}, {"real", Element::Real}, {"true", Element::True},
    {"false", Element::False}, {"date", Element::Date}, {"data", Element::Data},
}};

std::optional<Element> elementNamed(std::string_view name) {
    for (const auto& [elementName, element] : kElements)
        if (name == elementName) return element;
    return std::nullopt;
}

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

/// UTF-16 and UTF-32 text starts with a byte-order mark or, without one, puts a NUL beside the
/// first character. expat would read UTF-16; the lists we read are UTF-8 alone.
bool isWideText(std::string_view text) {
    return text.starts_with("\xFE\xFF") || text.starts_with("\xFF\xFE") ||
           (text.size() >= 2 && (text[0] == '\0' || text[1] == '\0'));
}

/// The buffer expat 2.5 copies the text into when it is handed in one call: from 2 KB, doubled
/// until the text fits.
uint64_t expatBufferBytes(size_t length) { return heapBytes(std::max<uint64_t>(2048, std::bit_ceil(uint64_t(length)))); }

struct ParserFree {
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

/// One parse of a list's text by expat, whose events go to a subclass until it stops the parse
/// with its first fault. No DTD is read: an internal subset, which would declare entities or
/// attribute defaults that every element repeats, ends the parse (lists declare nothing), as
/// does an entity expat cannot find because the DTD it would be declared in is not read.
class ExpatParse {
public:
    virtual ~ExpatParse() = default;

    /// The fault that ended the parse; NotAList for text expat refuses; None for a whole parse.
    Fault parse(const char* text, size_t length) {
        const std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate(nullptr));
        if (!parser) return Fault::NotAList;
        _parser = parser.get();
        XML_SetUserData(_parser, this);
        XML_SetElementHandler(_parser, onStart, onEnd);
        XML_SetCharacterDataHandler(_parser, onText);
        XML_SetStartDoctypeDeclHandler(_parser, onDoctype);
        XML_SetSkippedEntityHandler(_parser, onSkippedEntity);
        XML_SetParamEntityParsing(_parser, XML_PARAM_ENTITY_PARSING_NEVER);
        const XML_Status status = XML_Parse(_parser, text, int(length), XML_TRUE);
        _parser = nullptr;
        if (_fault != Fault::None) return _fault;
        return status == XML_STATUS_OK ? Fault::None : Fault::NotAList;
    }

protected:
    virtual void start(std::string_view name) = 0;
    virtual void end(std::string_view name) = 0;
    virtual void text(std::string_view) {}

    /// Ends the parse at its first fault: expat may still report the end of an empty element,
    /// or more of the text it is converting, which are then ignored.
    void stop(Fault fault) {
        if (_fault != Fault::None || fault == Fault::None) return;
        _fault = fault;
        XML_StopParser(_parser, XML_FALSE);
    }
    bool stopped() const { return _fault != Fault::None; }

private:
    static ExpatParse& of(void* self) { return *static_cast<ExpatParse*>(self); }
    static void XMLCALL onStart(void* self, const XML_Char* name, const XML_Char**) {
        if (!of(self).stopped()) of(self).start(name);
    }
    static void XMLCALL onEnd(void* self, const XML_Char* name) {
        if (!of(self).stopped()) of(self).end(name);
    }
    static void XMLCALL onText(void* self, const XML_Char* text, int length) {
        if (!of(self).stopped()) of(self).text(std::string_view(text, size_t(length)));
    }
    static void XMLCALL onDoctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int internalSubset) {
        if (internalSubset) of(self).stop(Fault::NotAList);
    }
    static void XMLCALL onSkippedEntity(void* self, const XML_Char*, int) { of(self).stop(Fault::NotAList); }

    XML_Parser _parser = nullptr;
    Fault _fault = Fault::None;
};

/// How many values each array holds and how many entries each dictionary, in the order they
/// open: a first parse of a long text, so that the read reserves each at its size, as it does for
/// a binary list, instead of growing it (a vector grown by doubling past what malloc keeps touches
/// twice its size in fresh memory, which the system maps in page by page at every read). It
/// stops counting where the nesting, the containers or a container's values pass the limits of a
/// read, which the read then refuses; what is past that grows.
class ValueCounts : public ExpatParse {
public:
    ValueCounts(const char* text, size_t length) { parse(text, length); }

    /// The count of the next container the read opens, in order; none past those counted.
    std::optional<size_t> next() { return _next < _counts.size() ? std::optional<size_t>(_counts[_next++]) : std::nullopt; }
    /// The bytes the counts hold.
    uint64_t heldBytes() const { return heapBytes(_counts.capacity() * sizeof(uint32_t)); }

private:
    struct Open {
        size_t count;  // its place in _counts
        bool dictionary;
    };

    void start(std::string_view name) override {
        if (_insideValue > 0) {
            ++_insideValue;
            return;
        }
        const bool dictionary = name == "dict";
        const bool container = dictionary || name == "array";
        // A dictionary counts its keys: each key and its value is one entry.
        if (!_open.empty() && (!_open.back().dictionary || name == "key") &&
            ++_counts[_open.back().count] > PropertyList::kMaxValues)
            return stop(Fault::TooManyValues);
        if (container) {
            if (_open.size() > size_t(PropertyList::kMaxDepth) || _counts.size() > PropertyList::kMaxValues)
                return stop(Fault::TooDeep);
            _open.push_back({_counts.size(), dictionary});
            _counts.push_back(0);
        } else if (name != "plist") {
            _insideValue = 1;
        }
    }

    void end(std::string_view) override {
        if (_insideValue > 0)
            --_insideValue;
        else if (!_open.empty())
            _open.pop_back();
    }

    std::vector<uint32_t> _counts;
    size_t _next = 0;
    std::vector<Open> _open;
    size_t _insideValue = 0;  // elements open from a value's on, whose text is no value
};

/// Texts from this long on are counted first. The game's own lists (2 to 14 KB) hold no container
/// that grows past what malloc keeps, and read in half the time in one parse.
constexpr size_t kCountedFrom = 64 * 1024;

class XmlRead : public ExpatParse {
public:
    XmlRead(ListBuilder& builder, size_t length, ValueCounts* counts)
        : _builder(builder), _bufferBytes(expatBufferBytes(length) + (counts ? counts->heldBytes() : 0)), _counts(counts) {}

    Fault run(const char* text, size_t length) {
        if (const Fault fault = _builder.holdForAMoment(_bufferBytes); fault != Fault::None) return fault;
        const Fault fault = parse(text, length);
        if (fault != Fault::None) return fault;
        return _builder.complete() ? Fault::None : Fault::NotAList;
    }

private:
    void start(std::string_view name) override {
        const std::optional<Element> element = elementNamed(name);
        const bool first = !_started;
        _started = true;
        if (!element || _scalar) return stop(Fault::NotAList);
        switch (*element) {
        case Element::Wrapper:
            // At most one, around the top value.
            if (!first) stop(Fault::NotAList);
            return;
        case Element::Dictionary:
            return stop(_builder.openDictionary(_counts ? _counts->next() : std::nullopt));
        case Element::Array:
            return stop(_builder.openArray(_counts ? _counts->next() : std::nullopt));
        default:
            _scalar = element;
            return;
        }
    }

    void end(std::string_view name) override {
        if (_scalar) return stop(endScalar());
        if (name == "plist") return stop(_builder.complete() ? Fault::None : Fault::NotAList);
        stop(_builder.close());
    }

    void text(std::string_view piece) override {
        if (!_scalar || *_scalar == Element::True || *_scalar == Element::False) {
            // Between values, and in the elements that hold none, only spaces.
            if (!std::all_of(piece.begin(), piece.end(), isXmlSpace)) stop(Fault::NotAList);
            return;
        }
        // Counted before it grows, with expat's copy of the whole text beside it; while it moves,
        // the old block is held beside the new one.
        const size_t needed = _text.size() + piece.size();
        if (needed > _text.capacity()) {
            const size_t capacity = std::max(needed, 2 * _text.capacity());
            const Fault fault =
                _builder.holdForAMoment(_bufferBytes + textBytes(capacity) + textBytes(_text.capacity()));
            if (fault != Fault::None) return stop(fault);
            _text.reserve(capacity);
        }
        _text.append(piece);
    }

    /// The value of the scalar element ending, from its text, handed to the builder. The text's
    /// storage stays for the next: a string or key takes a copy of just its size.
    Fault endScalar() {
        const Element element = *_scalar;
        _scalar.reset();
        const Fault fault = addScalar(element);
        _text.clear();
        return fault;
    }

    Fault addScalar(Element element) {
        switch (element) {
        case Element::Key:
            return _builder.addKey(_text);
        case Element::String:
            return _builder.addValue(PropertyList::ofString(_text));
        case Element::True:
        case Element::False:
            return _builder.addValue(PropertyList::ofBoolean(element == Element::True));
        case Element::Integer: {
            std::optional<PropertyList> integer = readIntegerText(_text);
            return integer ? _builder.addValue(std::move(*integer)) : Fault::NotAList;
        }
        case Element::Real: {
            const std::optional<double> real = readRealText(_text);
            return real ? _builder.addValue(PropertyList::ofReal(*real)) : Fault::NotAList;
        }
        case Element::Date: {
            const std::optional<double> date = readDateText(_text);
            return date ? _builder.addValue(TreeAccess::make<TreeAccess::Date>(TreeAccess::Date{*date})) : Fault::NotAList;
        }
        case Element::Data: {
            const uint64_t decoded = heapBytes(_text.size() / 4 * 3 + 3);
            const Fault fault = _builder.holdForAMoment(_bufferBytes + textBytes(_text.capacity()) + decoded);
            if (fault != Fault::None) return fault;
            std::vector<uint8_t> bytes;
            return readBase64Text(_text, bytes) ? _builder.addValue(PropertyList::ofData(std::move(bytes))) : Fault::NotAList;
        }
        default:
            return Fault::NotAList;
        }
    }

    ListBuilder& _builder;
    const uint64_t _bufferBytes;  // what expat holds of the text and the counts, beside every moment
    ValueCounts* _counts;  // of a long text
    bool _started = false;           // whether an element has started: the wrapper comes first
    std::optional<Element> _scalar;  // the element of no container open, whose text is read
    std::string _text;               // its text so far
};

}  // namespace

Fault readXmlList(const char* text, size_t length, ListBuilder& builder) {
    const std::string_view all(text, length);
    if (isWideText(all)) return Fault::WideText;
    // expat takes the length as an int; its copy of a text past the held limit refuses it unparsed.
    if (length > size_t(INT32_MAX)) return Fault::TooManyBytes;
    if (const Fault fault = builder.holdForAMoment(expatBufferBytes(length)); fault != Fault::None) return fault;
    std::optional<ValueCounts> counts;
    if (length >= kCountedFrom) counts.emplace(text, length);
    return XmlRead(builder, length, counts ? &*counts : nullptr).run(text, length);
}

}  // namespace platform::plist
