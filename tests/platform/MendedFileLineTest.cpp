// A data file's read says what it mended in one line, once the read is done, and nothing when it
// mended nothing.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <string>
#include <vector>

// Platform
#include "platform/MendedFileLine.h"

namespace {

TEST(MendedFileLineTest, SaysEveryMendTogetherOnceTheReadIsDone) {
    // Each case gives a path, the mends added in order and the exact text expected on stderr once
    // the read is done.
    const struct {
        const char* name;
        std::string path;
        std::vector<std::string> mends;
        std::string said;
    } cases[] = {
        {"nothing mended", "/data/Store.plist", {}, ""},
        {"only empty mends", "/data/Store.plist", {"", ""}, ""},
        {"one mend", "/data/Store.plist", {"Owned is not a list, none kept"},
         "Reader: in '/data/Store.plist', Owned is not a list, none kept\n"},
        {"mends in order, an empty one left out",
         "/data/Store.plist",
         {"the key 'Owned' is repeated in its dictionary, the last value kept", "", "Owned is not a list, none kept"},
         "Reader: in '/data/Store.plist', the key 'Owned' is repeated in its dictionary, the last value kept; Owned is "
         "not a list, none kept\n"},
        {"no file named", "", {"'IdentifierPrefix' is not a string, read as empty"},
         "Reader: 'IdentifierPrefix' is not a string, read as empty\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        {
            // Mends are joined in order with "; ", empty ones left out, after "Reader: in
            // '<path>', ". With no path the prefix is only "Reader: ".
            platform::MendedFileLine line("Reader", c.path);
            for (const std::string& mend : c.mends) line.add(mend);
            // Nothing is printed while the line still lives, however many mends were added.
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "said only once the read is done";
            // Capture again, so the text printed when line goes out of scope at the closing brace
            // is caught.
            testing::internal::CaptureStderr();
        }
        // Empty when every mend was empty or none were added; otherwise exactly one line ending in
        // a newline.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
    }
}

}  // namespace
