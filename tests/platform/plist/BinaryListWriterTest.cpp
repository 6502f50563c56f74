// What our binary writer writes, and what it holds once written.

// STD
#include <cstdint>
#include <vector>

// The allocation counts of AddressSanitizer, which the test build has (a build without it
// leaves out the tests that count allocations).
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
#define GLINTOR_ALLOCATION_HOOKS 1
#endif
#endif

// GoogleTest
#include <gtest/gtest.h>

// Glintor
#include "platform/PropertyList.h"
#include "platform/plist/BinaryListWriter.h"

using platform::PropertyList;
using platform::plist::BinaryListWriter;

namespace {

PropertyList integers(int64_t from, int64_t count) {
    PropertyList array = PropertyList::newArray();
    for (int64_t i = 0; i < count; ++i) array.append(PropertyList::ofInteger(from + i));
    return array;
}

}  // namespace

#if GLINTOR_ALLOCATION_HOOKS
TEST(BinaryListWriterTest, ALargerListsScratchIsLetGoAfterItsWrite) {
    BinaryListWriter writer;
    const size_t before = __sanitizer_get_current_allocated_bytes();
    std::vector<uint8_t> out;
    ASSERT_TRUE(writer.write(integers(0, BinaryListWriter::kKeptValues + 1), out));
    out = std::vector<uint8_t>();
    EXPECT_EQ(__sanitizer_get_current_allocated_bytes(), before);
    // A smaller one's is kept for the next.
    ASSERT_TRUE(writer.write(integers(0, 100), out));
    out = std::vector<uint8_t>();
    EXPECT_GT(__sanitizer_get_current_allocated_bytes(), before);
}
#endif
