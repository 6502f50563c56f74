// The tracking-permission stand-in: the prompt on the first request only, the answer kept
// across launches and delivered asynchronously.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <optional>
#include <thread>

// Platform
#include "platform/RunLoop.h"
#include "platform/UserDefaults.h"
#include "platform/services/TrackingPermissionService.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

using platform::TrackingAuthorizationStatus;
using platform::TrackingPermissionService;

TEST(TrackingPermissionServiceTest, AsksOnceAndKeepsTheAnswer) {
    // Runs the scenario once per button, each in its own temporary directory, so the answer stored
    // by the Allow pass cannot reach the Deny pass.
    for (const auto& [label, status] : {std::pair{TrackingPermissionService::kAllowLabel, TrackingAuthorizationStatus::Authorized},
                                        std::pair{TrackingPermissionService::kDenyLabel, TrackingAuthorizationStatus::Denied}}) {
        SCOPED_TRACE(label);
        TemporaryDirectory data;
        // User defaults must point at the scratch directory before the service is made, since the
        // answer is kept there for the next launch.
        platform::UserDefaults::setDirectory(data.path());
        TrackingPermissionService service;
        EXPECT_EQ(service.trackingAuthorizationStatus(), TrackingAuthorizationStatus::NotDetermined);

        std::optional<platform::ModalScreen> prompt;
        std::optional<TrackingAuthorizationStatus> answer;
        // The present callback only keeps the screen; the test plays the user by calling the
        // completion of the button whose label matches.
        const auto present = [&](platform::ModalScreen screen) { prompt = std::move(screen); };
        service.requestTrackingAuthorization(present, [&](TrackingAuthorizationStatus s) { answer = s; });
        ASSERT_TRUE(prompt);
        for (const platform::ModalButton& button : prompt->buttons)
            if (button.label == label) button.completion();
        EXPECT_EQ(answer, std::nullopt) << "the answer is asynchronous";
        // One pass of the main run loop delivers the answer the button queued.
        platform::RunLoop::main().runPass();
        EXPECT_EQ(answer, status);

        // A second service over the same directory stands for the next launch: it must read the
        // stored answer and reply without a prompt.
        TrackingPermissionService nextLaunch;
        EXPECT_EQ(nextLaunch.trackingAuthorizationStatus(), status);
        prompt.reset();
        answer.reset();
        nextLaunch.requestTrackingAuthorization(present, [&](TrackingAuthorizationStatus s) { answer = s; });
        platform::RunLoop::main().runPass();
        EXPECT_FALSE(prompt) << "no second prompt";
        EXPECT_EQ(answer, status);
        EXPECT_EQ(nextLaunch.requests(), 1);
    }
}

// Read as the other stored settings are, silently: the prompt asks again and its answer replaces it.
TEST(TrackingPermissionServiceTest, AStoredValueThatIsNoStatusAsksAgainAndItsAnswerReplacesIt) {
    TemporaryDirectory data;
    platform::UserDefaults::setDirectory(data.path());
    // Stores an integer that is no TrackingAuthorizationStatus under the status key before the
    // service reads it.
    platform::UserDefaults::shared().setInteger(42, TrackingPermissionService::kStatusKey);
    TrackingPermissionService service;
    // A deliverer that calls the answer at once takes the place of the run-loop hop, so the stored
    // value can be checked without a runPass.
    service.setDeliverer([](std::function<void()> answer) { answer(); });
    testing::internal::CaptureStderr();
    EXPECT_EQ(service.trackingAuthorizationStatus(), TrackingAuthorizationStatus::NotDetermined);
    std::optional<platform::ModalScreen> prompt;
    service.requestTrackingAuthorization([&](platform::ModalScreen screen) { prompt = std::move(screen); }, [](auto) {});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_TRUE(prompt);
    for (const platform::ModalButton& button : prompt->buttons)
        if (button.label == TrackingPermissionService::kDenyLabel) button.completion();
    // Answering Deny overwrites the bad integer with Denied's value.
    EXPECT_EQ(platform::UserDefaults::shared().integerForKey(TrackingPermissionService::kStatusKey),
              int64_t(TrackingAuthorizationStatus::Denied));
}

}  // namespace
