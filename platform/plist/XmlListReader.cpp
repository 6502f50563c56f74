#include "platform/plist/XmlListReader.h"

// STD
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Platform
#include "platform/plist/ExpatParse.h"
#include "platform/plist/HeldBytes.h"
#include "platform/plist/TreeAccess.h"
#include "platform/plist/XmlListMarkup.h"
#include "platform/plist/XmlScalarText.h"

namespace platform::plist {

namespace {

/// UTF-16 and UTF-32 text starts with a byte-order mark or, without one, puts a NUL beside the
/// first character. expat would read UTF-16; the lists we read are UTF-8 alone.
bool isWideText(std::string_view text) {
    return text.starts_with("\xFE\xFF") || text.starts_with("\xFF\xFE") ||
           (text.size() >= 2 && (text[0] == '\0' || text[1] == '\0'));
}

bool isContainer(XmlElement element) { return element == XmlElement::Array || element == XmlElement::Dictionary; }

/// How many values each array holds and how many entries each dictionary, in the order they
/// open: a first parse of a long text, so that the read reserves each at its size, as it does for
/// a binary list, instead of growing it (a vector grown by doubling past what malloc keeps touches
/// twice its size in fresh memory, which the system maps in page by page at every read). It stops
/// where the read would (XmlListMarkup.h), and holds what the read may hold.
class ValueCounts : public ExpatParse {
public:
    ValueCounts(const char* text, size_t length, ListBuilder& builder) : _builder(builder) { parse(text, length); }

    /// The count of the next container the read opens, in order; none past those counted.
    std::optional<size_t> next() { return _next < _counts.size() ? std::optional<size_t>(_counts[_next++]) : std::nullopt; }
    /// The bytes the counts hold.
    uint64_t heldBytes() const { return heapBytes(_counts.capacity() * sizeof(uint32_t)); }

private:
    // Implements ExpatParse.
    void start(const char* name) override {
        const bool joinsADictionary = _markup.inDictionary();
        XmlElement element;
        if (const Fault fault = _markup.start(name, element); fault != Fault::None) return stop(fault);
        if (element == XmlElement::Wrapper) return;
        // A value's text counts nothing, and may hold anything: it is left unread until its end.
        if (_markup.takesText()) receiveText(false);
        // A dictionary counts its keys: each key and its value is one entry.
        if (!_path.empty() && (element == XmlElement::Key || !joinsADictionary)) ++_counts[_path.back()];
        if (!isContainer(element)) return;
        _path.push_back(uint32_t(_counts.size()));
        _counts.push_back(0);
    }
    void end() override {
        const bool hadText = _markup.takesText();
        XmlElement element;
        if (const Fault fault = _markup.end(element); fault != Fault::None) return stop(fault);
        if (hadText) receiveText(true);
        if (isContainer(element)) _path.pop_back();
    }
    void text(std::string_view piece) override { stop(_markup.text(piece)); }
    bool mayHold(uint64_t bytes) override { return _builder.holdBeside(bytes + heldBytes()) == Fault::None; }

    ListBuilder& _builder;  // the read's, which counts what this parse holds
    XmlListMarkup _markup;
    std::vector<uint32_t> _counts;
    size_t _next = 0;
    std::vector<uint32_t> _path;  // the open containers' places in _counts
};

/// Texts from this long on are counted first. The game's own lists (2 to 14 KB) hold no container
/// that grows past what malloc keeps, and read in half the time in one parse.
constexpr size_t kCountedFrom = 64 * 1024;

class XmlRead : public ExpatParse {
public:
    XmlRead(ListBuilder& builder, ValueCounts* counts) : _builder(builder), _counts(counts) {}

    Fault run(const char* text, size_t length) {
        const Fault fault = parse(text, length);
        if (fault != Fault::None) return fault;
        return _builder.complete() ? Fault::None : Fault::NotAList;
    }

private:
    // Implements ExpatParse.
    void start(const char* name) override {
        XmlElement element;
        if (const Fault fault = _markup.start(name, element); fault != Fault::None) return stop(fault);
        if (element == XmlElement::Dictionary) return stop(_builder.openDictionary(_counts ? _counts->next() : std::nullopt));
        if (element == XmlElement::Array) return stop(_builder.openArray(_counts ? _counts->next() : std::nullopt));
    }

