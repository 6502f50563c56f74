// Text pages on the real renderer and GL context: neighbouring labels drawn in one draw,
// slots rewritten in place or moved, freed slots taken again, full pages, large text on its
// own texture, and pages made again after the purge of the director's end.

// STD
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/graphics/VXLabelTTF.h"
#include "engine/graphics/VXSprite.h"
#include "engine/graphics/VXTextPage.h"
#include "engine/graphics/vxTextImage.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXGLStateCache.h"
#include "tests/engine/graphics/LabelTestSupport.h"

namespace {

constexpr _vxColor4B kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

class VXTextPageTest : public label_test::LabelGLTest {
protected:
    void TearDown() override {
        VXLabelTTF::purgeCachedData();
        LabelGLTest::TearDown();
    }

    /// A label of full blocks (solid white where there is text) with its lower-left corner at (x, y).
    static VXLabelTTF* blocks(int count, double x, double y, double size = 10) {
        std::string text;
        for (int i = 0; i < count; ++i) text += "\u2588";
        VXLabelTTF* label = VXLabelTTF::labelWithString(text, "DejaVu Sans", size);
        label->setAnchorPoint(CGPointZero);
        label->setPosition(CGPointMake(x, y));
        return label;
    }

    /// White at the middle of the label's box.
    _vxColor4B middleOf(VXLabelTTF* label) {
        const CGPoint p = label->position();
        const CGSize size = label->contentSize();
        return readPixel(int(p.x + size.width / 2), int(p.y + size.height / 2));
    }

    static VXTextImage rendered(const std::string& text, double size = 10) {
        VXTextImage image;
        EXPECT_TRUE(vxRenderText(text, *vxFontNamed("DejaVu Sans", size), image));
        return image;
    }
};

TEST_F(VXTextPageTest, NeighbouringLabelsDrawFromOnePageInOneDraw) {
    VXNode* parent = VXNode::node();
    std::vector<VXLabelTTF*> labels;
    for (int i = 0; i < 4; ++i) {
        labels.push_back(blocks(i + 1, 2, 2 + 15 * i));
        parent->addChild(labels.back());
    }
    for (VXLabelTTF* label : labels) EXPECT_EQ(label->texture(), labels[0]->texture());
    glStateFlush();
    const uint64_t before = __vxNumberOfDraws;
    parent->visit();
    glStateFlush();
    EXPECT_EQ(__vxNumberOfDraws - before, 1u);
    for (VXLabelTTF* label : labels) {
        EXPECT_EQ(middleOf(label), kWhite) << label->string();
        // Just right of each label's last block: nothing of a neighbour in the page bleeds in.
        const CGPoint p = label->position();
        EXPECT_EQ(readPixel(int(p.x + label->contentSize().width + 2), int(p.y + label->contentSize().height / 2)), kBlack)
            << label->string();
    }
}

TEST_F(VXTextPageTest, ShorterTextIsWrittenOverItsSlotWithTheRestCleared) {
    VXLabelTTF* label = blocks(5, 0, 0);
    // The first rendering is shared with labels made alike, so the next one takes a slot of its own.
    label->setString("\u2588\u2588\u2588\u2588");
    const CGRect wide = label->textureRect();
    label->setString("\u2588");
    EXPECT_EQ(label->textureRect().origin, wide.origin);
    EXPECT_LT(label->textureRect().size.width, wide.size.width);
    // The page's pixels where the four blocks were: one block left, the rest transparent.
    VXSprite* page = VXSprite::spriteWithTexture(label->texture(), wide);
    page->setAnchorPoint(CGPointZero);
    page->visit();
    glStateFlush();
    const int row = int(wide.size.height / 2);
    EXPECT_EQ(readPixel(int(label->contentSize().width / 2), row), kWhite);
    EXPECT_EQ(readPixel(int(wide.size.width) - 3, row), kBlack);
}

TEST_F(VXTextPageTest, LongerTextMovesToASlotThatHoldsIt) {
    VXLabelTTF* label = blocks(1, 0, 0);
    VXLabelTTF* neighbour = blocks(1, 0, 30);
    label->setString("\u2588\u2588\u2588\u2588\u2588");
    EXPECT_NE(label->textureRect().origin, neighbour->textureRect().origin);
    label->visit();
    neighbour->visit();
    glStateFlush();
    const int row = int(label->contentSize().height / 2);
    EXPECT_EQ(readPixel(int(label->contentSize().width) - 3, row), kWhite);
    EXPECT_EQ(middleOf(neighbour), kWhite);
}

TEST_F(VXTextPageTest, FreedSlotsAreTakenAgainAndFullPagesRefuse) {
    const VXTextImage image = rendered("\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588", 40);
    std::vector<std::pair<VXTextPage*, uint32_t>> taken;
    for (;;) {
        uint32_t slot = VXTextPage::kNoSlot;
        VXTextPage* page = VXTextPage::place(image, slot);
        if (!page) break;
        taken.emplace_back(page, slot);
        ASSERT_LT(taken.size(), 10000u) << "pages never fill";
    }
    ASSERT_GT(taken.size(), 20u);
    const auto [page, slot] = taken[taken.size() / 2];
    const CGRect rect = page->imageRect(slot);
    page->releaseSlot(slot);
    uint32_t again = VXTextPage::kNoSlot;
    EXPECT_EQ(VXTextPage::place(image, again), page);
    EXPECT_EQ(page->imageRect(again), rect);
}

TEST_F(VXTextPageTest, TextTooLargeForAPageHasATextureOfItsOwn) {
    VXLabelTTF* small = blocks(1, 0, 0);
    VXLabelTTF* large = VXLabelTTF::labelWithString("Wide", "DejaVu Sans", 10, CGSizeMake(600, 20), kVXTextAlignmentLeft);
    EXPECT_NE(large->texture(), small->texture());
    EXPECT_EQ(large->textureRect().origin, CGPointZero);
    EXPECT_EQ(large->textureRect().size, CGSizeMake(600, 20));
}

TEST_F(VXTextPageTest, ColouredTextHasItsOwnPremultipliedPage) {
    VXLabelTTF* plain = blocks(1, 0, 0);
    VXLabelTTF* stroked = blocks(1, 20, 0);
    stroked->enableStrokeWithColor(vxBLACK, 1, true);
    EXPECT_NE(stroked->texture(), plain->texture());
    EXPECT_TRUE(stroked->texture()->hasPremultipliedAlpha());
    EXPECT_FALSE(plain->texture()->hasPremultipliedAlpha());
    stroked->visit();
    glStateFlush();
    EXPECT_EQ(middleOf(stroked), kWhite);
}

TEST_F(VXTextPageTest, LabelsMadeAfterThePurgeGetANewPageAndOldOnesStillDraw) {
    VXLabelTTF* before = blocks(2, 0, 0);
    VXLabelTTF::purgeCachedData();
    VXLabelTTF* after = blocks(2, 0, 30);
    EXPECT_NE(after->texture(), before->texture());
    before->visit();
    after->visit();
    glStateFlush();
    EXPECT_EQ(middleOf(before), kWhite);
    EXPECT_EQ(middleOf(after), kWhite);
}

}  // namespace
