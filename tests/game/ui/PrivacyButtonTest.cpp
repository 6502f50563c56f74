// The privacy button shows only for a player the consent chain has placed in the consent
// region, and reopens the consent form.

// Glintor
#include "game/ui/PrivacyButton.h"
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

}  // namespace
