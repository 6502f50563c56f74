// Our XML list reader beside libplist's plist_from_xml on the same bytes. Where both read, the
// trees are equal once libplist's ways are reconciled (tests/support/LibplistCanonicalForm.h),
// but for returns libplist keeps (in a key they can make two of ours one of libplist's), values
// whose text is in a form libplist reads otherwise than plistlib (below), and text declared in
// another encoding than UTF-8, whose bytes libplist keeps as they are. libplist also leaves
// references unread in the text of data, integers, reals and dates, and reads one part of a
// data's text that a comment or CDATA section divides: it is handed such a value's text as XML
// reads it (PlainPass::noteRewrite), so the value is still compared. Where libplist reads and
// we refuse, the refusal is one of our limits or the encoding, or the text holds a form we refuse
// on purpose, found by a plain expat pass apart from the reader:
// - text that is no well-formed XML (libplist reads much that is not);
// - a DOCTYPE with an internal subset, an entity reference expat skips;
// - an element of no plist kind, a wrapper but around the top value, an element inside a
//   value's text, text other than spaces between values or in <true/> and <false/>;
// - a dictionary whose entries are not a key then a value, no top value or two;
// - a value's text in a form other than the one writers make: integers in decimal without
//   zeros before them, reals as digits with a point and an exponent, dates to the second,
//   base64 (libplist reads integers as C's strtoll reads them, octal too, and dates its own way).
// Anything else traps.

// STD
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// POSIX
#include <strings.h>

// expat
#include <expat.h>

// Platform
#include "platform/plist/ListBuilder.h"
#include "platform/plist/XmlListReader.h"
#include "platform/plist/XmlScalarText.h"
#include "fuzz/support/FuzzSupport.h"
#include "tests/support/LibplistCanonicalForm.h"

namespace {

using platform::plist::Fault;

bool allSpace(std::string_view text) { return text.find_first_not_of(" \t\n\r") == std::string_view::npos; }
bool allDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

/// Whether a value's text is in the form writers make of it.
bool writtenForm(std::string_view element, std::string_view text) {
    if (element == "integer") {
        const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
        return allDigits(digits) && (digits.size() == 1 || digits[0] != '0') && digits.size() <= 18;
    }
    if (element == "real") {
        std::string_view rest = text.starts_with('-') ? text.substr(1) : text;
        const size_t point = rest.find('.');
        if (point == std::string_view::npos || !allDigits(rest.substr(0, point))) return false;
        rest.remove_prefix(point + 1);
        const size_t e = rest.find('e');
        if (!allDigits(rest.substr(0, e))) return false;
        if (e == std::string_view::npos) return true;
        const std::string_view exponent = rest.substr(e + 1);
        return (exponent.starts_with('-') || exponent.starts_with('+')) && allDigits(exponent.substr(1));
    }
    if (element == "date") {
        return text.size() == 20 && text[4] == '-' && text[7] == '-' && text[10] == 'T' && text[13] == ':' &&
               text[16] == ':' && text[19] == 'Z' && platform::plist::readDateText(text).has_value();
    }
    if (element == "data") {
        std::vector<uint8_t> bytes;
        return platform::plist::readBase64Text(text, bytes);
    }
    return true;
}

/// What a plain expat pass sees of the text: whether it is well-formed, whether it holds a form
/// we refuse on purpose, and the text of each value in order (strings, keys excluded, and
/// scalars alike; containers and booleans with an empty text).
struct PlainPass {
    bool wellFormed = false;
    bool refusedForm = false;
    bool valueNotWritten = false;  // a value's text in another form than writers make
    bool keyHoldsALineBreak = false;
    bool declaresAnotherEncoding = false;  // than UTF-8
    size_t maxDepth = 0;
    std::vector<std::pair<std::string, std::string>> values;  // element, text
    /// The raw bytes of a value's text that libplist would read otherwise than XML, and what
    /// XML reads there (see libplistText).
    struct Rewrite {
        size_t begin, end;
        std::string text;
    };
    std::vector<Rewrite> rewrites;

    struct Open {
        std::string element;
        bool keyNext = true;  // in a dictionary
    };
    std::vector<Open> open;
    std::optional<std::string> scalar;
    size_t insideScalar = 0;  // elements open inside it
    bool scalarHeldElement = false;
    size_t scalarBegin = 0;  // the raw offset of its text
    std::string text;
    bool started = false, topDone = false;
    std::string_view bytes;
    XML_Parser parser = nullptr;  // while it parses