    void end() override {
        XmlElement element;
        if (const Fault fault = _markup.end(element); fault != Fault::None) return stop(fault);
        if (isContainer(element)) return stop(_builder.close());
        if (element == XmlElement::Wrapper) return;
        stop(addScalar(element));
        // A string or key takes the text's block when it is just its size, or else a copy of just
        // its size, made once the builder has counted it; the block then stays for the next.
        _text.clear();
    }

    void text(std::string_view piece) override {
        if (!_markup.takesText()) return stop(_markup.text(piece));
        // Counted before it grows; while it moves, the old block is held beside the new one.
        const size_t needed = _text.size() + piece.size();
        if (needed > _text.capacity()) {
            const size_t capacity = std::max(needed, 2 * _text.capacity());
            const Fault fault = _builder.holdBeside(heldBesideTree(capacity), textBytes(_text.capacity()));
            if (fault != Fault::None) return stop(fault);
            _text.reserve(capacity);
        }
        _text.append(piece);
    }

    bool mayHold(uint64_t bytes) override {
        return _builder.holdBeside(bytes + heldBesideExpat(_text.capacity())) == Fault::None;
    }

    /// What the read holds beside the tree and expat's blocks, the text being read in a block of
    /// textCapacity: the counts and the text.
    uint64_t heldBesideExpat(size_t textCapacity) const {
        return (_counts ? _counts->heldBytes() : 0) + textBytes(textCapacity);
    }
    /// What the read holds beside the tree, the text being read in a block of textCapacity.
    uint64_t heldBesideTree(size_t textCapacity) const { return grantedBytes() + heldBesideExpat(textCapacity); }
    /// Whether the text read is held in a block of just its size: a string or key then takes the
    /// block, and a long one is held once, not beside a copy of it.
    bool textFillsItsBlock() const { return textBytes(_text.capacity()) == textBytes(_text.size()); }

    /// The value of the key or value of text ending, from its text, handed to the builder.
    Fault addScalar(XmlElement element) {
        switch (element) {
        case XmlElement::Key:
            if (textFillsItsBlock()) return _builder.addKey(std::move(_text));
            return _builder.addKey(std::string_view(_text));
        case XmlElement::String:
            if (textFillsItsBlock()) return _builder.addValue(PropertyList::ofString(std::move(_text)));
            return _builder.addString(_text);
        case XmlElement::True:
        case XmlElement::False:
            return _builder.addValue(PropertyList::ofBoolean(element == XmlElement::True));
        case XmlElement::Integer: {
            std::optional<PropertyList> integer = readIntegerText(_text);
            return integer ? _builder.addValue(std::move(*integer)) : Fault::NotAList;
        }
        case XmlElement::Real: {
            const std::optional<double> real = readRealText(_text);
            return real ? _builder.addValue(PropertyList::ofReal(*real)) : Fault::NotAList;
        }
        case XmlElement::Date: {
            const std::optional<double> date = readDateText(_text);
            return date ? _builder.addValue(TreeAccess::make<TreeAccess::Date>(TreeAccess::Date{*date})) : Fault::NotAList;
        }
        case XmlElement::Data: {
            // Decoded into a block the tree then keeps.
            const Fault fault = _builder.holdBeside(heldBesideTree(_text.capacity()) + heapBytes(_text.size() / 4 * 3 + 3));
            if (fault != Fault::None) return fault;
            std::vector<uint8_t> bytes;
            return readBase64Text(_text, bytes) ? _builder.addValue(PropertyList::ofData(std::move(bytes))) : Fault::NotAList;
        }
        default:
            return Fault::NotAList;
        }
    }

    ListBuilder& _builder;
    ValueCounts* _counts;  // of a long text
    XmlListMarkup _markup;
    std::string _text;  // of the key or value open, so far
};

}  // namespace

Fault readXmlList(const char* text, size_t length, ListBuilder& builder) {
    if (isWideText(std::string_view(text, length))) return Fault::WideText;
    // expat takes the length as an int, and copies the whole text before it parses any of it: a
    // text past the held limit is refused unparsed.
    if (length > size_t(INT32_MAX)) return Fault::TooManyBytes;
    if (const Fault fault = builder.holdBeside(heapBytes(length)); fault != Fault::None) return fault;
    std::optional<ValueCounts> counts;
    if (length >= kCountedFrom) counts.emplace(text, length, builder);
    return XmlRead(builder, counts ? &*counts : nullptr).run(text, length);
}

}  // namespace platform::plist
