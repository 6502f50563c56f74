#include "game/services/GameCenterHelper.h"

// Platform
#include "platform/NotificationCenter.h"
#include "platform/services/ServiceSettings.h"

// Vexel
#include "engine/base/VXSharedInstance.h"

// Glintor
#include "game/ui/ModalLayer.h"

namespace {

constexpr int kEndless = 1;

}  // namespace

GameCenterHelper* GameCenterHelper::sharedGameCenterHelper() {
    // The first init makes the service before the instance's slot, so the service outlives
    // the helper at exit, where the helper still takes its sign-in handler back from it.
    // The notification centre and the main run loop are never destroyed.
    return VXSharedInstance<GameCenterHelper>::get(
        [](GameCenterHelper& helper) { return helper.initWithService(&platform::LeaderboardService::shared()); });
}

void GameCenterHelper::purgeSharedGameCenterHelper() {
    // Detached even while someone else still holds it.
    if (GameCenterHelper* shared = VXSharedInstance<GameCenterHelper>::current()) shared->detach();
    VXSharedInstance<GameCenterHelper>::purge();
}

void GameCenterHelper::detach() {
    if (!_service) return;
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // The service would keep the sign-in handler, and answer it again, for ever.
    _service->setAuthenticateHandler(nullptr);
    _service = nullptr;
    _localPlayer = nullptr;
}

bool GameCenterHelper::initWithService(platform::LeaderboardService* service) {
    if (!service) return false;
    _service = service;
    registerForLocalPlayerAuthChange();
    return true;
}

GameCenterHelper::~GameCenterHelper() { detach(); }

void GameCenterHelper::registerForLocalPlayerAuthChange() {
    platform::NotificationCenter::defaultCenter().addObserver(
        this, platform::LeaderboardService::kAuthenticationDidChangeNotification, _service,
        [this](const platform::Notification&) { onLocalPlayerAuthenticationChanged(); });
}

void GameCenterHelper::onLocalPlayerAuthenticationChanged() { _localPlayer = _service; }

std::string GameCenterHelper::leaderboardIdentifier(int mode) {
    return platform::ServiceSettings::shared().identifierPrefix() + (mode == kEndless ? ".endless" : ".classic");
}

void GameCenterHelper::authenticateLocalPlayer() {
    if (!_service) return;
    _localPlayer = _service;
    if (_localPlayer->isAuthenticated()) return;
    // The service keeps the handler until the helper takes it back (detach).
    _localPlayer->setAuthenticateHandler(completion<std::optional<platform::ModalScreen>, std::optional<platform::ServiceError>>(
        [](GameCenterHelper& helper, std::optional<platform::ModalScreen> screen,
           std::optional<platform::ServiceError> error) {
            if (screen && !error)
                ModalLayer::sharedModalLayer()->present(*screen);
            else if (error)
                helper.setLastError(error);
        }));
}

bool GameCenterHelper::isLocalplayerAvailable() const { return _localPlayer && _localPlayer->isAuthenticated(); }

void GameCenterHelper::updateHighestScore(int score, int mode) {
    // Nothing is queued for later: a game over while signed out is not reported.
    if (!isLocalplayerAvailable()) return;
    const std::string identifier = leaderboardIdentifier(mode);
    _localPlayer->loadLocalPlayerScore(
        identifier, completion<std::optional<int64_t>, std::optional<platform::ServiceError>>(
                        [identifier, score](GameCenterHelper& helper, std::optional<int64_t> best,
                                            std::optional<platform::ServiceError> error) {
                            helper.setLastError(error);
                            if (error || best.value_or(0) >= score || !helper._localPlayer) return;
                            helper._localPlayer->reportScore(
                                identifier, score,
                                helper.completion<std::optional<platform::ServiceError>>(
                                    [](GameCenterHelper& helper, std::optional<platform::ServiceError> error) {
                                        helper.setLastError(std::move(error));
                                    }));
                        }));
}

void GameCenterHelper::showLeaderBoard() {
    if (isLocalplayerAvailable()) ModalLayer::sharedModalLayer()->present(_localPlayer->leaderboardScreen());
}
