// Animations and the animation cache: lists of formats 1 and 2, skipped names, durations,
// copies, and a sprite showing an animation's frame.

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/graphics/VXAnimation.h"
#include "engine/graphics/VXAnimationCache.h"
#include "engine/graphics/VXAnimationFrame.h"
#include "engine/graphics/VXSprite.h"
#include "engine/graphics/VXSpriteFrame.h"
#include "engine/graphics/VXSpriteFrameCache.h"
#include "platform/PropertyList.h"
#include "tests/engine/graphics/SpriteTestSupport.h"
#include "tests/engine/graphics/TextureTestSupport.h"
#include "tests/support/FileBytes.h"

namespace {

using platform::PropertyList;
using sprite_test::SpriteGLTest;

PropertyList strings(std::initializer_list<const char*> items) {
    PropertyList array = PropertyList::newArray();
    for (const char* item : items) array.append(PropertyList::ofString(item));
    return array;
}

// Builds one format-2 frame dictionary; a none delayUnits leaves the key out altogether, which is
// how the test below gets a frame whose units count as 0.
PropertyList frameEntry(const char* name, const PropertyList& delayUnits) {
    PropertyList entry = PropertyList::newDictionary();
    entry.set("spriteframe", PropertyList::ofString(name));
    if (!delayUnits.isNone()) entry.set("delayUnits", delayUnits);
    return entry;
}

// Each test starts with three 4 × 4 frames named "a", "b" and "c" in the shared sprite frame
// cache; SpriteGLTest's TearDown purges both shared caches, so frames and animations don't carry
// over from one test to the next.
class VXAnimationCacheTest : public SpriteGLTest {
protected:
    void SetUp() override {
        SpriteGLTest::SetUp();
        // Only these three names can be found: "nowhere", "x", "y" and "zzz" in the lists below
        // are left out of the cache on purpose.
        for (const char* name : {"a", "b", "c"})
            VXSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
                VXSpriteFrame::frameWithTextureFilename("page.png", CGRectMake(0, 0, 4, 4)), name);
        // The shared singleton: the fixture only points at it and never owns it.
        cache_ = VXAnimationCache::sharedAnimationCache();
    }
    VXAnimationCache* cache_ = nullptr;
};

// With no "properties" entry the list is read as format 1: each name found gives one frame of one
// unit, and the "delay" value is the delay per unit.
TEST_F(VXAnimationCacheTest, FormatOneSkipsUnknownFramesAndEmptyAnimations) {
    PropertyList walk = PropertyList::newDictionary();
    walk.set("frames", strings({"a", "b", "nowhere", "c"}));
    walk.set("delay", PropertyList::ofReal(0.25));
    PropertyList ghost = PropertyList::newDictionary();
    ghost.set("frames", strings({"x", "y"}));
    PropertyList animations = PropertyList::newDictionary();
    animations.set("walk", walk);
    animations.set("ghost", ghost);
    animations.set("noFrames", PropertyList::newDictionary());
    PropertyList list = PropertyList::newDictionary();
    list.set("animations", animations);
    cache_->addAnimationsWithDictionary(list);

    VXAnimation* animation = cache_->animationByName("walk");
    ASSERT_NE(animation, nullptr);
    // "nowhere" is dropped, leaving a, b, c: 3 units × 0.25 = 0.75 seconds, and loops keeps its
    // default of 1.
    EXPECT_EQ(animation->frames()->count(), 3u);
    EXPECT_EQ(animation->totalDelayUnits(), 3);
    EXPECT_FLOAT_EQ(animation->duration(), 0.75f);
    EXPECT_EQ(animation->loops(), 1u);
    // An animation whose frames are all unknown, or which has no "frames" key, is not added in
    // format 1.
    EXPECT_EQ(cache_->animationByName("ghost"), nullptr);
    EXPECT_EQ(cache_->animationByName("noFrames"), nullptr);
}

// In format 2 each frame carries its own units, and duration is the total units times
// delayPerUnit: a 1 + b 2 + c 1 + a 0 = 4 units × 0.1 = 0.4; the 5 units of "nowhere" are dropped
// together with its frame.
TEST_F(VXAnimationCacheTest, FormatTwoKeepsUnitsLoopsRestoreAndNotifications) {
    PropertyList frames = PropertyList::newArray();
    frames.append(frameEntry("a", PropertyList::ofReal(1)));
    PropertyList withInfo = frameEntry("b", PropertyList::ofInteger(2));
    PropertyList info = PropertyList::newDictionary();
    info.set("step", PropertyList::ofString("left"));
    withInfo.set("notification", info);
    frames.append(withInfo);
    frames.append(frameEntry("nowhere", PropertyList::ofReal(5)));
    frames.append(frameEntry("c", PropertyList::ofReal(1)));
    frames.append(frameEntry("a", {}));  // no units: counts 0
    PropertyList run = PropertyList::newDictionary();
    run.set("frames", frames);
    run.set("delayPerUnit", PropertyList::ofReal(0.1));
    run.set("loops", PropertyList::ofInteger(3));
    run.set("restoreOriginalFrame", PropertyList::ofBoolean(true));
    // Every frame of "none" is unknown; unlike format 1, format 2 still adds such an animation.
    PropertyList none = PropertyList::newDictionary();
    PropertyList unknown = PropertyList::newArray();
    unknown.append(frameEntry("zzz", PropertyList::ofReal(1)));
    none.set("frames", unknown);
    PropertyList animations = PropertyList::newDictionary();
    animations.set("run", run);
    animations.set("none", none);
    PropertyList properties = PropertyList::newDictionary();
    properties.set("format", PropertyList::ofInteger(2));
    PropertyList list = PropertyList::newDictionary();
    list.set("animations", animations);
    list.set("properties", properties);
    cache_->addAnimationsWithDictionary(list);

    VXAnimation* animation = cache_->animationByName("run");
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->frames()->count(), 4u);
    EXPECT_FLOAT_EQ(animation->duration(), 0.4f);
    EXPECT_EQ(animation->loops(), 3u);
    EXPECT_TRUE(animation->restoreOriginalFrame());
    // Indices count the frames that were kept: with "nowhere" dropped, index 3 is the last "a",
    // the one without units.
    auto frame = [&](uint64_t i) { return static_cast<VXAnimationFrame*>(animation->frames()->objectAtIndex(i)); };
    EXPECT_EQ(frame(1)->userInfo()["step"].asString(), "left");
    // A frame with no "notification" dictionary has none as its user info.
    EXPECT_TRUE(frame(0)->userInfo().isNone());
    EXPECT_EQ(frame(3)->delayUnits(), 0);
    // Still added with no frames.
    ASSERT_NE(cache_->animationByName("none"), nullptr);
    EXPECT_EQ(cache_->animationByName("none")->duration(), 0);
    EXPECT_EQ(cache_->animationByName("none")->loops(), 1u);
}

