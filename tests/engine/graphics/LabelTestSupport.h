#pragma once
// Header-only helpers of the label tests: a drawing fixture whose points are the
// window's pixels, a fresh resource root, and a small bitmap font written as fixtures.

// STD
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/graphics/VXBMFontCache.h"
#include "engine/graphics/VXTextureCache.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXDirectorIOS.h"
#include "engine/runtime/VXFileUtils.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/runtime/VXShaderCache.h"
#include "engine/runtime/vxMat4.h"
#include "engine/runtime/vxMatrixStack.h"
#include "platform/DeviceProfile.h"
#include "platform/ImageEncoder.h"
#include "platform/MainScreen.h"
#include "tests/engine/graphics/TextureTestSupport.h"
#include "tests/support/GLTest.h"

namespace label_test {

/// A real GL context, one point per window pixel, cleared to opaque black, resources in a fresh directory.
class LabelGLTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        glStateInvalidate();
        VXShaderCache::purgeSharedShaderCache();
        root_ = texture_test::freshResourceRoot(::testing::UnitTest::GetInstance()->current_test_info()->name());
        loadPixelProjection();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void TearDown() override {
        vxPurgeCachedFntConfigurations();
        VXTextureCache::purgeSharedTextureCache();
        VXShaderCache::purgeSharedShaderCache();
        VXDirector::purgeSharedDirector();
        platform::MainScreen::setProfile(platform::DeviceProfile::defaultProfile());
        std::filesystem::remove_all(root_);
    }
    /// The process's content scale factor, set through the director; the pixel projection is put back.
    void setContentScale(float factor) {
        static_cast<VXDirectorIOS*>(VXDirector::sharedDirector())->setContentScaleFactor(factor);
        loadPixelProjection();
    }
    void loadPixelProjection() {
        glViewport(0, 0, kWidth, kHeight);
        vxMat4 ortho;
        mat4Orthographic(&ortho, 0, kWidth, 0, kHeight, -1024, 1024);
        matrixMode(VX_PROJECTION);
        loadIdentity();
        multMatrix(&ortho);
        matrixMode(VX_MODELVIEW);
        loadIdentity();
    }
    void writeText(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories((root_ / name).parent_path());
        std::ofstream(root_ / name, std::ios::binary) << text;
    }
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
