/*
 * Runs one expat pass over the text in the constructor, whose handlers forward element starts,
 * ends and text to start, end and text. The first event that breaks a rule records its faults
 * through endsHere and stops the parser, and from then on every handler returns at once. Complete
 * values become Nodes in _nodes and are placed into the innermost Open container or made the top,
 * a repeated dictionary key taking its first occurrence's slot. lines() walks the tree from _top
 * into canonical lines with one libplist flag a line, and libplistText() rebuilds the raw text,
 * splicing in the values noteRewrite recorded.
 */
#include "fuzz/support/XmlListModel.h"

// STD
#include <algorithm>
#include <memory>

// POSIX
#include <strings.h>

// expat
#include <expat.h>

// Glintor
#include "platform/PropertyList.h"
#include "platform/plist/Utf8Text.h"
#include "tests/support/ListCanonicalForm.h"
#include "tests/support/PlistlibScalarText.h"

namespace fuzzsupport {

namespace {

using platform::PropertyList;
using platform::plist::Fault;
using plisttest::Scalar;

bool allSpace(std::string_view text) { return text.find_first_not_of(" \t\n\r") == std::string_view::npos; }
// Empty text is no digits, so a lone "-" or a real with no digits before or after its point is
// refused.
bool allDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Only the four kinds whose text plistlibScalarLine checks; endScalar has handled keys, booleans
// and strings before it dereferences this.
std::optional<Scalar> scalarNamed(std::string_view element) {
    if (element == "integer") return Scalar::Integer;
    if (element == "real") return Scalar::Real;
    if (element == "date") return Scalar::Date;
    if (element == "data") return Scalar::Data;
    return std::nullopt;
}

/// Whether a value's text is in the form writers make of it, which libplist reads as plistlib
/// does: integers in decimal without zeros before them, reals as digits with a point and an
/// exponent, dates to the second, base64.
bool writtenForm(Scalar kind, std::string_view text) {
    switch (kind) {
    case Scalar::Integer: {
        const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
        // digits[0] is read only after allDigits proved it non-empty; "007" and "-0" fail, "0"
        // passes.
        return allDigits(digits) && (digits[0] != '0' || text == "0") && digits.size() <= 20;
    }
    case Scalar::Real: {
        std::string_view rest = text.starts_with('-') ? text.substr(1) : text;
        // For "1.5e+3": point is 1, rest becomes "5e+3", e is 1 and the exponent "+3" passes;
        // "1.5e3" fails for want of a sign, and "1.5" passes with no exponent.
        const size_t point = rest.find('.');
        if (point == std::string_view::npos || !allDigits(rest.substr(0, point))) return false;
        rest.remove_prefix(point + 1);
        const size_t e = rest.find('e');
        if (!allDigits(rest.substr(0, e))) return false;
        if (e == std::string_view::npos) return true;
        const std::string_view exponent = rest.substr(e + 1);
        return (exponent.starts_with('-') || exponent.starts_with('+')) && allDigits(exponent.substr(1));
    }
    case Scalar::Date:
        // Twenty characters with separators at fixed offsets, which plistlibScalarLine must also
        // accept.
        return text.size() == 20 && text[4] == '-' && text[7] == '-' && text[10] == 'T' && text[13] == ':' &&
               text[16] == ':' && text[19] == 'Z' && plisttest::plistlibScalarLine(kind, text).has_value();
    case Scalar::Data: return plisttest::plistlibScalarLine(kind, text).has_value();
    }
    return false;
}

bool isContainer(std::string_view element) { return element == "dict" || element == "array"; }

}  // namespace

XmlListModel::XmlListModel(std::string_view text) : _text(text) {
    // The parser is freed when the constructor returns; _parser is cleared first so that nothing
    // touches it after.
    const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> owner(XML_ParserCreate(nullptr), XML_ParserFree);
    _parser = owner.get();
    // The handlers are captureless lambdas, so they convert to expat's function pointers and reach
    // the model through the user data.
    XML_SetUserData(_parser, this);
    XML_SetElementHandler(
        _parser, [](void* self, const XML_Char* name, const XML_Char**) { static_cast<XmlListModel*>(self)->start(name); },
        [](void* self, const XML_Char*) { static_cast<XmlListModel*>(self)->end(); });
    XML_SetCharacterDataHandler(_parser, [](void* self, const XML_Char* s, int length) {
        static_cast<XmlListModel*>(self)->text(std::string_view(s, size_t(length)));
    });
    // Only a DOCTYPE with an internal subset ends the read; one without passes.
    XML_SetStartDoctypeDeclHandler(_parser, [](void* self, const XML_Char*, const XML_Char*, const XML_Char*, int subset) {
        if (subset) static_cast<XmlListModel*>(self)->endsHere({Fault::NotAList});
    });
    XML_SetSkippedEntityHandler(_parser, [](void* self, const XML_Char*, int) {
        static_cast<XmlListModel*>(self)->endsHere({Fault::NotAList});
    });
    XML_SetXmlDeclHandler(_parser, [](void* self, const XML_Char*, const XML_Char* encoding, int) {
        auto& model = *static_cast<XmlListModel*>(self);
        // Only a declaration naming ISO-8859-1, in any case, matters: it turns on byte conversion
        // in libplistText and marks the declaration's end, where that text starts.
        if (!encoding || strcasecmp(encoding, "ISO-8859-1") != 0) return;
        model._latin1 = true;
        model._declarationEnd = size_t(XML_GetCurrentByteIndex(model._parser) + XML_GetCurrentByteCount(model._parser));
    });
    XML_SetParamEntityParsing(_parser, XML_PARAM_ENTITY_PARSING_NEVER);
    const bool wellFormed = XML_Parse(_parser, text.data(), int(text.size()), XML_TRUE) == XML_STATUS_OK;
    _parser = nullptr;
    // Faults an earlier event recorded are kept, since endsHere keeps only the first.
    if (!wellFormed || !_top) endsHere({Fault::NotAList});
}

void XmlListModel::endsHere(std::vector<Fault> faults) {
    // The first event's faults win; the stop is not resumable.
    if (!_endsWith.empty()) return;
    _endsWith = std::move(faults);
    if (_parser) XML_StopParser(_parser, XML_FALSE);
}

// Answers an index, not a reference, since a later emplace_back may move the nodes.
size_t XmlListModel::addNode(std::string line, bool libplistReadsOtherwise) {
    Node& node = _nodes.emplace_back();
    node.line = std::move(line);
    node.libplistReadsOtherwise = libplistReadsOtherwise;
    return _nodes.size() - 1;
}

void XmlListModel::start(std::string_view name) {
    if (!_endsWith.empty()) return;
    static constexpr std::string_view kKnown[] = {"plist", "dict", "array", "key",  "string", "integer",
                                                  "real",  "true", "false", "date", "data"};
    const bool first = !std::exchange(_started, true);
    // Any element inside a key's or value's text, or of an unknown name, ends the read.
    if (_scalar || std::find(std::begin(kKnown), std::end(kKnown), name) == std::end(kKnown))
        return endsHere({Fault::NotAList});
    if (name == "plist") {
        // The wrapper is allowed only as the text's first element and counts toward neither depth
        // nor values.
        if (!first) endsHere({Fault::NotAList});
        return;
    }
    // Checked together as the element starts: where it stands, the depth, the count.
    std::vector<Fault> faults;
    const bool inDictionary = !_open.empty() && _open.back().dictionary;
    const bool key = name == "key";
    // A key is allowed only in a dictionary not waiting for a value; any other element is refused
    // once a top exists or in a dictionary with no key before it, as in <dict><string/>.
    if (key ? !inDictionary || _open.back().keyPending : _top.has_value() || (inDictionary && !_open.back().keyPending))
        faults.push_back(Fault::NotAList);
    // The containers open above this element, before it is pushed.
    if (_open.size() > size_t(PropertyList::kMaxDepth)) faults.push_back(Fault::TooDeep);
    // Counted before the test, keys included.
    if (++_values > PropertyList::kMaxValues) faults.push_back(Fault::TooManyValues);
    if (!faults.empty()) return endsHere(std::move(faults));
    // Set at the key's start, so a second key straight after it fails the check above.
    if (key) _open.back().keyPending = true;
    if (isContainer(name)) {
        _open.push_back({addNode(name == "dict" ? "dict" : "array"), name == "dict", false, {}});
        return;
    }
    _scalar = name;
    _scalarText.clear();
    // The byte just after the start tag, where the value's text begins.
    _scalarBegin = size_t(XML_GetCurrentByteIndex(_parser) + XML_GetCurrentByteCount(_parser));
}

void XmlListModel::end() {
    if (!_endsWith.empty()) return;
    // An open scalar is what this end closes, since no element may start inside one.
    if (_scalar) return endScalar();
    if (_open.empty()) {
        // The wrapper, around no value.
        if (!_top) endsHere({Fault::NotAList});
        return;
    }
    // A dictionary closing on a key with no value.
    if (_open.back().dictionary && _open.back().keyPending) return endsHere({Fault::NotAList});
    const size_t node = _open.back().node;
    _open.pop_back();
    // A container is placed in its parent only once closed, after its children.
    place(node);
}

void XmlListModel::text(std::string_view piece) {
    if (!_endsWith.empty()) return;
    // Text may arrive in several pieces, so it is gathered until the element ends.
    if (_scalar && *_scalar != "true" && *_scalar != "false") {
        _scalarText += piece;
    } else if (!allSpace(piece)) {
        endsHere({Fault::NotAList});
    }
}

void XmlListModel::endScalar() {
    const std::string element = *std::exchange(_scalar, std::nullopt);
    if (element == "key") {
        // keyPending stays true until place takes the value.
        _open.back().key = _scalarText;
        return;
    }
    if (element == "true" || element == "false") return place(addNode(element));
    if (element == "string") return place(addNode("string " + plisttest::hexOf(_scalarText)));
    const Scalar kind = *scalarNamed(element);
    std::optional<std::string> line = plisttest::plistlibScalarLine(kind, _scalarText);
    if (!line) return endsHere({Fault::NotAList});
    // Must run during the end tag's event, while the parser's byte index stands there.
    noteRewrite();
    // The flag marks text plistlib reads but in a form writers do not make.
    place(addNode(std::move(*line), !writtenForm(kind, _scalarText)));
}

void XmlListModel::place(size_t node) {
    if (_open.empty()) {
        _top = node;
        return;
    }
    Open& open = _open.back();
    Node& container = _nodes[open.node];
    if (!open.dictionary) {
        container.children.push_back(node);
        return;
    }
    open.keyPending = false;
    // try_emplace keeps the first slot: for keys a, b, a the third value overwrites slot 0,
    // leaving two entries in the order a, b.
    const auto [slot, first] = container.slotOfKey.try_emplace(open.key, container.children.size());
    if (first) {
        container.keys.push_back(open.key);
        container.children.push_back(node);
    } else {
        container.children[slot->second] = node;
    }
}

void XmlListModel::noteRewrite() {
    // An empty element's end is reported at its tag, before its text would begin.
    const size_t end = std::max(size_t(XML_GetCurrentByteIndex(_parser)), _scalarBegin);
    const std::string_view raw = _text.substr(_scalarBegin, end - _scalarBegin);
    // Raw text with no reference, CDATA or comment reads alike in both readers.
    if (raw.find_first_of("&<") == std::string_view::npos) return;
    // Rewritten only where the decoded text is ASCII without '<' or '&', so it can stand raw.
    const bool standsRaw = std::all_of(_scalarText.begin(), _scalarText.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x80 && c != '<' && c != '&';
    });
    if (standsRaw) _rewrites.push_back({_scalarBegin, end, _scalarText});
}

