// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/base/VXException.h"

// Sonavel
#include "audio/SVAudioInterruptTargetGroup.h"
#include "audio/SVLongAudioSource.h"
#include "audio/SVSoundEngine.h"

namespace {

// Removing a target does not reset it. The engine keeps the mute and disabled states it had when
// removed, and later changes reach only the music.
TEST(SVAudioInterruptTargetGroupTest, ForwardsStatesToEveryTargetAndGivesThemToNewOnes) {
    Ref<SVAudioInterruptTargetGroup> group = vxNew<SVAudioInterruptTargetGroup>();
    Ref<SVSoundEngine> engine = vxNew<SVSoundEngine>();
    Ref<SVLongAudioSource> music = vxNew<SVLongAudioSource>();
    group->addAudioInterruptTarget(engine);
    group->setMute(true);
    EXPECT_TRUE(engine->isMute());

    // A target joining a muted, disabled group is muted and disabled at once.
    group->setEnabled(false);
    group->addAudioInterruptTarget(music);
    EXPECT_TRUE(music->isMute());
    EXPECT_FALSE(music->isEnabled());
    EXPECT_FALSE(engine->isEnabled());

    group->removeAudioInterruptTarget(engine);
    EXPECT_EQ(group->targetCount(), 1u);
    group->setMute(false);
    group->setEnabled(true);
    EXPECT_FALSE(music->isMute());
    EXPECT_TRUE(music->isEnabled());
    EXPECT_TRUE(engine->isMute());
    EXPECT_FALSE(engine->isEnabled());
}

TEST(SVAudioInterruptTargetGroupTest, RefusesObjectsThatCannotBeMuted) {
    Ref<SVAudioInterruptTargetGroup> group = vxNew<SVAudioInterruptTargetGroup>();
    Ref<SVAudioInterruptTargetGroup> inner = vxNew<SVAudioInterruptTargetGroup>();
    group->addAudioInterruptTarget(inner);   // groups nest
    // A null target is refused with VXException, and the count stays at the one nested group added
    // before.
    EXPECT_THROW(group->addAudioInterruptTarget(nullptr), VXException);
    EXPECT_EQ(group->targetCount(), 1u);
}

}  // namespace
