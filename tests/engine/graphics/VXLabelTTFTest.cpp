// TTF labels on the real text renderer: rendering only on a real change, sizes at
// content scale 2, stroke layout, font files, resolution types and drawing.

// STD
#include <cmath>
#include <filesystem>
#include <string>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/graphics/VXFontDefinition.h"
#include "engine/graphics/VXLabelTTF.h"
#include "engine/graphics/VXTexture2D.h"
#include "tests/engine/graphics/LabelTestSupport.h"
#include "tests/support/CaseName.h"

namespace {

// Fixture for text labels drawn by the real text renderer. Rendering is measured through a global
// counter. The baseline is taken when the fixture object is constructed, so each renders() call
// reports only the renderings since the previous call. Tests compare these counts to check that
// setters render again only when a value really changes and that equal labels share one rendering.
// Other tests check sizes at content scale 2, font-file registration, texture resolution types and
// the pixels drawn.
class VXLabelTTFTest : public label_test::LabelGLTest {
protected:
    /// Renderings since the last call.
    uint64_t renders() {
        // The counter only grows, so the unsigned difference is the number of renderings since the
        // last call. Storing the current value resets the window, which is why tests call
        // renders() once just to discard earlier renderings.
        const uint64_t now = VXLabelTTF::renderCount();
        const uint64_t since = now - seen_;
        seen_ = now;
        return since;
    }
    // Set when the fixture is constructed, which happens before SetUp. The first renders() call
    // therefore counts everything the test itself rendered.
    uint64_t seen_ = VXLabelTTF::renderCount();
};

// Making the label renders once, and its content size is exactly its texture rectangle. The
// description starts with the class name and prints the font size with one decimal.
TEST_F(VXLabelTTFTest, RendersAStringIntoItsTexture) {
    VXLabelTTF* label = VXLabelTTF::labelWithString("Score", "Helvetica", 20);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->texture(), nullptr);
    EXPECT_EQ(label->string(), "Score");
    EXPECT_GT(label->contentSize().width, 20);
    EXPECT_EQ(label->contentSize(), label->textureRect().size);
    EXPECT_EQ(renders(), 1u);
    EXPECT_EQ(label->description().substr(0, 13), "<VXLabelTTF =");
    EXPECT_NE(label->description().find("| FontSize = 20.0>"), std::string::npos);
}

// A second label with the same text, font and size reuses the first label's texture and rectangle
// without rendering. A different size renders anew. Changing a live label's string renders into
// its own area, and a fresh "15" label still gets the first rectangle, so the shared rendering
// stays intact.
TEST_F(VXLabelTTFTest, LabelsMadeWithTheSameTextAndSettingsShareTheirFirstRendering) {
    VXLabelTTF* first = VXLabelTTF::labelWithString("15", "Helvetica", 20);
    renders();
    VXLabelTTF* again = VXLabelTTF::labelWithString("15", "Helvetica", 20);
    EXPECT_EQ(renders(), 0u);
    EXPECT_EQ(again->texture(), first->texture());
    EXPECT_EQ(again->textureRect(), first->textureRect());
    VXLabelTTF* larger = VXLabelTTF::labelWithString("15", "Helvetica", 24);
    EXPECT_EQ(renders(), 1u);
    EXPECT_NE(larger->textureRect(), first->textureRect());
    // A live label's new text is its own rendering; the shared one keeps its pixels.
    again->setString("25");
    EXPECT_EQ(renders(), 1u);
    EXPECT_NE(again->textureRect(), first->textureRect());
    EXPECT_EQ(VXLabelTTF::labelWithString("15", "Helvetica", 20)->textureRect(), first->textureRect());
}

// One row of the setter suite: the row's test name, the change applied to a prepared label, and
// how many renderings that change must cause.
struct SettingCase {
    const char* name;
    void (*change)(VXLabelTTF*);
    uint64_t renders;
};

using case_name::PrintTo;

class SettingRenderTest : public VXLabelTTFTest, public ::testing::WithParamInterface<SettingCase> {};

