#pragma once
// XML lists nested through markup that a count reading tags otherwise than libplist 2.2 does
// can be stepped around with: libplist honours double quotes inside tags, instructions and
// declarations, reads "<?>" as a whole instruction, keeps adding to a top array written empty,
// and builds whatever such a count skips. Each form nests one array more per level.

// STD
#include <string>
#include <vector>

// Test support
#include "tests/support/CaseName.h"

namespace plisttest {

/// A way to write nesting that libplist reads as arrays, one a level: the first level is
/// opened at the end of opening, and closed by closing (with the list); each further level is
/// opened by level (which may hold an empty array) and closed by "</array>".
struct NestingForm {
    const char* name;
    const char* opening;
    const char* level;
    const char* closing;
};

using case_name::PrintTo;

/// Every form, each named as a test.
inline std::vector<NestingForm> nestingForms() {
    const char* const kList = "</array></plist>";
    return {
        {"EmptyInstructionBeforeTheList", "<?><plist><array>", "<array>", kList},
        {"EmptyInstructionInEachLevel", "<plist><array><?>", "<array><?>", kList},
        {"QuotedEmptyTagEnd", "<plist><array a=\"/>\">", "<array a=\"/>\">", kList},
        {"QuotedClosingTag", "<plist><array a=\"</array>\">", "<array a=\"</array>\">", kList},
        {"QuotedCommentOpening", "<plist><array a=\"<!--\">", "<array a=\"<!--\">", kList},
        {"QuotedInstructionOpening", "<plist><array a=\"<?\">", "<array a=\"<?\">", kList},
        {"QuotedCdataOpening", "<plist><array a=\"<![CDATA[\">", "<array a=\"<![CDATA[\">", kList},
        {"QuotedCommentOpeningInAClosingTag", "<plist><array><array></array a=\"<!--\">", "<array>", kList},
        {"QuotedSubsetOpeningInADoctype", "<!DOCTYPE plist \"[\"><plist><array>", "<array>", kList},
        {"QuotedEndInADoctype", "<!DOCTYPE plist \"><!--\"><plist><array>", "<array>", kList},
        {"QuotedEndInADoctypeSubset", "<!DOCTYPE plist [ \"]><!--\" ]><plist><array>", "<array>", kList},
        {"QuotedEndInAnInstruction", "<?x \"?><!--\"?><plist><array>", "<array>", kList},
        {"CommentOpenedAsOneTag", "<plist><array><!--></array>-->", "<array><!--></array>-->", kList},
        {"CommentAndCdataInText", "<plist><array>",
         "<array><string>a<!--</array>--><![CDATA[</array><!--]]>b</string>", kList},
        {"SpacedClosingTags", "<plist><array><array></array ><dict></dict\n>", "<array>", "</array\t></plist>"},
        {"EmptyElementSpellings", "<plist><array>", "<array><array/><array /><dict a=\"/\"/><true\t/>", kList},
        // libplist adds what follows a top array written empty to it, wrapper closed or not.
        {"AfterAnEmptyTopArray", "<plist version=\"1.0\"><array/></plist>", "<array>", ""},
    };
}

/// form nested levels deep (at least one); closed, each level and the list are closed, else
/// the text ends open.
inline std::string nestedXml(const NestingForm& form, size_t levels, bool closed = true) {
    std::string text = form.opening;
    for (size_t i = 1; i < levels; ++i) text += form.level;
    if (!closed) return text;
    for (size_t i = 1; i < levels; ++i) text += "</array>";
    return text + form.closing;
}

/// The same, open, nested as deep as bytes of text allow.
inline std::string nestedXmlOfSize(const NestingForm& form, size_t bytes) {
    return nestedXml(form, 1 + (bytes - std::string(form.opening).size()) / std::string(form.level).size(), false);
}

}  // namespace plisttest
