// STD
#include <map>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Platform
#include "platform/AudioSession.h"
#include "platform/NotificationCenter.h"

namespace {

using platform::AudioSession;

// The session is one shared object, so reset() clears anything earlier tests left; after it the
// category is SoloAmbient. An unknown category is refused and the previous one kept.
// refuseActivations(2) makes exactly the next two activations fail.
TEST(AudioSessionTest, KeepsCategoryActivationAndRefusals) {
    AudioSession& session = AudioSession::shared();
    session.reset();
    EXPECT_EQ(session.category(), "SoloAmbient");
    EXPECT_TRUE(session.setCategory("Playback"));
    EXPECT_FALSE(session.setCategory("Loud"));
    EXPECT_EQ(session.category(), "Playback");

    session.refuseActivations(2);
    EXPECT_FALSE(session.setActive(true));
    EXPECT_FALSE(session.setActive(true));
    EXPECT_FALSE(session.isActive());
    EXPECT_TRUE(session.setActive(true));
    EXPECT_TRUE(session.isActive());

    session.setRoute("");
    EXPECT_EQ(session.route(), "");
    session.setOtherAudioPlaying(true);
    EXPECT_TRUE(session.isOtherAudioPlaying());
}

// The observer is keyed by &received and only takes interruptions sent by this session.
// beginInterruption deactivates the session and posts type 1. endInterruption posts type 0, and
// adds option 1 only when passed true.
TEST(AudioSessionTest, PostsInterruptionsWithTypeAndOption) {
    AudioSession& session = AudioSession::shared();
    session.reset();
    session.setActive(true);
    std::vector<AudioSession::UserInfo> received;
    platform::NotificationCenter::defaultCenter().addObserver(
        &received, AudioSession::InterruptionNotification, &session, [&](const platform::Notification& n) {
            received.push_back(std::any_cast<AudioSession::UserInfo>(n.userInfo));
        });
    session.beginInterruption();
    EXPECT_FALSE(session.isActive());
    session.endInterruption(true);
    session.endInterruption(false);
    // Removed before received goes out of scope, because the observer's lambda captures it by
    // reference.
    platform::NotificationCenter::defaultCenter().removeObserver(&received);

    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0], (AudioSession::UserInfo{{AudioSession::InterruptionTypeKey, 1}}));
    EXPECT_EQ(received[1], (AudioSession::UserInfo{{AudioSession::InterruptionTypeKey, 0},
                                                   {AudioSession::InterruptionOptionKey, 1}}));
    EXPECT_EQ(received[2], (AudioSession::UserInfo{{AudioSession::InterruptionTypeKey, 0}}));
}

}  // namespace
