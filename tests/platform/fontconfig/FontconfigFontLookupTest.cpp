// Finding installed faces by family through fontconfig: any case, the phone's system
// families through their stand-ins, no near match of another family, the CJK fallback.

// STD
#include <string>
#include <thread>

// GoogleTest
#include <gtest/gtest.h>

// Platform
#include "platform/FontLookup.h"

namespace {

TEST(FontconfigFontLookup, FamiliesAnswerTheirFileAndNearMatchesDoNot) {
    struct Case {
        const char* family;
        bool found;
    };
    const Case cases[] = {
        {"DejaVu Sans", true},
        {"dejavu sans", true},
        {"Helvetica", true},
        {"Marker Felt", true},
        {"monospace", true},
        {"No Such Family Anywhere", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        const auto file = platform::findFontFamily(c.family);
        ASSERT_EQ(file.has_value(), c.found);
        if (file) {
            EXPECT_FALSE(file->path.empty());
        }
    }
    const auto dejaVu = platform::findFontFamily("DejaVu Sans");
    ASSERT_TRUE(dejaVu);
    EXPECT_NE(dejaVu->path.find("DejaVuSans"), std::string::npos) << dejaVu->path;
}

TEST(FontconfigFontLookup, TheFallbackIsAFaceOtherThanTheLatinOnes) {
    const auto fallback = platform::findFallbackFont();
    ASSERT_TRUE(fallback);
    EXPECT_NE(fallback->path, platform::findFontFamily("DejaVu Sans")->path);
}

TEST(FontconfigFontLookup, ALookupWhileAnotherThreadLoadsTheConfigurationFindsTheSameFace) {
    // As a launch does: the configuration loads on a worker while the first label looks up its face.
    std::thread loading([] { platform::prepareFontLookup(); });
    const auto during = platform::findFontFamily("Helvetica");
    loading.join();
    ASSERT_TRUE(during);
    const auto after = platform::findFontFamily("Helvetica");
    ASSERT_TRUE(after);
    EXPECT_EQ(during->path, after->path);
    EXPECT_EQ(during->index, after->index);
}

}  // namespace
