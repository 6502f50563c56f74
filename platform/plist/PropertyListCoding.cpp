// PropertyList's reading and writing: the readers build the tree through one bounded builder
// (ListBuilder.h), the binary writer walks it.

// STD
#include <cstring>
#include <string>

// Platform
#include "platform/FileContents.h"
#include "platform/PropertyList.h"
#include "platform/plist/BinaryListReader.h"
#include "platform/plist/BinaryListWriter.h"
#include "platform/plist/ListBuilder.h"
#include "platform/plist/Utf8Text.h"
#include "platform/plist/XmlListReader.h"

namespace platform {

using namespace plist;

namespace {

PropertyList refused(PropertyList::ReadReport& report, std::string why) {
    report.refusal = std::move(why);
    return {};
}

}  // namespace

PropertyList PropertyList::fromMemory(const void* bytes, size_t length, const std::string& origin, ReadReport& report) {
    report = {};
    if (!bytes || length == 0) return refused(report, "empty");
    if (length > kMaxBytes) return refused(report, largerThan(kMaxBytes));
    ListBuilder builder;
    const Fault fault = isBinaryList(bytes, length) ? readBinaryList(static_cast<const uint8_t*>(bytes), length, builder)
                                                    : readXmlList(static_cast<const char*>(bytes), length, builder);
    if (fault != Fault::None) return refused(report, describe(fault));
    if (!builder.complete()) return refused(report, describe(Fault::NotAList));
    if (const size_t repeated = builder.repeatedKeys(); repeated == 1) {
        report.repeatedKeys = "the key '" + printable(builder.firstRepeatedKey()) + "' is repeated in its dictionary, the last value kept";
    } else if (repeated > 1) {
        report.repeatedKeys = "the key '" + printable(builder.firstRepeatedKey()) + "' and " + std::to_string(repeated - 1) +
                              " more are repeated in their dictionaries, the last value of each kept";
    }
    return builder.take();
}

bool PropertyList::toBinary(std::vector<uint8_t>& out) const {
    // Kept for the thread, so that writing a list again (the save after each move) allocates
    // nothing; what a large list grew is let go after it (BinaryListWriter::write).
    thread_local BinaryListWriter writer;
    return writer.write(*this, out);
}

}  // namespace platform
