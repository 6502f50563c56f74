#include "game/services/GameCenterHelper.h"

// Platform
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"
#include "platform/services/ServiceSettings.h"

// Glintor
#include "game/ui/ModalLayer.h"

namespace {

constexpr int kEndless = 1;

Ref<GameCenterHelper>& sharedInstance() {
    static Ref<GameCenterHelper> instance;
    return instance;
}

}  // namespace

GameCenterHelper* GameCenterHelper::sharedGameCenterHelper() {
    Ref<GameCenterHelper>& instance = sharedInstance();
    if (!instance) {
        instance = vxNew<GameCenterHelper>(
            [](GameCenterHelper& helper) { return helper.initWithService(&platform::LeaderboardService::shared()); });
    }
    return instance.get();
}

void GameCenterHelper::purgeSharedGameCenterHelper() { sharedInstance().reset(); }

bool GameCenterHelper::initWithService(platform::LeaderboardService* service) {
    if (!service) return false;
    _service = service;
    registerForLocalPlayerAuthChange();
    return true;
}

GameCenterHelper::~GameCenterHelper() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

void GameCenterHelper::registerForLocalPlayerAuthChange() {
    platform::NotificationCenter::defaultCenter().addObserver(
        this, platform::LeaderboardService::kAuthenticationDidChangeNotification, _service,
        [this](const platform::Notification&) { onLocalPlayerAuthenticationChanged(); });
}

void GameCenterHelper::onLocalPlayerAuthenticationChanged() { _localPlayer = _service; }

std::string GameCenterHelper::leaderboardIdentifier(int mode) {
    return platform::ServiceSettings::shared().identifierPrefix() + (mode == kEndless ? ".endless" : ".classic");
}

void GameCenterHelper::onMainThread(std::function<void(GameCenterHelper&)> work) {
    platform::RunLoop::main().post([self = Ref<GameCenterHelper>(this), work = std::move(work)] { work(*self); });
}

void GameCenterHelper::authenticateLocalPlayer() {
    _localPlayer = _service;
    if (_localPlayer->isAuthenticated()) return;
    _localPlayer->setAuthenticateHandler([self = Ref<GameCenterHelper>(this)](
                                             std::optional<platform::ModalScreen> screen,
                                             std::optional<platform::ServiceError> error) {
        self->onMainThread([screen = std::move(screen), error = std::move(error)](GameCenterHelper& helper) {
            if (screen && !error)
                ModalLayer::sharedModalLayer()->present(*screen);
            else if (error)
                helper.setLastError(error);
        });
    });
}

bool GameCenterHelper::isLocalplayerAvailable() const { return _localPlayer && _localPlayer->isAuthenticated(); }

void GameCenterHelper::updateHighestScore(int score, int mode) {
    // Nothing is queued for later: a game over while signed out is not reported.
    if (!isLocalplayerAvailable()) return;
    const std::string identifier = leaderboardIdentifier(mode);
    _localPlayer->loadLocalPlayerScore(identifier, [self = Ref<GameCenterHelper>(this), identifier, score](
                                                       std::optional<int64_t> best,
                                                       std::optional<platform::ServiceError> error) {
        self->onMainThread([identifier, score, best, error](GameCenterHelper& helper) {
            helper.setLastError(error);
            if (error || best.value_or(0) >= score || !helper._localPlayer) return;
            helper._localPlayer->reportScore(identifier, score, [self = Ref<GameCenterHelper>(&helper)](
                                                                    std::optional<platform::ServiceError> error) {
                self->onMainThread([error](GameCenterHelper& helper) { helper.setLastError(error); });
            });
        });
    });
}

void GameCenterHelper::showLeaderBoard() {
    if (isLocalplayerAvailable()) ModalLayer::sharedModalLayer()->present(_localPlayer->leaderboardScreen());
}
