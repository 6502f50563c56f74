// Our binary-list reader against libplist's on the same bytes.
// - Where both read, the trees are equal once libplist's ways are reconciled
//   (tests/support/LibplistCanonicalForm.h: ASCII text by its Latin-1 reading, keys held twice,
//   UIDs, an integer's sign by the width libplist keeps, dates by their double), but for a 16-byte
//   integer that only extends its sign: a negative integer, which libplist reads as its low 64 bits
//   with no sign (that value only, by its bits).
// - Where only libplist reads, ours must have refused on purpose: past a limit (nesting, values,
//   bytes held), an object on its own path, text holding a NUL or a lone surrogate, widths or
//   numbers past eight bytes, which libplist reads by their low eight, an object not between the
//   header and the offset table (libplist reads one in the header). (Null and fill markers and
//   keys that are no strings libplist refuses too.)
// - Where only ours reads, libplist's refusal must be a gap of its own: a UID of 2^32 or more,
//   UTF-16 text of no units (which no writer makes: empty text is ASCII).
// Our limits are checked against a count of our own (fuzz/support/BinaryListSurvey.h): what we
// read is within them, and what we refuse for nesting or for a cycle has it. libplist is handed
// only the lists the survey finds safe for it: it recurses once a level and copies an object for
// every reference, so a deep, shared or cyclic list would take its stack or gigabytes.

// STD
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// Glintor
#include "fuzz/support/BinaryListSurvey.h"
#include "fuzz/support/FormLines.h"
#include "platform/PropertyList.h"
#include "platform/plist/BinaryListReader.h"
#include "platform/plist/ListBuilder.h"
#include "tests/support/LibplistCanonicalForm.h"

namespace {

using platform::PropertyList;
using platform::plist::Fault;

[[noreturn]] void fail(const char* why, const std::string& detail = "") {
    std::fprintf(stderr, "binary_list_reader: %s %s\n", why, detail.c_str());
    __builtin_trap();
}

bool isLimit(Fault fault) { return fault == Fault::TooDeep || fault == Fault::TooManyValues || fault == Fault::TooManyBytes; }

/// Whether our line and libplist's are one negative 16-byte integer of the list, which libplist
/// reads with no sign.
bool sameNegativeSixteenBytes(std::string_view ours, std::string_view theirs, const fuzzsupport::BinaryListSurvey& survey) {
    constexpr std::string_view kInteger = "integer ";
    if (!ours.starts_with("integer -") || !theirs.starts_with(kInteger)) return false;
    const uint64_t bits = uint64_t(std::stoll(std::string(ours.substr(kInteger.size()))));
    const auto& negatives = survey.negativeSixteenByteIntegers;
    return std::to_string(bits) == theirs.substr(kInteger.size()) &&
           std::find(negatives.begin(), negatives.end(), bits) != negatives.end();
}

/// Holds our reading to libplist's, line by line.
void compareWithLibplist(const PropertyList& ours, const plisttest::LibplistTree& theirs,
                         const fuzzsupport::BinaryListSurvey& survey) {
    const std::string difference = fuzzsupport::unexcusedDifference(
        plisttest::canonicalForm(ours, plisttest::Grain::Libplist),
        plisttest::libplistForm(theirs.get(), plisttest::LibplistReader::Binary),
        [&](size_t, std::string_view mine, std::string_view other) { return sameNegativeSixteenBytes(mine, other, survey); });
    if (!difference.empty()) fail("trees differ", difference);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!platform::plist::isBinaryList(data, size)) return 0;
    platform::plist::ListBuilder builder;
    const Fault fault = platform::plist::readBinaryList(data, size, builder);
    const PropertyList ours = builder.take();
    const fuzzsupport::BinaryListSurvey survey = fuzzsupport::surveyBinaryList(data, size);

    if (fault == Fault::None &&
        (survey.cycle || survey.height > uint64_t(PropertyList::kMaxDepth) || survey.values > PropertyList::kMaxValues))
        fail("read past a limit", "height " + std::to_string(survey.height) + ", values " + std::to_string(survey.values));
    if (fault == Fault::TooDeep && survey.height <= uint64_t(PropertyList::kMaxDepth)) fail("refused as too deep");
    if (fault == Fault::Cycle && !survey.cycle) fail("refused for a cycle");
    if (fault == Fault::NulInString && !survey.nulInText) fail("refused for a NUL");
    if (isLimit(fault) || fault == Fault::Cycle || !survey.safeForLibplist()) return 0;

    const plisttest::LibplistTree theirs = plisttest::libplistRead(data, size);
    if (fault == Fault::None) {
        if (!theirs && !survey.uidPast32Bits && !survey.emptyUtf16) fail("libplist refuses what we read");
        if (theirs) compareWithLibplist(ours, theirs, survey);
        return 0;
    }
    // A refusal libplist does not share must be for a form of its kind that the list holds.
    const bool onPurpose = fault == Fault::NulInString ||
                           (fault == Fault::MalformedBinary &&
                            (survey.loneSurrogate || survey.widerThan64Bits || survey.wideWidths || survey.objectOutside));
    if (theirs && !onPurpose) fail("we refuse what libplist reads", platform::plist::describe(fault));
    return 0;
}
