#include "game/services/AdSupport.h"

// Platform
#include "platform/Log.h"
#include "platform/RunLoop.h"
#include "platform/services/ServiceSettings.h"

// Vexel
#include "engine/runtime/VXDirector.h"

// Glintor
#include "game/app/MyNavigationController.h"
#include "game/services/RewardedAdDelegate.h"

namespace ads {

std::string setting(const char* key) {
    const platform::PropertyList& value = platform::ServiceSettings::shared().value(kSettingsKey)[key];
    if (value.kind() == platform::PropertyList::Kind::String) return value.asString();
    logLine("AdManager: the settings hold no '%s.%s' text", kSettingsKey, key);
    return {};
}

MyNavigationController* navigationController() {
    return dynamic_cast<MyNavigationController*>(VXDirector::sharedDirector()->delegate());
}

void postToMainRunLoop(std::function<void()> task) { platform::RunLoop::main().post(std::move(task)); }

void reportReward(RewardedAdDelegate* delegate, bool earned) {
    if (!delegate) return;
    if (earned)
        delegate->getReward();
    else
        delegate->incompleteReward();
}

}  // namespace ads
