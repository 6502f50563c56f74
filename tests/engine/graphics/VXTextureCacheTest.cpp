// One texture per key, PNG/JPEG/PVR routing, removal of unused textures, and
// asynchronous loads that call back on the main run loop with a texture that draws.

// STD
#include <fstream>
#include <iterator>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/graphics/VXTextureCache.h"
#include "engine/runtime/VXShaderCache.h"
#include "platform/ImageEncoder.h"
#include "platform/RunLoop.h"
#include "tests/engine/graphics/TextureTestSupport.h"
#include "tests/support/FileBytes.h"
#include "tests/support/GLTest.h"
#include "tests/support/FailedFileRun.h"

namespace {

class VXTextureCacheTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        root_ = texture_test::freshResourceRoot("cache");
        writeSolidPNG("green.png", {0, 255, 0, 255});
        writeSolidPNG("blue.png", {0, 0, 255, 255});
        ASSERT_TRUE(writeBytes(root_ / "broken.png", {0x89, 'P', 'N', 'G', 1, 2, 3}));
    }
    void TearDown() override {
        VXTextureCache::purgeSharedTextureCache();
        VXShaderCache::purgeSharedShaderCache();
        glStateInvalidate();
    }
    void writeSolidPNG(const std::string& name, _vxColor4B colour) {
        std::vector<uint8_t> pixels;
        for (int i = 0; i < 4 * 4; ++i) pixels.insert(pixels.end(), {colour.r, colour.g, colour.b, colour.a});
        ASSERT_TRUE(platform::writePNG((root_ / name).string(), 4, 4, pixels));
    }

    std::filesystem::path root_;
};

// An asynchronous load's target; the waiting callback holds a reference to it.
class LoadTarget : public VXObject {
    VX_CLASS(LoadTarget)

public:
    bool init() { return true; }
    void textureLoaded(VXTexture2D*) { ++calls; }
    int calls = 0;

protected:
    LoadTarget() = default;
};

