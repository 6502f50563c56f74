// Sprite frames and the sprite-frame cache: sheet formats 0 to 3 from lists written here,
// aliases, texture names beside the list, pixels and points, reading once, removals, and
// sheets that are missing, damaged or name a texture outside the resources.

// STD
#include <filesystem>
#include <string>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/graphics/VXSprite.h"
#include "engine/graphics/VXSpriteFrame.h"
#include "engine/graphics/VXSpriteFrameCache.h"
#include "platform/PropertyList.h"
#include "tests/engine/graphics/SpriteTestSupport.h"
#include "tests/engine/graphics/TextureTestSupport.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FailedFileRun.h"

namespace {

using platform::PropertyList;
using sprite_test::SpriteGLTest;

// Builds a dictionary from key and value pairs in order, so a key given twice keeps its last
// value.
PropertyList dict(std::initializer_list<std::pair<std::string, PropertyList>> entries) {
    PropertyList d = PropertyList::newDictionary();
    for (const auto& [key, value] : entries) d.set(key, value);
    return d;
}
PropertyList str(const char* text) { return PropertyList::ofString(text); }
PropertyList num(double value) { return PropertyList::ofReal(value); }

/// The frame "f.png" as each format writes the pixel rectangle (10, 20, 30, 40), rotated
/// (formats 2 and 3), offset (2, −3) and untrimmed size (34, 50).
PropertyList frameOfFormat(int format) {
    switch (format) {
        case 0:
            return dict({{"x", num(10)}, {"y", num(20)}, {"width", num(30)}, {"height", num(40)}, {"offsetX", num(2)},
                         {"offsetY", num(-3)}, {"originalWidth", PropertyList::ofInteger(-34)},
                         {"originalHeight", PropertyList::ofInteger(50)}});
        // Format 1 carries the rectangle, offset and size as brace strings and has no rotation
        // key, so the frame reads as unrotated.
        case 1:
            return dict({{"frame", str("{{10,20},{30,40}}")}, {"offset", str("{2,-3}")}, {"sourceSize", str("{34,50}")}});
        case 2:
            return dict({{"frame", str("{{10,20},{30,40}}")}, {"rotated", PropertyList::ofBoolean(true)},
                         {"offset", str("{2,-3}")}, {"sourceSize", str("{34,50}")}});
        // Format 3, and any format above 2 asked for, gives its size in spriteSize, not in the
        // textureRect's own 99 × 99, and adds two alias names for the same frame.
        default: {
            PropertyList aliases = PropertyList::newArray();
            aliases.append(str("alias-a"));
            aliases.append(str("alias-b"));
            return dict({{"textureRect", str("{{10, 20}, {99, 99}}")}, {"spriteSize", str("{30, 40}")},
                         {"textureRotated", PropertyList::ofBoolean(true)}, {"spriteOffset", str("{2, -3}")},
                         {"spriteSourceSize", str("{34, 50}")}, {"aliases", aliases}});
        }
    }
}

// Wraps the one frame "f.png" in a sheet whose metadata carries the format and, when one is given,
// the texture file name.
PropertyList sheet(int format, const char* textureFileName = nullptr) {
    PropertyList metadata = dict({{"format", PropertyList::ofInteger(format)}});
    if (textureFileName) metadata.set("textureFileName", str(textureFileName));
    PropertyList result = dict({{"frames", dict({{"f.png", frameOfFormat(format)}})}});
    // A format 0 sheet with no texture name is written without metadata, so format 0 is also read
    // when the metadata dictionary is absent.
    if (format != 0 || textureFileName) result.set("metadata", metadata);
    return result;
}

class VXSpriteFrameCacheTest : public SpriteGLTest {
protected:
    void SetUp() override {
        SpriteGLTest::SetUp();
        // Each test gets its own resource root named after it, so files written by one test are
        // not seen by another.
        root_ = texture_test::freshResourceRoot(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The cache is shared, so frames from earlier tests may remain and the tests below clear
        // it where a count or lookup depends on it.
        cache_ = VXSpriteFrameCache::sharedSpriteFrameCache();
    }
    // Writes the list in binary form under the test's root and creates parent folders first, so
    // names such as "sheets/a.plist" can be written.
    void write(const std::string& name, const PropertyList& list) {
        std::filesystem::create_directories((root_ / name).parent_path());
        ASSERT_TRUE(writeBytes(root_ / name, list.toBinary()));
    }
    std::filesystem::path root_;
    VXSpriteFrameCache* cache_ = nullptr;
};

TEST_F(VXSpriteFrameCacheTest, ReadsEveryFormat) {
    for (int format = 0; format <= 3; ++format) {
        SCOPED_TRACE(format);
        // Clearing before each format keeps an earlier format's frame or aliases from answering
        // the lookups below.
        cache_->removeSpriteFrames();
        ASSERT_TRUE(cache_->addSpriteFramesWithDictionary(sheet(format), "sheet.png"));
        VXSpriteFrame* frame = cache_->spriteFrameByName("f.png");
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->rectInPixels(), CGRectMake(10, 20, 30, 40));
        EXPECT_EQ(frame->rotated(), format >= 2);
        EXPECT_EQ(frame->offsetInPixels(), CGPointMake(2, -3));
        // Format 0 takes the absolute value of a negative original width.
        EXPECT_EQ(frame->originalSizeInPixels(), CGSizeMake(34, 50));
        EXPECT_EQ(frame->textureFilename(), "sheet.png");
        // Only format 3 registers aliases, and the alias resolves to the very same frame object,
        // not to a copy.
        EXPECT_EQ(cache_->spriteFrameByName("alias-b"), format == 3 ? frame : nullptr);
    }
    // Format 4 is beyond the four formats read here, so the dictionary is refused.
    EXPECT_FALSE(cache_->addSpriteFramesWithDictionary(sheet(4), "sheet.png"));
}

TEST_F(VXSpriteFrameCacheTest, PointsArePixelsOverTheContentScale) {
    setContentScale(2);
    cache_->addSpriteFramesWithDictionary(sheet(1), "sheet.png");
    VXSpriteFrame* frame = cache_->spriteFrameByName("f.png");
    // At content scale 2 the pixel rectangle (10, 20, 30, 40) halves to (5, 10, 15, 20), and the
    // offset (2, −3) becomes (1, −1.5).
    EXPECT_EQ(frame->rect(), CGRectMake(5, 10, 15, 20));
    EXPECT_EQ(frame->offset(), CGPointMake(1, -1.5));
    EXPECT_EQ(frame->originalSize(), CGSizeMake(17, 25));
    // Setting in points writes pixels: (1, 2, 3, 4) times 2 is (2, 4, 6, 8); setting pixels (8, 6)
    // reads back as points (4, 3).
    frame->setRect(CGRectMake(1, 2, 3, 4));
    EXPECT_EQ(frame->rectInPixels(), CGRectMake(2, 4, 6, 8));
    frame->setOffsetInPixels(CGPointMake(8, 6));
    EXPECT_EQ(frame->offset(), CGPointMake(4, 3));
    VXSpriteFrame* copy = frame->copy();
    EXPECT_EQ(copy->rect(), frame->rect());
    EXPECT_EQ(copy->textureFilename(), "sheet.png");
}

// The texture path joins the list's folder to the metadata's texture name; with no name it is the
// list's own path with .png in place of .plist.
TEST_F(VXSpriteFrameCacheTest, TheTextureLiesBesideTheList) {
    struct Case { const char* plist; const char* textureFileName; const char* texture; };
    const Case cases[] = {
        {"sheets/a.plist", "a.png", "sheets/a.png"},
        {"sheets/a.plist", nullptr, "sheets/a.png"},
        {"b.plist", nullptr, "b.png"},
        {"sheets/c.plist", "pages/c-page.png", "sheets/pages/c-page.png"},
    };
    for (const Case& c : cases) {
        cache_->removeSpriteFrames();
        write(c.plist, sheet(1, c.textureFileName));
        cache_->addSpriteFramesWithFile(c.plist);
        ASSERT_NE(cache_->spriteFrameByName("f.png"), nullptr) << c.plist;
        EXPECT_EQ(cache_->spriteFrameByName("f.png")->textureFilename(), c.texture);
    }
}

TEST_F(VXSpriteFrameCacheTest, ASheetIsReadOnceUntilFramesAreRemoved) {
    write("element.plist", sheet(2));
    cache_->addSpriteFramesWithFile("element.plist");
    EXPECT_TRUE(cache_->isLoaded("element.plist"));
    VXSpriteFrame* first = cache_->spriteFrameByName("f.png");
    // Holding a reference keeps the frame in use, so removeUnusedSpriteFrames must leave it and
    // its sheet's loaded mark in place.
    Ref<VXSpriteFrame> held(first);
    // Changed on disk: a second read would replace the frame.
    write("element.plist", sheet(1));
    cache_->addSpriteFramesWithFile("element.plist");
    // The second add reads nothing, because the first frame object is still the one found,
    // although the file now holds a format 1 sheet.
    EXPECT_EQ(cache_->spriteFrameByName("f.png"), first);
    // Held elsewhere: not unused, so nothing is forgotten.
    cache_->removeUnusedSpriteFrames();
    EXPECT_TRUE(cache_->isLoaded("element.plist"));
    held.reset();
    // Once the reference is dropped the frame is unused: it goes, and the sheet is no longer
    // marked loaded, so the next add reads the changed file.
    cache_->removeUnusedSpriteFrames();
    EXPECT_EQ(cache_->frameCount(), 0u);
    EXPECT_FALSE(cache_->isLoaded("element.plist"));
    cache_->addSpriteFramesWithFile("element.plist");
    ASSERT_NE(cache_->spriteFrameByName("f.png"), nullptr);
    // The reread sheet is format 1, which has no rotation, so an unrotated frame shows that the
    // new file was read.
    EXPECT_FALSE(cache_->spriteFrameByName("f.png")->rotated());
}

TEST_F(VXSpriteFrameCacheTest, AnAliasRemovesItsFrame) {
    cache_->addSpriteFramesWithDictionary(sheet(3), "sheet.png");
    cache_->addSpriteFrame(VXSpriteFrame::frameWithTextureFilename("x.png", CGRectMake(0, 0, 1, 1)), "other");
    // Removing by an alias removes the frame it names and every other name for it, but leaves the
    // unrelated frame "other".
    cache_->removeSpriteFrameByName("alias-a");
    EXPECT_EQ(cache_->spriteFrameByName("f.png"), nullptr);
    EXPECT_EQ(cache_->spriteFrameByName("alias-a"), nullptr);
    EXPECT_NE(cache_->spriteFrameByName("other"), nullptr);
    cache_->removeSpriteFrameByName("other");
    EXPECT_EQ(cache_->frameCount(), 0u);
}

TEST_F(VXSpriteFrameCacheTest, RemovesFramesOfAFileOrATexture) {
    write("one.plist", sheet(1));
    cache_->addSpriteFramesWithFile("one.plist");
    VXTexture2D* texture = sprite_test::stripesTexture({{255, 255, 255, 255}}, 8, 8);
    cache_->addSpriteFrame(VXSpriteFrame::frameWithTexture(texture, CGRectMake(0, 0, 8, 8)), "mine");
    // A frame with no texture must survive removal by texture, so the count after it is two:
    // "f.png" from the file and "bare".
    cache_->addSpriteFrame(VXSpriteFrame::frameWithTexture(nullptr, CGRectMake(0, 0, 8, 8)), "bare");
    cache_->removeSpriteFramesFromTexture(texture);
    EXPECT_EQ(cache_->spriteFrameByName("mine"), nullptr);
    EXPECT_EQ(cache_->frameCount(), 2u);
    // Removing by file drops that sheet's frames and its loaded mark, but leaves "bare", which
    // came from no file.
    cache_->removeSpriteFramesFromFile("one.plist");
    EXPECT_EQ(cache_->spriteFrameByName("f.png"), nullptr);
    EXPECT_FALSE(cache_->isLoaded("one.plist"));
    EXPECT_NE(cache_->spriteFrameByName("bare"), nullptr);
}

TEST_F(VXSpriteFrameCacheTest, BadSheetsAddNothingAndAreTriedAgain) {
    // The written text stops partway through, so it cannot be decoded as a list.
    std::ofstream(root_ / "damaged.plist") << "<plist><dict><key>frames";
    write("unknown-format.plist", sheet(1));
    PropertyList future = sheet(1);
    future.set("metadata", dict({{"format", PropertyList::ofInteger(7)}}));
    write("future.plist", future);
    // Texture names that climb out of the root with ".." or start from the filesystem root are
    // refused, so these sheets add no frames.
    write("escape.plist", sheet(1, "../../outside.png"));
    write("absolute.plist", sheet(1, "/etc/outside.png"));
    // A sheet that fails must add no frames and stay unmarked, so a later call with the same name
    // is tried again.
    for (const char* name : {"missing.plist", "damaged.plist", "future.plist", "escape.plist", "absolute.plist"}) {
        cache_->addSpriteFramesWithFile(name);
        EXPECT_EQ(cache_->frameCount(), 0u) << name;
        EXPECT_FALSE(cache_->isLoaded(name)) << name;
    }
    // Once the file is there, the same name loads.
    write("missing.plist", sheet(1));
    cache_->addSpriteFramesWithFile("missing.plist");
    EXPECT_TRUE(cache_->isLoaded("missing.plist"));
    EXPECT_EQ(cache_->frameCount(), 1u);
}

// A sheet that gives no frames is named in its line where it came from a file.
TEST_F(VXSpriteFrameCacheTest, ASheetOfAnUnknownFormatOrWithoutFramesIsNamedInItsLine) {
    PropertyList future = sheet(1);
    future.set("metadata", dict({{"format", PropertyList::ofInteger(7)}}));
    const PropertyList frameless = dict({{"metadata", dict({{"format", PropertyList::ofInteger(1)}})}});
    const struct {
        // An empty file name here means the case passes the dictionary straight to the cache
        // instead of writing it to disk.
        const char* file;  // "": the dictionary handed in
        PropertyList list;
        const char* line;
    } cases[] = {
        {"sheets/future.plist", future, "VXSpriteFrameCache: sheet 'sheets/future.plist' has unsupported format 7\n"},
        {"", future, "VXSpriteFrameCache: sheet has unsupported format 7\n"},
        {"frameless.plist", frameless, "VXSpriteFrameCache: sheet 'frameless.plist' has no \"frames\" dictionary\n"},
        {"", frameless, "VXSpriteFrameCache: sheet has no \"frames\" dictionary\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The file is written before stderr is captured, so only the cache's output is compared
        // with the expected line.
        if (*c.file) write(c.file, c.list);
        testing::internal::CaptureStderr();
        if (*c.file)
            cache_->addSpriteFramesWithFile(c.file);
        else
            EXPECT_FALSE(cache_->addSpriteFramesWithDictionary(c.list, "sheet.png"));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
        EXPECT_EQ(cache_->frameCount(), 0u);
    }
}

TEST_F(VXSpriteFrameCacheTest, ASheetThatFailsIsReadOnceUntilItChangesOrFramesAreRemoved) {
    // The good sheet is encoded once up front so its bytes can be handed to the helper unchanged.
    const std::vector<uint8_t> good = sheet(1).toBinary();
    ASSERT_NO_FATAL_FAILURE(failed_file::expectDecodedOnceUntilChanged(
        root_ / "later.plist", {'<', 'p', 'l', 'i', 's', 't', '>'}, good, [this] {
            cache_->addSpriteFramesWithFile("later.plist");
            return cache_->isLoaded("later.plist");
        }));

    std::ofstream(root_ / "damaged.plist") << "<plist><dict><key>frames";
    cache_->addSpriteFramesWithFile("damaged.plist");
    // Removing all frames lets a sheet that failed be read again: the second add writes to stderr
    // once more.
    cache_->removeSpriteFrames();
    testing::internal::CaptureStderr();
    cache_->addSpriteFramesWithFile("damaged.plist");
    EXPECT_NE(testing::internal::GetCapturedStderr(), "") << "read again";
}

TEST_F(VXSpriteFrameCacheTest, SpritesShowFramesByNameAndLoadTheirTextureThen) {
    platform::Image image;
    image.width = image.height = 64;
    image.hasAlpha = true;
    image.pixels.assign(64 * 64 * 4, 255);
    VXTexture2D* texture = VXTextureCache::sharedTextureCache()->addCGImage(&image, "page.png");
    // The frames are tied to a texture object already in the texture cache, so a sprite made from
    // "f.png" shows that very texture.
    cache_->addSpriteFramesWithDictionary(sheet(2), texture);
    VXSprite* sprite = VXSprite::spriteWithSpriteFrameName("f.png");
    EXPECT_EQ(sprite->texture(), texture);
    EXPECT_TRUE(sprite->textureRectRotated());
    // The content size follows the sheet's untrimmed size (34, 50), not the 30 × 40 rectangle.
    EXPECT_EQ(sprite->contentSize(), CGSizeMake(34, 50));
    // The description counts the frames, with two spaces before the number.
    EXPECT_EQ(cache_->description().find("num of sprite frames =  1") != std::string::npos, true);
}

}  // namespace
