// Our XML list reader held to two other readings of the same bytes:
// - fuzz/support/XmlListModel.h's, a plain expat pass apart from the reader: where the read must
//   end and with which faults, and where it must complete, the tree Python's plistlib reads, every
//   value compared, at every length;
// - libplist's plist_from_xml, where our read completes on text short enough for it (below): the
//   same tree once libplist's ways are reconciled (tests/support/LibplistCanonicalForm.h), handed
//   the text in the form it reads as XML does (XmlListModel::libplistText). A value whose text is
//   in a form writers do not make, which libplist reads otherwise than plistlib, is held to the
//   model alone, that value only.
// No text the fuzzer makes (max_len, 256 KiB) holds near the bytes a read may hold, so a refusal
// for bytes, which the model never expects, traps as well. Anything else traps, naming the first
// line that differs.

// STD
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// Glintor
#include "fuzz/support/FormLines.h"
#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/XmlListModel.h"
#include "platform/plist/ListBuilder.h"
#include "platform/plist/XmlListReader.h"
#include "tests/support/LibplistCanonicalForm.h"

namespace {

using platform::PropertyList;
using platform::plist::Fault;

[[noreturn]] void fail(const char* why, const std::string& detail = "") {
    std::fprintf(stderr, "xml_list_reader: %s %s\n", why, detail.c_str());
    __builtin_trap();
}

/// UTF-16 and UTF-32 text: a byte-order mark, or a NUL beside the first character.
bool isWideText(std::string_view text) {
    return text.starts_with("\xFE\xFF") || text.starts_with("\xFF\xFE") ||
           (text.size() >= 2 && (text[0] == '\0' || text[1] == '\0'));
}

/// The longest text handed to libplist: it grows text by realloc, which ASan always copies, so
/// only text this short reads in time.
constexpr size_t kLibplistBytes = 64 * 1024;

/// Holds our reading to libplist's, line by line, but for the lines the model says libplist reads
/// otherwise.
void compareWithLibplist(const PropertyList& ours, const fuzzsupport::XmlListModel& model,
                         const fuzzsupport::XmlListModel::Lines& lines) {
    const std::string text = model.libplistText();
    const plisttest::LibplistTree libplist = plisttest::libplistRead(text.data(), text.size());
    if (!libplist) return;
    const std::string difference = fuzzsupport::unexcusedDifference(
        plisttest::canonicalForm(ours, plisttest::Grain::Libplist),
        plisttest::libplistForm(libplist.get(), plisttest::LibplistReader::Xml),
        [&](size_t line, std::string_view, std::string_view) { return bool(lines.libplistReadsOtherwise[line]); });
    if (!difference.empty()) fail("libplist reads otherwise", difference);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzSetUp();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::plist::ListBuilder builder;
    const Fault fault = platform::plist::readXmlList(text.data(), text.size(), builder);
    if (fault == Fault::None && !builder.complete()) fail("read without a top value");
    if (fault == Fault::WideText) {
        if (!isWideText(text)) fail("refused as wide text");
        return 0;
    }
    const fuzzsupport::XmlListModel model(text);
    const std::vector<Fault>& endsWith = model.endsWith();
    if (fault != Fault::None) {
        if (std::find(endsWith.begin(), endsWith.end(), fault) == endsWith.end())
            fail("refused, as", platform::plist::describe(fault));
        return 0;
    }
    if (!endsWith.empty()) fail("read a list it must refuse, as", platform::plist::describe(endsWith.front()));
    const PropertyList ours = builder.take();
    const fuzzsupport::XmlListModel::Lines lines = model.lines();
    const std::string mine = plisttest::canonicalForm(ours, plisttest::Grain::Plistlib);
    if (mine != lines.form) fail("read otherwise than plistlib", fuzzsupport::firstDifference(mine, lines.form));
    if (size <= kLibplistBytes) compareWithLibplist(ours, model, lines);
    return 0;
}
