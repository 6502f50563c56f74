// The privacy button shows only for a player the consent chain has placed in the consent
// region, and reopens the consent form.

// Vexel
#include "engine/base/VXArray.h"

// Glintor
#include "game/scenes/MainScene.h"
#include "game/scenes/PrivacyButton.h"
#include "tests/game/services/ConsentTestSupport.h"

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
    const double a = MainScene::rowStep(false);
    EXPECT_EQ(later->position(), (CGPoint{320 - 7 * a, a}));
}

}  // namespace
