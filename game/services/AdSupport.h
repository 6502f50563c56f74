#pragma once
// What the ad facade and its two adapters share: their identifiers from the settings (read
// and checked with them, ServiceSettings::adIdentifiers), the screen host the ads are shown
// in (handed by the application at launch), and the move of a network's completion to the
// main thread.

// STD
#include <functional>

// Platform
#include "platform/services/ServiceSettings.h"

// Vexel
#include "engine/base/VXObject.h"

class RewardedAdDelegate;
class ScreenHost;

namespace ads {

/// The networks' identifiers of the current settings; each empty when the settings give none.
const platform::AdIdentifiers& identifiers();

/// Hands over the host banners are placed in and full-screen ads presented from; kept
/// until the next one is handed (null: none, the ads show nothing).
void setScreenHost(ScreenHost* host);
/// The host handed over, or null before launch.
ScreenHost* screenHost();

/// Runs work on the main run loop with object kept alive until then: the networks may
/// answer on any thread.
template <class T>
void onMainThread(T* object, std::function<void(T&)> work);

/// Posts task to the main run loop.
void postToMainRunLoop(std::function<void()> task);

/// A shown rewarded ad was dismissed: getReward when it was watched to the end, else
/// incompleteReward; nothing without a delegate.
void reportReward(RewardedAdDelegate* delegate, bool earned);

template <class T>
void onMainThread(T* object, std::function<void(T&)> work) {
    postToMainRunLoop([self = Ref<T>(object), work = std::move(work)] { work(*self); });
}

}  // namespace ads