    void value(const std::string& element) {
        if (open.empty() || open.back().element == "plist") {
            refusedForm |= topDone;
            topDone = true;
        }
        const bool isKey = element == "key";
        if (!open.empty() && open.back().element == "dict") {
            if (isKey != open.back().keyNext) refusedForm = true;
            open.back().keyNext = !isKey;
        } else if (isKey) {
            refusedForm = true;
        }
    }
    void start(const std::string& element) {
        static const char* const kKnown[] = {"plist", "dict", "array", "key", "string", "integer",
                                             "real",  "true", "false", "date", "data"};
        if (std::find(std::begin(kKnown), std::end(kKnown), element) == std::end(kKnown)) refusedForm = true;
        if (scalar) {
            refusedForm = true;
            scalarHeldElement = true;
            ++insideScalar;
            return;
        }
        if (element == "plist") {
            if (started) refusedForm = true;
        } else {
            value(element);
        }
        started = true;
        if (element == "dict" || element == "array" || element == "plist") {
            open.push_back({element});
            if (element != "plist") values.emplace_back(element, "");
            maxDepth = std::max(maxDepth, open.size());
        } else {
            scalar = element;
            text.clear();
            scalarHeldElement = false;
            scalarBegin = size_t(XML_GetCurrentByteIndex(parser) + XML_GetCurrentByteCount(parser));
        }
    }
    void end() {
        if (insideScalar > 0) {
            --insideScalar;
            return;
        }
        if (scalar) {
            if (*scalar == "true" || *scalar == "false") refusedForm |= !allSpace(text);
            if (*scalar != "key") {
                noteRewrite();
                valueNotWritten |= !writtenForm(*scalar, text);
                values.emplace_back(*scalar, text);
            } else {
                keyHoldsALineBreak |= text.find_first_of("\r\n") != std::string::npos;
            }
            scalar.reset();
            return;
        }
        if (open.back().element == "dict" && !open.back().keyNext) refusedForm = true;
        if (open.back().element == "plist" && !topDone) refusedForm = true;
        open.pop_back();
    }
    void characters(std::string_view piece) {
        if (scalar) {
            text += piece;
        } else if (!allSpace(piece)) {
            refusedForm = true;
        }
    }

    /// libplist leaves references in the text of data, integers, reals and dates unread (its
    /// base64 skips the '&', '#' and ';' of "&#13;" and reads the digits), and of a data's text
    /// that a comment or CDATA section divides it reads one part; so such a value whose raw text
    /// holds markup is handed to libplist as the text XML reads there, where that can stand raw.
    void noteRewrite() {
        static const char* const kRawText[] = {"data", "integer", "real", "date"};
        if (scalarHeldElement || std::find(std::begin(kRawText), std::end(kRawText), *scalar) == std::end(kRawText)) return;
        // An empty element's end is reported at its tag, before its text would begin.
        const size_t end = std::max(size_t(XML_GetCurrentByteIndex(parser)), scalarBegin);
        const std::string_view raw = bytes.substr(scalarBegin, end - scalarBegin);
        if (raw.find_first_of("&<") == std::string_view::npos) return;
        const bool standsRaw = std::all_of(text.begin(), text.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x80 && c != '<' && c != '&';
        });
        if (standsRaw) rewrites.push_back({scalarBegin, end, text});
    }

    explicit PlainPass(std::string_view input) : bytes(input) {
        const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> owner(XML_ParserCreate(nullptr), XML_ParserFree);
        parser = owner.get();
        XML_SetUserData(parser, this);
        XML_SetElementHandler(
            parser, [](void* self, const XML_Char* name, const XML_Char**) { static_cast<PlainPass*>(self)->start(name); },
            [](void* self, const XML_Char*) { static_cast<PlainPass*>(self)->end(); });
        XML_SetCharacterDataHandler(parser, [](void* self, const XML_Char* s, int length) {
            static_cast<PlainPass*>(self)->characters(std::string_view(s, size_t(length)));
        });
        XML_SetStartDoctypeDeclHandler(parser, [](void* self, const XML_Char*, const XML_Char*, const XML_Char*, int subset) {
            static_cast<PlainPass*>(self)->refusedForm |= subset != 0;
        });
        XML_SetSkippedEntityHandler(parser, [](void* self, const XML_Char*, int) {
            static_cast<PlainPass*>(self)->refusedForm = true;
        });
        XML_SetXmlDeclHandler(parser, [](void* self, const XML_Char*, const XML_Char* encoding, int) {
            static_cast<PlainPass*>(self)->declaresAnotherEncoding |= encoding && strcasecmp(encoding, "UTF-8") != 0;
        });
        wellFormed = XML_Parse(parser, bytes.data(), int(bytes.size()), XML_TRUE) == XML_STATUS_OK;
        if (!topDone) refusedForm = true;
        parser = nullptr;
    }
};

