// The privacy button shows only for a player the consent chain has placed in the consent
// region, and reopens the consent form; in the title's bottom row it stays in sight and takes
// its taps on every device, also once the other game's icon has slid in beside it.

// STD
#include <optional>
#include <string>

// Platform
#include "platform/services/AddressOpener.h"

// Vexel
#include "engine/base/VXArray.h"
#include "engine/menus/VXMenuItemSprite.h"

// Glintor
#include "game/scenes/MainScene.h"
#include "game/scenes/PrivacyButton.h"
#include "tests/game/services/ConsentTestSupport.h"
#include "tests/support/DeviceParameters.h"

namespace {

using platform::ConsentService;

class PrivacyButtonTest : public ConsentTest {
protected:
    /// A button made now, placed at (100, 100).
    PrivacyButton* place() {
        PrivacyButton* button = PrivacyButton::node();
        button->setPosition({100, 100});
        scene->addChild(button);
        return button;
    }

    /// The privacy button of menu; nullptr when it holds none.
    static PrivacyButton* privacyIn(VXLayer* menu) {
        VXArray* items = menu ? menu->children() : nullptr;
        for (uint64_t i = 0; items && i < items->count(); ++i)
            if (auto* button = dynamic_cast<PrivacyButton*>(static_cast<VXObject*>(items->objectAtIndex(i))))
                return button;
        return nullptr;
    }
};

TEST_F(PrivacyButtonTest, InsideTheRegionItReopensTheConsentForm) {
    consent().setInConsentRegion(true);
    EXPECT_EQ(place()->childrenCount(), 0u) << "made before the chain placed the player in the region";
    runFirstStart(ConsentService::kConsentLabel);

    EXPECT_GT(place()->childrenCount(), 0u);
    tapGL({100, 100});
    settle();
    EXPECT_EQ(shownTitle(), kFormTitle);
    press(ConsentService::kDoNotConsentLabel);
    EXPECT_EQ(facade.changes, 1);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(PrivacyButtonTest, OutsideTheRegionItIsEmptyAndAnswersNoTouch) {
    runFirstStart(nullptr);
    EXPECT_EQ(place()->childrenCount(), 0u);
    tapGL({100, 100});
    settle();
    EXPECT_FALSE(modal()->isShowing());
    EXPECT_EQ(consent().formsPresented(), 0);
}

TEST_F(PrivacyButtonTest, TheTitleMenuShowsItAtItsPlaceOnceTheChainHasPlacedThePlayerInTheRegion) {
    consent().setInConsentRegion(true);
    MainScene* title = MainScene::node();
    scene->addChild(title);
    PrivacyButton* first = privacyIn(title->menu());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->childrenCount(), 0u) << "the first main menu comes before the chain";

    runFirstStart(ConsentService::kConsentLabel);
    title->createMainMenu();
    PrivacyButton* later = privacyIn(title->menu());
    ASSERT_NE(later, nullptr);
    EXPECT_GT(later->childrenCount(), 0u);
    // Not at its slot (40, 40), where the other game's icon comes to rest (10 … 50), but in the
    // middle of the gap between that icon and the options button (100 … 140).
    const double a = MainScene::rowStep(false);
    EXPECT_EQ(later->position(), (CGPoint{75, a}));
}

/// The title's bottom row on each device.
class PrivacyButtonInTheRowTest : public PrivacyButtonTest, public testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        launch(GetParam().c_str());
        platform::ServiceSettings::setResourceDirectory(glintorResourceDir());
        manager()->setDelegate(&facade);
    }

    /// The box the icon below node covers on the screen, in points; nothing where node holds none.
    static std::optional<CGRect> iconBox(VXNode* node) {
        if (auto* item = dynamic_cast<VXMenuItemSprite*>(node))
            return CGRectApplyAffineTransform({CGPointZero, item->contentSize()}, item->nodeToWorldTransform());
        if (VXArray* children = node->children())
            for (VXObject* child : *children)
                if (std::optional<CGRect> box = iconBox(static_cast<VXNode*>(child))) return box;
        return std::nullopt;
    }
};

TEST_P(PrivacyButtonInTheRowTest, OnceTheOtherGamesIconHasArrivedThePrivacyButtonIsInSightAndTakesItsTap) {
    consent().setInConsentRegion(true);
    runFirstStart(ConsentService::kConsentLabel);
    MainScene* title = MainScene::node();
    scene->addChild(title);
    frames(3 * 60 + 5);  // the other game's icon slides in for 3 s

    PrivacyButton* privacy = privacyIn(title->menu());
    ASSERT_NE(privacy, nullptr);
    const std::optional<CGRect> box = iconBox(privacy);
    ASSERT_TRUE(box);
    const CGRect screen = {CGPointZero, app->director()->winSize()};
    EXPECT_TRUE(CGRectGetMinX(*box) >= 0 && CGRectGetMaxX(*box) <= screen.size.width);
    int icons = 0;
    for (VXObject* child : *title->menu()->children()) {
        const std::optional<CGRect> other = iconBox(static_cast<VXNode*>(child));
        // The row's icons; the menu's labelled buttons stand well above it.
        if (child == privacy || !other || CGRectGetMinY(*other) > CGRectGetMaxY(*box)) continue;
        ++icons;
        EXPECT_FALSE(CGRectIntersectsRect(*box, *other))
            << "an icon over the privacy button: " << CGRectGetMinX(*other) << " … " << CGRectGetMaxX(*other)
            << " against " << CGRectGetMinX(*box) << " … " << CGRectGetMaxX(*box);
    }
    EXPECT_EQ(icons, 4) << "the promotion's, the developer page's, the options' and the other game's";

    platform::setAddressOpenerProgram("/bin/true");  // a tap that missed opens no browser
    tap(app->director()->convertToUI({CGRectGetMidX(*box), CGRectGetMidY(*box)}));
    settle();
    EXPECT_EQ(shownTitle(), kFormTitle);
}

INSTANTIATE_TEST_SUITE_P(, PrivacyButtonInTheRowTest, testing::ValuesIn(deviceProfileNames()), deviceTestName);

}  // namespace
