// Sharing in the real program: with no social account (the shipped settings) the title
// scene has no "Share" button; with one set up in the data directory's settings the button
// shows under "LeaderBoard" and a tap opens the share sheet over the dimmed title scene.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <array>
#include <fstream>
#include <string>
#include <sys/stat.h>

// Platform
#include "platform/ImageDecoder.h"
#include "platform/PropertyList.h"

// Glintor
#include "tests/e2e/GlintorSession.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

constexpr uint64_t kShareTap = 20, kEnd = 40;

/// Left of its label, a wide menu button ("button1.png") is this blue.
bool isWideButton(const std::array<int, 3>& rgb) {
    constexpr std::array<int, 3> kBlue = {57, 44, 156};
    for (int i = 0; i < 3; ++i)
        if (std::abs(rgb[i] - kBlue[i]) > 20) return false;
    return true;
}

int brightness(const std::array<int, 3>& rgb) { return rgb[0] + rgb[1] + rgb[2]; }

/// A data directory whose settings give the device a Twitter account.
void setUpTwitter(const std::string& dataDir) {
    platform::PropertyList available = platform::PropertyList::newArray();
    available.append(platform::PropertyList::ofString("Twitter"));
    platform::PropertyList social = platform::PropertyList::newDictionary();
    social.set("Available", available);
    platform::PropertyList settings = platform::PropertyList::newDictionary();
    settings.set("SocialServices", social);
    const std::vector<uint8_t> bytes = settings.toBinary();
    std::ofstream(dataDir + "/services.plist", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST(SharingE2ETest, TheShareButtonShowsOnlyWithAnAccountAndOpensTheSheet) {
    const TemporaryDirectory temporary;
    const std::string plain = temporary.file("plain"), twitter = temporary.file("twitter"),
                      tapped = temporary.file("tapped");
    for (const std::string& dir : {plain, twitter, tapped}) mkdir(dir.c_str(), 0700);
    setUpTwitter(twitter);
    setUpTwitter(tapped);
    GlintorSession plainSession(plain), twitterSession(twitter), tappedSession(tapped);
    const CGPoint c = plainSession.center();
    const CGPoint share = {c.x - 60, c.y - 120}, title = {c.x, plainSession.design().height - 40};
    tappedSession.tap(kShareTap, {c.x, c.y - 120});
    for (GlintorSession* session : {&plainSession, &twitterSession, &tappedSession}) ASSERT_EQ(session->run(kEnd), 0);

    const auto plainImage = platform::decodeImageFile(plainSession.screenshot(), 4096);
    const auto twitterImage = platform::decodeImageFile(twitterSession.screenshot(), 4096);
    const auto tappedImage = platform::decodeImageFile(tappedSession.screenshot(), 4096);
    ASSERT_TRUE(plainImage && twitterImage && tappedImage);
    EXPECT_FALSE(isWideButton(plainSession.pixelAt(*plainImage, share))) << "no account: no button";
    EXPECT_TRUE(isWideButton(twitterSession.pixelAt(*twitterImage, share)));
    EXPECT_TRUE(isWideButton(plainSession.pixelAt(*plainImage, {c.x - 60, c.y - 60}))) << "LeaderBoard stays";
    // The sheet's backdrop dims the scene around its panel.
    EXPECT_LT(brightness(tappedSession.pixelAt(*tappedImage, title)),
              brightness(twitterSession.pixelAt(*twitterImage, title)) * 3 / 4);
}

}  // namespace
