// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/base/VXConfiguration.h"
#include "platform/MainScreen.h"
#include "tests/support/GLTest.h"

namespace {

TEST(VXConfigurationTest, ReportsThePhonePlatformVersionNotTheKernels) {
    // The expected value is "15.6" packed one component per byte from the top: 15 in bits 24 to
    // 31, 6 in bits 16 to 23, and zero in the two low bytes.
    EXPECT_EQ(VXConfiguration::sharedConfiguration()->OSVersion(), (15u << 24) + (6u << 16));
}

TEST(VXConfigurationTest, PacksVersionStrings) {
    // Each row is a version string and its packed form. Dot-separated components fill bytes from
    // the top down, so "17.0.1" packs as 17<<24 + 0<<16 + 1<<8. Components left out count as zero.
    // Per the rows, "beta" adds nothing and the empty string packs to 0.
    const struct {
        const char* version;
        uint32_t packed;
    } cases[] = {
        {"15.6", (15u << 24) + (6u << 16)},
        {"17.0.1", (17u << 24) + (1u << 8)},
        {"4", 4u << 24},
        {"1.2.3.4", (1u << 24) + (2u << 16) + (3u << 8) + 4u},
        // Only four components fit; later ones are ignored instead of shifting below bit 0.
        {"1.2.3.4.5.6", (1u << 24) + (2u << 16) + (3u << 8) + 4u},
        // Each component is clamped to its byte, never spilling into the next.
        {"300.999.1", (255u << 24) + (255u << 16) + (1u << 8)},
        {"16.beta", 16u << 24},
        {"", 0},
    };
    // The version string goes into the failure message so a failing row can be told apart.
    for (const auto& c : cases) EXPECT_EQ(vxPackSystemVersion(c.version), c.packed) << c.version;
}

TEST(VXConfigurationTest, DeviceKindTable) {
    using platform::DeviceIdiom;
    // Each row maps an idiom, a size in points and a scale to a device kind. Per the rows, a
    // phone's orientation does not matter (320x480 and 480x320 agree). Both 320x568 and 375x667
    // give the iPhone5 kinds, and a scale above 1 picks the retina kind. A tablet depends on scale
    // alone, even when it reports a phone's size.
    const struct {
        DeviceIdiom idiom;
        CGSize points;
        float scale;
        int32_t kind;
    } cases[] = {
        {DeviceIdiom::Phone, {320, 480}, 1, kVXDeviceiPhone},
        {DeviceIdiom::Phone, {320, 480}, 2, kVXDeviceiPhoneRetinaDisplay},
        {DeviceIdiom::Phone, {480, 320}, 2, kVXDeviceiPhoneRetinaDisplay},
        {DeviceIdiom::Phone, {320, 568}, 1, kVXDeviceiPhone5},
        {DeviceIdiom::Phone, {320, 568}, 2, kVXDeviceiPhone5RetinaDisplay},
        {DeviceIdiom::Phone, {375, 667}, 2, kVXDeviceiPhone5RetinaDisplay},
        {DeviceIdiom::Tablet, {768, 1024}, 1, kVXDeviceiPad},
        {DeviceIdiom::Tablet, {768, 1024}, 2, kVXDeviceiPadRetinaDisplay},
        {DeviceIdiom::Tablet, {320, 480}, 2, kVXDeviceiPadRetinaDisplay},
    };
    // The failure message shows the size and scale in the form "320x480@2".
    for (const auto& c : cases)
        EXPECT_EQ(vxDeviceKindFor(c.idiom, c.points, c.scale), c.kind)
            << c.points.width << "x" << c.points.height << "@" << c.scale;
}

// The expected kind changes with each profile set here, so runningDevice must read the main screen
// each time it is asked.
TEST(VXConfigurationTest, RunningDeviceFollowsTheMainScreen) {
    const struct {
        const char* profile;
        int32_t kind;
    } cases[] = {
        {"phone", kVXDeviceiPhone},
        {"phone-retina", kVXDeviceiPhoneRetinaDisplay},
        {"tall-phone", kVXDeviceiPhone5RetinaDisplay},
        // Scale 3 runs at content scale 2.
        {"long-phone", kVXDeviceiPhone5RetinaDisplay},
        {"tablet", kVXDeviceiPad},
        {"tablet-retina", kVXDeviceiPadRetinaDisplay},
    };
    for (const auto& c : cases) {
        // named is dereferenced without a check, so every profile listed above must exist.
        platform::MainScreen::setProfile(*platform::DeviceProfile::named(c.profile));
        EXPECT_EQ(VXConfiguration::sharedConfiguration()->runningDevice(), c.kind) << c.profile;
    }
    // Putting the default profile back keeps later tests in the process from running as the last
    // row's tablet. Per the next check, the default counts as a tall retina phone.
    platform::MainScreen::setProfile(platform::DeviceProfile::defaultProfile());
    EXPECT_EQ(VXConfiguration::sharedConfiguration()->runningDevice(), kVXDeviceiPhone5RetinaDisplay);
}

TEST(VXConfigurationTest, ExtensionsMatchWholeWordsOnly) {
    // The second entry has "GL_EXT_discard_framebuffer" as its prefix, so a plain substring search
    // would match it. Only whole space-separated names may count. A bare prefix such as "GL_EXT"
    // matches nothing, and neither does an empty list or an empty name.
    const char* list = "GL_OES_a GL_EXT_discard_framebuffer_more GL_EXT_b";
    EXPECT_FALSE(vxExtensionListContains(list, "GL_EXT_discard_framebuffer"));
    EXPECT_TRUE(vxExtensionListContains(list, "GL_OES_a"));
    EXPECT_TRUE(vxExtensionListContains(list, "GL_EXT_b"));
    EXPECT_FALSE(vxExtensionListContains(list, "GL_EXT"));
    EXPECT_FALSE(vxExtensionListContains("", "GL_OES_a"));
    EXPECT_FALSE(vxExtensionListContains(list, ""));
}

using VXConfigurationGLTest = GLTest;

TEST_F(VXConfigurationGLTest, ReadsLimitsFromTheCurrentContext) {
    // The configuration's limits are checked against direct glGetIntegerv queries on the context
    // that is current during the test.
    VXConfiguration* configuration = VXConfiguration::sharedConfiguration();
    GLint maxTextureSize = 0, maxUnits = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &maxUnits);
    EXPECT_GT(maxTextureSize, 0);
    EXPECT_EQ(configuration->maxTextureSize(), maxTextureSize);
    EXPECT_EQ(configuration->maxTextureUnits(), maxUnits);
    // Only a lower bound is checked here, since the context may offer no multisampling.
    EXPECT_GE(configuration->maxSamplesAllowed(), 0);
    EXPECT_TRUE(configuration->supportsNPOT());
    // Standard GL ES never shares vertex array objects between contexts.
    EXPECT_FALSE(configuration->supportsShareableVAO());
    EXPECT_FALSE(configuration->supportsPVRTC());
    // The probe of an unsupported limit must not leave an error behind for the next GL user.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    const std::string extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // BGRA support counts if either of the two extension names is listed.
    EXPECT_EQ(configuration->supportsBGRA8888(),
              vxExtensionListContains(extensions, "GL_EXT_texture_format_BGRA8888") ||
                  vxExtensionListContains(extensions, "GL_IMG_texture_format_BGRA8888"));
    EXPECT_EQ(configuration->supportsDiscardFramebuffer(),
              vxExtensionListContains(extensions, "GL_EXT_discard_framebuffer"));
    // The first extension name is the text up to the first space. If there is no space, find
    // answers npos and substr takes the whole list.
    const std::string first = extensions.substr(0, extensions.find(' '));
    EXPECT_TRUE(configuration->checkForGLExtension(first)) << first;
}

}  // namespace
