#pragma once
// The consent chain on a launched game: the shared consent and tracking stand-ins on the
// test's data directory, an ad facade that counts what the chain asks of it, and the
// chain's screens answered by their button labels on the modal layer.

// STD
#include <string>

// Platform
#include "platform/services/ConsentService.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/TrackingPermissionService.h"

// Glintor
#include "game/services/ATTManager.h"
#include "game/services/ConsentManager.h"
#include "game/ui/ModalLayer.h"
#include "tests/game/board/BoardTestSupport.h"
#include "tests/support/Paths.h"

/// Counts the chain's calls, as the ad facade would receive them.
class RecordingAdFacade : public ConsentManagerDegelate {
public:
    void SetupAdNetwork() override { ++setups; }
    void ChangePrivacy() override { ++changes; }

    int setups = 0;
    int changes = 0;
};

class ConsentTest : public LaunchedGameTest {
protected:
    static constexpr const char* kFormTitle = "Your Privacy";

    void SetUp() override {
        LaunchedGameTest::SetUp();
        platform::ServiceSettings::setResourceDirectory(glintorResourceDir());
        ConsentManager::sharedManager()->setDelegate(&facade);
    }

    static ConsentManager* manager() { return ConsentManager::sharedManager(); }
    static platform::ConsentService& consent() { return platform::ConsentService::shared(); }
    static platform::TrackingPermissionService& tracking() { return platform::TrackingPermissionService::shared(); }
    static ModalLayer* modal() { return ModalLayer::sharedModalLayer(); }

    /// The title of the screen on show; "" when none is.
    static std::string shownTitle() { return modal()->isShowing() ? modal()->screen().title : std::string(); }
    /// Lets the services' answers arrive.
    void settle() { frames(3); }
    /// Presses label on the screen on show, then lets the answers arrive.
    void press(const std::string& label) {
        EXPECT_TRUE(modal()->pressButton(label)) << "no button '" << label << "' on '" << shownTitle() << "'";
        settle();
    }

    /// The first start of the chain: formAnswer pressed on the consent form (nullptr: none
    /// expected), then trackingAnswer on the tracking prompt.
    void runFirstStart(const char* formAnswer, const char* trackingAnswer = platform::TrackingPermissionService::kDenyLabel) {
        manager()->requestAdPrivacy();
        settle();
        if (formAnswer) {
            ASSERT_EQ(shownTitle(), kFormTitle);
            press(formAnswer);
        }
        ASSERT_NE(shownTitle(), kFormTitle);
        ASSERT_TRUE(modal()->isShowing()) << "the tracking prompt";
        EXPECT_EQ(facade.setups, 0) << "the networks wait for the tracking answer";
        press(trackingAnswer);
        EXPECT_FALSE(modal()->isShowing());
    }

    RecordingAdFacade facade;
};