// A "properties" dictionary without a "format" key still loads the sprite sheets it lists, yet the
// cache ends up holding no animation; a file that doesn't exist adds nothing and raises nothing.
TEST_F(VXAnimationCacheTest, PropertiesWithoutFormatLoadSheetsButNoAnimations) {
    // The relative names written and loaded below resolve against this fresh directory.
    const auto root = texture_test::freshResourceRoot("animations");
    PropertyList frames = PropertyList::newDictionary();
    PropertyList frame = PropertyList::newDictionary();
    // The frame rectangle is given in the string form {{x,y},{w,h}}.
    frame.set("frame", PropertyList::ofString("{{0,0},{4,4}}"));
    frames.set("from-sheet", frame);
    PropertyList sheet = PropertyList::newDictionary();
    sheet.set("frames", frames);
    ASSERT_TRUE(writeBytes(root / "extra.plist", sheet.toBinary()));

    PropertyList walk = PropertyList::newDictionary();
    walk.set("frames", strings({"from-sheet"}));
    PropertyList animations = PropertyList::newDictionary();
    animations.set("walk", walk);
    PropertyList properties = PropertyList::newDictionary();
    properties.set("spritesheets", strings({"extra.plist"}));
    PropertyList list = PropertyList::newDictionary();
    list.set("animations", animations);
    list.set("properties", properties);
    ASSERT_TRUE(writeBytes(root / "anims.plist", list.toBinary()));
    cache_->addAnimationsWithFile("anims.plist");
    EXPECT_NE(VXSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("from-sheet"), nullptr);
    EXPECT_EQ(cache_->animationCount(), 0u);
    cache_->addAnimationsWithFile("missing.plist");
    EXPECT_EQ(cache_->animationCount(), 0u);
}

// animationWithSpriteFrames gives each frame one unit of 0.5 seconds, and the frame added from a
// texture also counts one unit: 3 × 0.5 = 1.5.
TEST_F(VXAnimationCacheTest, AnimationsBuildCopyAndShowFrames) {
    VXSpriteFrameCache* frames = VXSpriteFrameCache::sharedSpriteFrameCache();
    VXAnimation* animation =
        VXAnimation::animationWithSpriteFrames({frames->spriteFrameByName("a"), frames->spriteFrameByName("b")}, 0.5f);
    // An 8 × 8 texture of a single green stripe, of which the new frame shows the 2 × 2 corner.
    animation->addSpriteFrameWithTexture(sprite_test::stripesTexture({{0, 255, 0, 255}}, 8, 8), CGRectMake(0, 0, 2, 2));
    EXPECT_EQ(animation->totalDelayUnits(), 3);
    EXPECT_FLOAT_EQ(animation->duration(), 1.5f);
    animation->setRestoreOriginalFrame(true);
    // The animation's copy holds the same frame objects (equal pointers at index 0), whereas a
    // frame's copy gets its own sprite frame with the same rectangle.
    VXAnimation* copy = animation->copy();
    EXPECT_EQ(copy->frames()->count(), 3u);
    EXPECT_EQ(copy->frames()->objectAtIndex(0), animation->frames()->objectAtIndex(0));
    EXPECT_TRUE(copy->restoreOriginalFrame());
    EXPECT_FLOAT_EQ(copy->duration(), 1.5f);
    auto* first = static_cast<VXAnimationFrame*>(animation->frames()->objectAtIndex(0));
    VXAnimationFrame* frameCopy = first->copy();
    EXPECT_NE(frameCopy->spriteFrame(), first->spriteFrame());
    EXPECT_EQ(frameCopy->spriteFrame()->rect(), first->spriteFrame()->rect());

    cache_->addAnimation(animation, "dance");
    VXSprite* sprite = VXSprite::node();
    // Index 2 is the third frame, the one added from the texture, so the sprite takes its 2 × 2
    // rectangle.
    sprite->setDisplayFrameWithAnimationName("dance", 2);
    EXPECT_EQ(sprite->textureRect(), CGRectMake(0, 0, 2, 2));
    sprite->setDisplayFrameWithAnimationName("dance", 9);  // past the end: nothing
    EXPECT_EQ(sprite->textureRect(), CGRectMake(0, 0, 2, 2));
    cache_->removeAnimationByName("dance");
    EXPECT_EQ(cache_->animationByName("dance"), nullptr);
}

}  // namespace
