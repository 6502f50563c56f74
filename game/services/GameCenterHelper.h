#pragma once
// The game's front of the leaderboard service (platform::LeaderboardService): signs the
// local player in at launch, tells the title scene whether a player is signed in, shows
// the leaderboard screen, and at game over reports the score to the mode's leaderboard
// when it beats the player's standing there. Screens are shown on the modal layer.
//
// Leaderboard identifiers are the settings' reverse-domain prefix (ServiceSettings), a
// dot and the mode word: "classic" for mode 0 and any mode but 1, "endless" for mode 1.
//
// The service may call back on any thread: every completion reaches this object on the
// main thread through its MainThreadLink, and only while it lives; nothing in flight keeps
// it alive. A helper detached (at termination, or as the singleton dies at exit) drops the
// completions still queued, so none reaches a director that has ended.
// Main thread only.

// STD
#include <functional>
#include <optional>
#include <string>

// Platform
#include "platform/MainThreadLink.h"
#include "platform/services/LeaderboardService.h"

// Vexel
#include "engine/base/VXObject.h"

class GameCenterHelper : public VXObject {
    VX_CLASS(GameCenterHelper)

public:
    /// The singleton, created on first use, on the shared leaderboard service.
    static GameCenterHelper* sharedGameCenterHelper();
    /// Detaches and drops the singleton (the application ending; tests).
    static void purgeSharedGameCenterHelper();

    /// On service; observes the service's authentication changes.
    bool initWithService(platform::LeaderboardService* service);
    void registerForLocalPlayerAuthChange();
    /// Refreshes localPlayer.
    void onLocalPlayerAuthenticationChanged();
    /// Signs in unless signed in: the sign-in screen, when the service asks for one, is presented.
    void authenticateLocalPlayer();
    bool isLocalplayerAvailable() const;
    /// Reports score to mode's leaderboard when signed in and score beats the stored best.
    void updateHighestScore(int score, int mode);
    /// Presents the leaderboard screen when signed in; otherwise nothing. Its "Done" closes it,
    /// as any button of a modal screen does, so no gameCenterViewControllerDidFinish dismisses it.
    void showLeaderBoard();
    /// Stops observing, drops the service's sign-in handler and the service: completions
    /// still on their way then do nothing, and every call answers as signed out.
    void detach();

    /// The error of the last service call (none after one without error); for inspection only.
    const std::optional<platform::ServiceError>& lastError() const { return _lastError; }
    void setLastError(std::optional<platform::ServiceError> error) { _lastError = std::move(error); }
    /// The local player's service, refreshed at sign-in and on every authentication change.
    platform::LeaderboardService* localPlayer() const { return _localPlayer; }

    /// The settings' identifier prefix, a dot and "classic" or "endless".
    static std::string leaderboardIdentifier(int mode);

protected:
    GameCenterHelper() = default;
    ~GameCenterHelper() override;

private:
    /// A service completion taking Args: work(helper, args…) on the main thread while this
    /// helper lives and is attached.
    template <class... Args, class Work>
    std::function<void(Args...)> completion(Work work) const {
        return _link.handler<Args...>([work = std::move(work)](GameCenterHelper& helper, Args... args) {
            if (helper._service) work(helper, std::move(args)...);
        });
    }

    std::optional<platform::ServiceError> _lastError;
    platform::LeaderboardService* _localPlayer = nullptr;  // outlives the helper
    platform::LeaderboardService* _service = nullptr;
    platform::MainThreadLink<GameCenterHelper> _link{this};
};