XmlListModel::Lines XmlListModel::lines() const {
    Lines lines;
    // Nothing where the read must end; otherwise the constructor guarantees a top.
    if (_endsWith.empty()) appendLines(*_top, lines);
    return lines;
}

void XmlListModel::appendLines(size_t index, Lines& lines) const {
    const Node& node = _nodes[index];
    const bool dictionary = node.line == "dict";
    lines.form += node.line;
    // A container's line carries its child count, as "dict 2".
    if (dictionary || node.line == "array") lines.form += " " + std::to_string(node.children.size());
    lines.form += "\n";
    lines.libplistReadsOtherwise.push_back(node.libplistReadsOtherwise);
    for (size_t i = 0; i < node.children.size(); ++i) {
        if (dictionary) {
            // Each entry's key line gets a false flag, keeping one flag a line.
            lines.form += "key " + plisttest::hexOf(node.keys[i]) + "\n";
            lines.libplistReadsOtherwise.push_back(false);
        }
        appendLines(node.children[i], lines);
    }
}

std::string XmlListModel::libplistText() const {
    std::string out;
    const auto appendRaw = [&](std::string_view raw) {
        for (size_t i = 0; i < raw.size(); ++i) {
            const auto c = static_cast<unsigned char>(raw[i]);
            // A return, alone or before a line feed, becomes one line feed.
            if (c == '\r') {
                out += '\n';
                if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
            } else if (_latin1 && c >= 0x80) {
                char utf8[2];
                // Appends as many bytes as putUtf8 answers it wrote.
                out.append(utf8, platform::plist::putUtf8(utf8, c));
            } else {
                out += char(c);
            }
        }
    };
    // From after an ISO-8859-1 declaration, else from the start; rewrites follow in text order.
    size_t at = _declarationEnd;
    for (const Rewrite& rewrite : _rewrites) {
        appendRaw(_text.substr(at, rewrite.begin - at));
        out += rewrite.text;
        at = rewrite.end;
    }
    appendRaw(_text.substr(at));
    return out;
}

}  // namespace fuzzsupport