TEST_F(VXTextureCacheTest, OneTexturePerKey) {
    VXTextureCache* cache = VXTextureCache::sharedTextureCache();
    VXTexture2D* first = cache->addImage("green.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache->addImage("./green.png"), first);
    EXPECT_EQ(cache->textureForKey("green.png"), first);
    EXPECT_NE(cache->addImage("blue.png"), first);
    EXPECT_EQ(cache->addImage("missing.png"), nullptr);
    EXPECT_EQ(cache->addImage("broken.png"), nullptr);
    EXPECT_EQ(cache->textureForKey("broken.png"), nullptr);
    EXPECT_NE(cache->description().find("num of textures =  2"), std::string::npos) << cache->description();
}

TEST_F(VXTextureCacheTest, AFileThatFailsIsDecodedOnceUntilItChanges) {
    VXTextureCache* cache = VXTextureCache::sharedTextureCache();
    std::vector<uint8_t> good;
    {
        std::ifstream file(root_ / "green.png", std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    ASSERT_NO_FATAL_FAILURE(failed_file::expectDecodedOnceUntilChanged(
        root_ / "later.png", {0x89, 'P', 'N', 'G', 1, 2, 3}, good, [&] { return cache->addImage("later.png") != nullptr; }));

    // An asynchronous request for a remembered failure is answered at once, and a purge forgets it.
    ASSERT_TRUE(writeBytes(root_ / "broken.png", {0x89, 'P', 'N', 'G', 9}));
    EXPECT_EQ(cache->addImage("broken.png"), nullptr);
    bool called = false;
    cache->addImageAsync("broken.png", [&](VXTexture2D* texture) {
        called = true;
        EXPECT_EQ(texture, nullptr);
    });
    EXPECT_TRUE(called);
    cache->removeAllTextures();
    testing::internal::CaptureStderr();
    EXPECT_EQ(cache->addImage("broken.png"), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
}

TEST_F(VXTextureCacheTest, CGImageWithoutKeyIsNeverCached) {
    VXTextureCache* cache = VXTextureCache::sharedTextureCache();
    platform::Image image;
    image.width = image.height = 1;
    image.pixels = {1, 2, 3, 255};
    VXTexture2D* a = cache->addCGImage(&image, "");
    VXTexture2D* b = cache->addCGImage(&image, "");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    VXTexture2D* keyed = cache->addCGImage(&image, "pixel");
    EXPECT_EQ(cache->addCGImage(&image, "pixel"), keyed);
}

TEST_F(VXTextureCacheTest, RemovalKeepsTexturesStillInUse) {
    VXTextureCache* cache = VXTextureCache::sharedTextureCache();
    Ref<VXTexture2D> held = cache->addImage("green.png");
    VXTexture2D* unused = cache->addImage("blue.png");
    ASSERT_NE(unused, nullptr);
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->textureForKey("green.png"), held.get());
    EXPECT_EQ(cache->textureForKey("blue.png"), nullptr);
    EXPECT_NE(cache->addImage("blue.png"), nullptr);
    cache->removeTexture(held);
    EXPECT_EQ(cache->textureForKey("green.png"), nullptr);
    cache->removeTextureForKey("blue.png");
    EXPECT_EQ(cache->textureForKey("blue.png"), nullptr);
    cache->dumpCachedTextureInfo();
}

TEST_F(VXTextureCacheTest, UpperCasePVRNamesGoToThePVRReader) {
    // A PNG named like a PVR file: the PVR reader refuses it, so nothing is made.
    std::filesystem::copy_file(root_ / "green.png", root_ / "green.PVR.GZ");
    EXPECT_EQ(VXTextureCache::sharedTextureCache()->addImage("green.PVR.GZ"), nullptr);
}

TEST_F(VXTextureCacheTest, AsyncHitCallsBackBeforeReturning) {
    VXTextureCache* cache = VXTextureCache::sharedTextureCache();
    VXTexture2D* cached = cache->addImage("green.png");
    VXTexture2D* answered = nullptr;
    cache->addImageAsync("green.png", [&](VXTexture2D* texture) { answered = texture; });
    EXPECT_EQ(answered, cached);
}

TEST_F(VXTextureCacheTest, AsyncLoadsCallBackOnTheMainLoopOnceEach) {
    VXTextureCache* cache = VXTextureCache::sharedTextureCache();
    std::vector<std::pair<std::string, VXTexture2D*>> answers;
    const std::thread::id mainThread = std::this_thread::get_id();
    // The last answer stops the loop: a loader that never answers is left to the run's time limit.
    auto record = [&](std::string name) {
        return [&answers, &mainThread, name](VXTexture2D* texture) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            answers.emplace_back(name, texture);
            if (answers.size() == 4) platform::RunLoop::main().stop();
        };
    };
    // Two loads of one key at once share one texture; a failing load still calls back.
    cache->addImageAsync("green.png", record("green 1"));
    cache->addImageAsync("green.png", record("green 2"));
    cache->addImageAsync("broken.png", record("broken"));
    cache->addImageAsync("missing.png", record("missing"));
    EXPECT_TRUE(answers.empty());
    platform::RunLoop::main().run();
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[0].first, "green 1");
    EXPECT_EQ(answers[1].first, "green 2");
    ASSERT_NE(answers[0].second, nullptr);
    EXPECT_EQ(answers[0].second, answers[1].second);
    EXPECT_EQ(answers[0].second, cache->textureForKey("green.png"));
    EXPECT_EQ(answers[2].second, nullptr);
    EXPECT_EQ(answers[3].second, nullptr);

    texture_test::RenderTarget target(kWidth, kHeight);
    texture_test::drawFullViewport(answers[0].second);
    EXPECT_EQ(target.pixel(10, 10), (_vxColor4B{0, 255, 0, 255}));
}

TEST_F(VXTextureCacheTest, ReleasingTheCacheDropsTheLoadsItHasNotDelivered) {
    Ref<LoadTarget> target = vxNew<LoadTarget>();
    int blockCalls = 0;
    Ref<VXTextureCache> cache = vxNew<VXTextureCache>();
    cache->addImageAsync("green.png", target.get(), vx_selector(LoadTarget, textureLoaded));
    cache->addImageAsync("blue.png", [&blockCalls](VXTexture2D*) { ++blockCalls; });
    EXPECT_EQ(target->retainCount(), 2u);
    // Nothing in flight keeps the cache: it goes at once, and its waiting callbacks with it.
    cache.reset();
    EXPECT_EQ(target->retainCount(), 1u);
    // The worker is joined, so whatever it posted is already queued: this pass delivers nothing.
    platform::RunLoop::main().runPass();
    EXPECT_EQ(target->calls, 0);
    EXPECT_EQ(blockCalls, 0);
}

}  // namespace
