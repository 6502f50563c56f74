#include "game/services/AdSupport.h"

// Platform
#include "platform/RunLoop.h"

// Glintor
#include "game/ui/ScreenHost.h"
#include "game/services/RewardedAdDelegate.h"

namespace ads {
namespace {

/// Held strongly: the adapters ask for it long after launch, and it costs nothing to keep.
Ref<ScreenHost>& handedHost() {
    static Ref<ScreenHost> host;
    return host;
}

}  // namespace

const platform::AdIdentifiers& identifiers() { return platform::ServiceSettings::shared().adIdentifiers(); }

void setScreenHost(ScreenHost* host) { handedHost() = host; }

ScreenHost* screenHost() { return handedHost().get(); }

void postToMainRunLoop(std::function<void()> task) { platform::RunLoop::main().post(std::move(task)); }

void reportReward(RewardedAdDelegate* delegate, bool earned) {
    if (!delegate) return;
    if (earned)
        delegate->getReward();
    else
        delegate->incompleteReward();
}

}  // namespace ads
