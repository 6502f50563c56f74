#include "game/services/GameCenterHelper.h"

// Platform
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"
#include "platform/services/ServiceSettings.h"

// Glintor
#include "game/ui/ModalLayer.h"

namespace {

constexpr int kEndless = 1;

/// The singleton's slot. Statics die in the reverse order of their construction, so the
/// notification centre, the run loop and the service the helper uses are made before the
/// slot: they outlive it, and the helper can still be detached from them at exit.
struct SharedSlot {
    SharedSlot() {
        platform::NotificationCenter::defaultCenter();
        platform::RunLoop::main();
        platform::LeaderboardService::shared();
    }
    ~SharedSlot() {
        if (instance) instance->detach();
    }
    Ref<GameCenterHelper> instance;
};

Ref<GameCenterHelper>& sharedInstance() {
    static SharedSlot slot;
    return slot.instance;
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

void GameCenterHelper::purgeSharedGameCenterHelper() {
    Ref<GameCenterHelper>& instance = sharedInstance();
    if (instance) instance->detach();
    instance.reset();
}

void GameCenterHelper::detach() {
    if (!_service) return;
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // The service keeps the sign-in handler, which keeps this helper: break the cycle.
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

// A detached helper touches nothing else: it may die as a queued completion is dropped
// at exit, after the notification centre.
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

void GameCenterHelper::onMainThread(std::function<void(GameCenterHelper&)> work) {
    // A completion that arrives after the helper was detached (the application ending) is dropped.
    platform::RunLoop::main().post([self = Ref<GameCenterHelper>(this), work = std::move(work)] {
        if (self->_service) work(*self);
    });
}

void GameCenterHelper::authenticateLocalPlayer() {
    if (!_service) return;
    _localPlayer = _service;
    if (_localPlayer->isAuthenticated()) return;
    // Not a strong reference: the service would keep the helper, and die with it in its
    // own destructor. The helper takes the handler back before it goes (detach).
    _localPlayer->setAuthenticateHandler([self = this](std::optional<platform::ModalScreen> screen,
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
