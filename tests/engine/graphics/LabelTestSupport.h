#pragma once
// Header-only helpers of the label tests: the sprite tests' drawing fixture with a fresh
// resource root, and a small bitmap font written as fixtures.

// STD
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/graphics/VXBMFontCache.h"
#include "engine/base/VXFileUtils.h"
#include "platform/DeviceProfile.h"
#include "platform/ImageEncoder.h"
#include "platform/MainScreen.h"
#include "tests/engine/graphics/TextureTestSupport.h"
#include "tests/engine/graphics/SpriteTestSupport.h"

namespace label_test {

/// Writes text to root/name, making its directories.
inline void writeText(const std::filesystem::path& root, const std::string& name, const std::string& text) {
    std::filesystem::create_directories((root / name).parent_path());
    std::ofstream(root / name, std::ios::binary) << text;
}

/// The sprite fixture (real GL context, one point per window pixel, content scale through the
/// director) with the label's resources in a fresh directory.
class LabelGLTest : public sprite_test::SpriteGLTest {
protected:
    void SetUp() override {
        SpriteGLTest::SetUp();
        root_ = texture_test::freshResourceRoot(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override {
        vxPurgeCachedFntConfigurations();
        SpriteGLTest::TearDown();
        platform::MainScreen::setProfile(platform::DeviceProfile::defaultProfile());
        std::filesystem::remove_all(root_);
    }
    void writeText(const std::string& name, const std::string& text) const { label_test::writeText(root_, name, text); }
    /// An opaque white PNG of width × height pixels.
    void writeWhitePNG(const std::string& name, int width, int height) const {
        std::filesystem::create_directories((root_ / name).parent_path());
        const std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4, 255);
        ASSERT_TRUE(platform::writePNG((root_ / name).string(), width, height, pixels));
    }

    std::filesystem::path root_;
};

/// A small font: 'A' and 'B' with a kerning pair, a blank, line height 20, page "page.png".
inline constexpr const char* kSmallFont =
    "info face=\"Test\" size=20 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1\n"
    "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1 packed=0\n"
    "page id=0 file=\"page.png\"\n"
    "chars count=3\n"
    "char id=65   x=0     y=0     width=10    height=16    xoffset=1     yoffset=2     xadvance=12    page=0  chnl=15\n"
    "char id=66   x=10    y=0     width=8     height=16    xoffset=0     yoffset=2     xadvance=9     page=0  chnl=15\n"
    "char id=32   x=0     y=20    width=0     height=0     xoffset=0     yoffset=0     xadvance=6     page=0  chnl=15\n"
    "kernings count=1\n"
    "kerning first=65  second=66  amount=-2\n";

}  // namespace label_test