/// The text handed to libplist: the input, with the values PlainPass::noteRewrite names written
/// as XML reads them.
std::string libplistText(std::string_view bytes, const PlainPass& plain) {
    std::string out;
    size_t at = 0;
    for (const PlainPass::Rewrite& rewrite : plain.rewrites) {
        out.append(bytes.substr(at, rewrite.begin - at)).append(rewrite.text);
        at = rewrite.end;
    }
    return out.append(bytes.substr(at));
}

/// The lines of a canonical form.
std::vector<std::string_view> linesOf(std::string_view form) {
    std::vector<std::string_view> lines;
    for (size_t start = 0; start < form.size();) {
        const size_t end = form.find('\n', start);
        lines.push_back(form.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

/// A string's or key's line of libplist's form with its returns read as XML reads them: "\r\n"
/// and a lone "\r" as "\n" (libplist keeps them).
std::string returnsAsLineFeeds(std::string_view line) {
    const size_t space = line.find(' ');
    std::string out(line.substr(0, space + 1));
    const std::string_view hex = line.substr(space + 1);
    for (size_t i = 0; i < hex.size(); i += 2) {
        if (hex.substr(i, 2) != "0d") {
            out += hex.substr(i, 2);
        } else if (hex.substr(i + 2, 2) != "0a") {
            out += "0a";
        }
    }
    return out;
}

/// Whether our form and libplist's differ only in values whose text writers would not make, and
/// in returns libplist keeps.
bool sameButUnwrittenValues(std::string_view ours, std::string_view libplist, const PlainPass& plain) {
    const std::vector<std::string_view> a = linesOf(ours), b = linesOf(libplist);
    if (a.size() != b.size()) return false;
    size_t value = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const bool isValue = !a[i].starts_with("key ");
        const bool text = a[i].starts_with("string ") || a[i].starts_with("key ");
        if (a[i] != b[i] && !(text && returnsAsLineFeeds(b[i]) == a[i])) {
            if (!isValue || value >= plain.values.size()) return false;
            const auto& [element, text] = plain.values[value];
            if (writtenForm(element, text) || a[i].substr(0, 4) != b[i].substr(0, 4)) return false;
        }
        value += isValue;
    }
    return true;
}

/// The longest text handed to libplist (see below).
constexpr size_t kLibplistBytes = 64 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzSetUp();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::plist::ListBuilder builder;
    const Fault fault = platform::plist::readXmlList(text.data(), text.size(), builder);
    if (fault == Fault::None && !builder.complete()) __builtin_trap();
    if (fault == Fault::WideText) return 0;
    const PlainPass plain(text);
    // libplist recurses a level a call and reads what is not XML in its own ways: it is handed
    // only well-formed text of few levels, as the old pre-scan handed it lists; and, as it grows
    // text by realloc, which ASan always copies, only text short enough to read in time.
    if (!plain.wellFormed || plain.maxDepth > 300 || size > kLibplistBytes) {
        if (fault == Fault::None && !plain.wellFormed) __builtin_trap();
        return 0;
    }
    const std::string forLibplist = libplistText(text, plain);
    const plisttest::LibplistTree libplist = plisttest::libplistRead(forLibplist.data(), forLibplist.size());
    if (!libplist) return 0;
    if (fault != Fault::None) {
        const bool limit = fault == Fault::TooDeep || fault == Fault::TooManyValues || fault == Fault::TooManyBytes;
        if (!limit && !plain.refusedForm && !plain.valueNotWritten) __builtin_trap();
        return 0;
    }
    // libplist keeps a declared encoding's bytes as they are.
    if (plain.declaresAnotherEncoding) return 0;
    // A raw return in a key stays a return in libplist, where XML reads it as a line feed.
    if (plain.keyHoldsALineBreak && text.find('\r') != std::string_view::npos) return 0;
    const std::string ours = plisttest::canonicalForm(builder.take(), plisttest::Grain::Libplist);
    const std::string theirs = plisttest::libplistForm(libplist.get(), plisttest::LibplistReader::Xml);
    if (ours != theirs && !sameButUnwrittenValues(ours, theirs, plain)) __builtin_trap();
    return 0;
}
