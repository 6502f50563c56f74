// Only plain http and https addresses reach the opener, and they reach it as one
// argument, untouched by any shell. The opener here is a recorder script, never a browser.

// STD
#include <filesystem>

// GoogleTest
#include <gtest/gtest.h>

// Glintor
#include "platform/services/AddressOpener.h"
#include "tests/support/RecordingAddressOpener.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

// The directory is declared before the opener, so it exists when the recorder is built from it and
// is destroyed only after the recorder.
class AddressOpenerTest : public testing::Test {
protected:
    TemporaryDirectory directory;
    RecordingAddressOpener opener{directory};
};

}  // namespace

TEST_F(AddressOpenerTest, AWebAddressReachesTheOpenerAsItsOneArgument) {
    const std::string url = "https://example.com/app/id123?l=zh&mt=8";
    ASSERT_TRUE(platform::openAddress(url));
    // A record holds the argument count and then each argument on its own line, so "1" followed by
    // the whole address shows it arrived as a single argument.
    EXPECT_EQ(opener.nextRecord(), "1\n" + url + "\n");
}

TEST_F(AddressOpenerTest, NoShellInterpretsTheAddress) {
    const std::string marker = directory.file("shell-ran");
    // The address holds command substitution, backticks, a pipe, an ampersand and quotes, each of
    // which would run touch on the marker if a shell read it.
    const std::string url = "http://example.com/$(touch${IFS}" + marker + ");`touch${IFS}" + marker + "`|x&y'\"";
    ASSERT_TRUE(platform::openAddress(url));
    EXPECT_EQ(opener.nextRecord(), "1\n" + url + "\n");
    // The marker's absence shows that neither substitution ran.
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(AddressOpenerTest, AnythingButAPlainWebAddressIsRefused) {
    const char* refused[] = {
        "",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "ftp://example.com/file",
        "mailto:someone@example.com",
        "social-example://page/1",
        "https://",
        "http:/example.com",
        " https://example.com",
        "https://example.com/a b",
        "https://example.com/\n--help",
        "https://example.com/\x7f",
        "-https://example.com",
    };
    // Each one is refused: other schemes, an empty host, a single slash, a leading space or dash,
    // and a space, newline or DEL inside.
    for (const char* url : refused) EXPECT_FALSE(platform::openAddress(url)) << url;
    EXPECT_TRUE(platform::openAddress("HTTPS://Example.com/")) << "the scheme is case-insensitive";
    EXPECT_EQ(opener.nextRecord(), "1\nHTTPS://Example.com/\n") << "only the accepted address ran the opener";
}

TEST_F(AddressOpenerTest, AnOpenerThatCannotStartIsAFailure) {
    // The opener is pointed at a file that does not exist, so starting it fails.
    platform::setAddressOpenerProgram(directory.file("no-such-opener"));
    EXPECT_FALSE(platform::openAddress("https://example.com/"));
}