// The label is built with dimensions and left alignment. Then the shadow is switched on and off,
// both without updating the image, so those calls add no rendering before the baseline is taken.
TEST_P(SettingRenderTest, RendersOnlyOnARealChange) {
    VXLabelTTF* label =
        VXLabelTTF::labelWithString("Hi", "Helvetica", 12, CGSizeMake(100, 40), kVXTextAlignmentLeft);
    label->enableShadowWithOffset(CGSizeMake(1, -1), 0.5f, 1, false);
    label->disableShadowAndUpdateImage(false);
    renders();
    // The setters compare with the current value: an equal value renders nothing and a new one
    // renders once. setFontDefinition is the exception and renders even when handed the label's
    // own definition.
    GetParam().change(label);
    EXPECT_EQ(renders(), GetParam().renders);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SettingRenderTest,
    ::testing::Values(
        SettingCase{"SameString", [](VXLabelTTF* l) { l->setString(std::string("Hi")); }, 0},
        SettingCase{"NewString", [](VXLabelTTF* l) { l->setString("Ho"); }, 1},
        SettingCase{"SameFontName", [](VXLabelTTF* l) { l->setFontName("Helvetica"); }, 0},
        SettingCase{"NewFontName", [](VXLabelTTF* l) { l->setFontName("Courier"); }, 1},
        SettingCase{"SameSize", [](VXLabelTTF* l) { l->setFontSize(12); }, 0},
        SettingCase{"NewSize", [](VXLabelTTF* l) { l->setFontSize(14); }, 1},
        SettingCase{"SameDimensions", [](VXLabelTTF* l) { l->setDimensions(CGSizeMake(100, 40)); }, 0},
        SettingCase{"NewDimensions", [](VXLabelTTF* l) { l->setDimensions(CGSizeMake(90, 40)); }, 1},
        SettingCase{"SameAlignment", [](VXLabelTTF* l) { l->setHorizontalAlignment(kVXTextAlignmentLeft); }, 0},
        SettingCase{"NewAlignment", [](VXLabelTTF* l) { l->setHorizontalAlignment(kVXTextAlignmentRight); }, 1},
        SettingCase{"NewVerticalAlignment",
                    [](VXLabelTTF* l) { l->setVerticalAlignment(kVXVerticalTextAlignmentBottom); }, 1},
        SettingCase{"ShadowWithoutUpdate", [](VXLabelTTF* l) { l->enableShadowWithOffset({1, 1}, 1, 1, false); }, 0},
        SettingCase{"ShadowTwice",
                    [](VXLabelTTF* l) {
                        // Asking for an image update renders once.
                        l->enableShadowWithOffset({1, 1}, 1, 1, true);
                        // An identical shadow with update requested renders nothing more.
                        l->enableShadowWithOffset({1, 1}, 1, 1, true);
                    },
                    1},
        SettingCase{"DisabledShadowOff", [](VXLabelTTF* l) { l->disableShadowAndUpdateImage(true); }, 0},
        SettingCase{"StrokeTwice",
                    [](VXLabelTTF* l) {
                        // Turning the stroke on with an update renders once.
                        l->enableStrokeWithColor(vxBLACK, 2, true);
                        // The same stroke again is no change and renders nothing.
                        l->enableStrokeWithColor(vxBLACK, 2, true);
                        // Turning it off is a real change and renders a second time, giving the
                        // row's count of 2.
                        l->disableStrokeAndUpdateImage(true);
                    },
                    2},
        SettingCase{"FillColour",
                    [](VXLabelTTF* l) {
                        // A new fill colour with update renders once.
                        l->setFontFillColor({1, 2, 3}, true);
                        // The repeated colour adds nothing.
                        l->setFontFillColor({1, 2, 3}, true);
                    },
                    1},
        SettingCase{"FontDefinitionAlwaysRenders",
                    [](VXLabelTTF* l) { l->setFontDefinition(l->getFontDefinition()); }, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// While the string is empty, setters render nothing and the label has no texture. The settings are
// still kept: once a string arrives, a single rendering uses size 30, so the height is at least
// 30.
TEST_F(VXLabelTTFTest, SettingsWithoutAStringRenderNothingUntilTheString) {
    VXLabelTTF* label = VXLabelTTF::labelWithString("", "Helvetica", 12);
    label->setFontSize(30);
    label->setDimensions(CGSizeMake(10, 10));
    label->setDimensions(CGSizeZero);
    EXPECT_EQ(renders(), 0u);
    EXPECT_EQ(label->texture(), nullptr);
    label->setString("Big");
    EXPECT_EQ(renders(), 1u);
    EXPECT_GE(label->contentSize().height, 30);
}

// Two renderings: "Hi" at creation and then the empty string. The empty string gives the
// renderer's smallest, transparent texture, so every fourth pixel along the bottom row reads as
// the opaque black clear colour.
TEST_F(VXLabelTTFTest, EmptiedLabelShowsNothing) {
    VXLabelTTF* label = VXLabelTTF::labelWithString("Hi", "Helvetica", 16);
    label->setString("");
    EXPECT_EQ(renders(), 2u);
    // The renderer's smallest texture, transparent.
    EXPECT_LE(label->contentSize().width, 1);
    label->visit();
    for (int x = 0; x < kWidth; x += 4) EXPECT_EQ(readPixel(x, 0), (_vxColor4B{0, 0, 0, 255})) << x;
}

// The content scale is set before the label is built. The texture rectangle is then measured in
// points and equals the 100 × 40 dimensions.
TEST_F(VXLabelTTFTest, ContentScaleTwoRendersTwiceTheSizeAtTheSamePoints) {
    setContentScale(2);
    VXLabelTTF* label = VXLabelTTF::labelWithString("Hi", "Helvetica", 20, CGSizeMake(100, 40), kVXTextAlignmentCenter);
    ASSERT_NE(label, nullptr);
    // 200 × 80 pixels of the text page, starting on a whole point.
    const CGRect rect = label->textureRect();
    EXPECT_EQ(rect.size, CGSizeMake(100, 40));
    // The origin falls on a whole point, so at scale 2 the text starts on an even pixel of the
    // page.
    EXPECT_EQ(rect.origin.x, std::floor(rect.origin.x));
    EXPECT_EQ(rect.origin.y, std::floor(rect.origin.y));
    EXPECT_EQ(label->contentSize(), CGSizeMake(100, 40));
}

// With a stroke, the content size comes from the measured text, not the 200 × 60 box, so "Hi" at
// size 12 is smaller than the box both ways.
TEST_F(VXLabelTTFTest, StrokedLabelIsLaidOutAtItsMeasuredSize) {
    VXLabelTTF* label = VXLabelTTF::labelWithString("Hi", "Helvetica", 12, CGSizeMake(200, 60), kVXTextAlignmentLeft);
    label->enableStrokeWithColor(vxBLACK, 1, true);
    EXPECT_LT(label->contentSize().width, 100);
    EXPECT_LT(label->contentSize().height, 60);
}

// A font-file name has its extension removed to give the registered family ("MyFont.TTF" becomes
// "MyFont"). A plain family name passes through unchanged.
TEST_F(VXLabelTTFTest, FontFileNameRegistersTheFileUnderItsName) {
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", root_ / "MyFont.TTF");
    EXPECT_EQ(VXLabelTTF::getFontName("Marker Felt"), "Marker Felt");
    EXPECT_EQ(VXLabelTTF::getFontName("MyFont.TTF"), "MyFont");
    VXLabelTTF* label = VXLabelTTF::labelWithString("Hi", "MyFont.TTF", 16);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->fontName(), "MyFont");
    EXPECT_NE(label->texture(), nullptr);
    // The registered name keeps working on its own.
    label->setFontName("Helvetica");
    label->setFontName("MyFont");
    // Three renderings: creation, the switch to Helvetica, and the switch back to the registered
    // name alone.
    EXPECT_EQ(renders(), 3u);
    EXPECT_NE(label->texture(), nullptr);
}

// When the family cannot be found, the old texture is kept and updateTexture reports failure.
TEST_F(VXLabelTTFTest, UnknownFontKeepsTheOldTexture) {
    VXLabelTTF* label = VXLabelTTF::labelWithString("Hi", "Helvetica", 16);
    VXTexture2D* before = label->texture();
    label->setFontName("No Such Family Anywhere");
    EXPECT_EQ(label->texture(), before);
    EXPECT_FALSE(label->updateTexture());
}

// One row of the resolution suite: a device profile, its content scale, and the texture resolution
// type expected on that device.
struct ResolutionCase {
    const char* profile;
    float scale;
    int32_t type;
};

void PrintTo(const ResolutionCase& row, std::ostream* out) { *out << row.profile; }

class ResolutionTypeTest : public VXLabelTTFTest, public ::testing::WithParamInterface<ResolutionCase> {};

// The device profile is set before the content scale and before the label is built. The texture
// records its resolution type when it is rendered.
TEST_P(ResolutionTypeTest, FollowsTheDevice) {
    platform::MainScreen::setProfile(*platform::DeviceProfile::named(GetParam().profile));
    setContentScale(GetParam().scale);
    VXLabelTTF* label = VXLabelTTF::labelWithString("Hi", "Helvetica", 12);
    EXPECT_EQ(label->texture()->resolutionType(), GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(Devices, ResolutionTypeTest,
                         ::testing::Values(ResolutionCase{"phone", 1, 1}, ResolutionCase{"phone-retina", 2, 2},
                                           ResolutionCase{"tablet", 1, 5}, ResolutionCase{"tablet-retina", 2, 6}),
                         [](const auto& info) { return std::string(info.param.profile) == "phone-retina"
                                                           ? std::string("PhoneRetina")
                                                       : std::string(info.param.profile) == "tablet-retina"
                                                           ? std::string("TabletRetina")
                                                           : std::string(info.param.profile); });

// Every setting on the definition reaches the label in one rendering. Reading the definition back
// returns those settings, while the settings never set keep their defaults: no shadow and zero
// dimensions.
TEST_F(VXLabelTTFTest, FontDefinitionCarriesTheSettings) {
    VXFontDefinition* definition = VXFontDefinition::fontDefinitionWithFontName("Helvetica", 18);
    definition->setAlignment(kVXTextAlignmentRight);
    definition->setFontFillColor({10, 20, 30});
    definition->enableStroke(true);
    definition->setStrokeColor({1, 2, 3});
    definition->setStrokeSize(2);
    VXLabelTTF* label = VXLabelTTF::labelWithString("Hi", definition);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(renders(), 1u);
    EXPECT_EQ(label->fontSize(), 18);
    EXPECT_EQ(label->horizontalAlignment(), kVXTextAlignmentRight);
    VXFontDefinition* back = label->getFontDefinition();
    EXPECT_EQ(back->fontName(), "Helvetica");
    EXPECT_EQ(back->fontSize(), 18);
    EXPECT_EQ(back->fontFillColor(), (_vxColor3B{10, 20, 30}));
    EXPECT_TRUE(back->strokeEnabled());
    EXPECT_EQ(back->strokeSize(), 2);
    EXPECT_FALSE(back->shadowEnabled());
    EXPECT_EQ(back->dimensions(), CGSizeZero);
}

// The label holds two full-block characters at size 40 with a zero anchor. The centre of its box
// is solid white, while the far top-right corner of the view lies outside the label and stays
// black.
TEST_F(VXLabelTTFTest, DrawsItsText) {
    VXLabelTTF* label = VXLabelTTF::labelWithString("\u2588\u2588", "DejaVu Sans", 40);
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(CGPointZero);
    label->visit();
    // Two full blocks fill the middle of the label's box.
    const CGSize size = label->contentSize();
    EXPECT_EQ(readPixel(int(size.width / 2), int(size.height / 2)), (_vxColor4B{255, 255, 255, 255}));
    EXPECT_EQ(readPixel(kWidth - 1, kHeight - 1), (_vxColor4B{0, 0, 0, 255}));
}

}  // namespace
