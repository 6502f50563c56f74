#include "game/scenes/MainScene.h"

// Platform
#include "platform/services/AddressOpener.h"
#include "platform/services/ModalScreen.h"
#include "platform/services/ServiceSettings.h"

// Vexel
#include "engine/graphics/VXSprite.h"
#include "engine/runtime/ScreenInfo.h"
#include "engine/base/VXArray.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXScene.h"
#include "engine/transitions/VXTransitionCrossFade.h"

// Glintor
#include "game/board/DelayedCalls.h"
#include "game/board/GameControl.h"
#include "game/board/SoundEffect.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/MenuButton.h"
#include "game/scenes/PrivacyButton.h"
#include "game/scenes/PurchaseLayer.h"
#include "game/scenes/SceneHolding.h"
#include "game/scenes/SocialButton.h"
#include "game/services/AdManager.h"
#include "game/services/GameCenterHelper.h"
#include "game/ui/BrayleButton.h"
#include "game/ui/Button.h"
#include "game/ui/ModalLayer.h"
#include "game/ui/MoreAppButton.h"

namespace {
constexpr const char* kMenuImage = "button1.png";
/// The step between the menus' buttons, in points.
constexpr double kRowGap = 60;
constexpr double kFadeSeconds = 0.5;
constexpr double kAdDelay = 0.5;
}  // namespace

VXScene* MainScene::scene() { return sceneHolding<MainScene>(); }

MainScene::MainScene() : delayedCalls_(DelayedCalls::group()) {}

MainScene::~MainScene() {
    if (purchaseLayer_) purchaseLayer_->setDelegate(nullptr);
}

CGPoint MainScene::titlePosition(CGPoint center, double height, bool tablet, float topShift) {
    return tablet ? CGPoint{center.x, height - 180} : CGPoint{center.x, height - 80 - double(topShift)};
}

bool MainScene::init() {
    if (!VXLayer::init()) return false;
    const CGSize size = VXDirector::sharedDirector()->winSize();
    centerPoint = {size.width * 0.5, size.height * 0.5};
    // The shifts matter only on long screens; ScreenInfo answers 0 elsewhere.
    ScreenInfo::configTopShift(30.0f);
    ScreenInfo::configBottomShift(30.0f);
    sound = SoundEffect::sharedSoundEffect();
    control = GameControl::sharedGameControl();
    purchaseLayer_ = vxNew<PurchaseLayer>();
    if (!purchaseLayer_) return false;
    purchaseLayer_->setDelegate(this);
    addChild(purchaseLayer_->display(), 100);

    if (VXSprite* background = VXSprite::spriteWithFile(ScreenInfo::isPhoneX() ? "menuA.jpg" : "menu.jpg")) {
        background->setPosition(centerPoint);
        addChild(background);
    }
    backgroundLayer_ = VXLayer::node();
    addChild(backgroundLayer_.get());
    if (VXSprite* title = VXSprite::spriteWithFile("title.png")) {
        title->setPosition(titlePosition(centerPoint, size.height, control->device() != 0, ScreenInfo::topShift()));
        addChild(title);
    }
    createMainMenu();
    delayedCalls_->perform(kAdDelay, [this] { Delay(); });
    return true;
}

void MainScene::Delay() {
    if (!control->isAdBannerOn()) return;
    fullScreenAD_ = AdManager::sharedAdManager();
    showfullscreenAD();
}

void MainScene::showfullscreenAD() {
    if (fullScreenAD_ && fullScreenAD_->isFullScreenAdAvailable()) fullScreenAD_->showFullScreenAd();
}

void MainScene::onExitTransitionDidStart() {
    delayedCalls_->cancelAll();
    VXLayer::onExitTransitionDidStart();
}

void MainScene::cleanup() {
    delayedCalls_->cancelAll();
    VXLayer::cleanup();
}

VXLayer* MainScene::menu() const {
    VXArray* menus = backgroundLayer_ ? backgroundLayer_->children() : nullptr;
    return menus && menus->count() ? static_cast<VXLayer*>(menus->lastObject()) : nullptr;
}

VXLayer* MainScene::beginMenu() {
    VXLayer* layer = VXLayer::node();
    backgroundLayer_->addChild(layer);
    return layer;
}

void MainScene::endMenuSwitch() {
    while (VXArray* menus = backgroundLayer_->children()) {
        if (menus->count() < 2) break;
        backgroundLayer_->removeChild(static_cast<VXNode*>(menus->objectAtIndex(0)), true);
    }
}

void MainScene::createMainMenu() {
    VXLayer* layer = beginMenu();
    const double cx = centerPoint.x, cy = centerPoint.y;
    const double width = VXDirector::sharedDirector()->winSize().width;
    const double a = rowStep(control->device() != 0);
    addMenuButton(layer, kMenuImage, "Start", {cx, cy}, [this] { createStartMenu(); });
    addMenuButton(layer, kMenuImage, "LeaderBoard", {cx, cy - kRowGap}, [this] { createLeaderBoard(); });
    if (SocialButton* share = SocialButton::node()) {
        share->setPosition({cx, cy - 2 * kRowGap});
        layer->addChild(share);
    }
    if (MoreAppButton* promotion = MoreAppButton::node()) {
        promotion->setPosition({width - a, a});
        layer->addChild(promotion);
    }
    // The developer page opens without a click, like the promotion buttons beside it.
    Button* developer = Button::node();
    developer->onClickImage("more.png", "", [](VXMenuItem*) {
        const std::string& address = platform::ServiceSettings::shared().developerPageAddress();
        if (!address.empty()) platform::openAddress(address);
    });
    developer->setPosition({width - 3 * a, a});
    layer->addChild(developer);
    addMenuButton(layer, "option.png", "", {width - 5 * a, a}, [this] { createOptionMenu(); });
    if (PrivacyButton* privacy = PrivacyButton::node()) {
        privacy->setPosition({width - 7 * a, a});
        layer->addChild(privacy);
    }
    if (BrayleButton* otherGame = BrayleButton::node()) layer->addChild(otherGame);
    endMenuSwitch();
}

void MainScene::createStartMenu() {
    VXLayer* layer = beginMenu();
    const double cx = centerPoint.x, cy = centerPoint.y;
    addMenuButton(layer, kMenuImage, "Classic Game", {cx, cy}, [this] { startGame(0); });
    addMenuButton(layer, kMenuImage, "Endless Game", {cx, cy - kRowGap}, [this] { startGame(1); });
    addMenuButton(layer, kMenuImage, "Return", {cx, cy - 2 * kRowGap}, [this] { createMainMenu(); });
    endMenuSwitch();
}

void MainScene::createOptionMenu() {
    VXLayer* layer = beginMenu();
    const double cx = centerPoint.x, cy = centerPoint.y;
    const bool fixed = control->isFixedColor();
    addMenuButton(layer, kMenuImage, fixed ? "Fixed Color" : "Random Color", {cx, cy}, [this, fixed] {
        control->setIsFixedColor(!fixed);
        createOptionMenu();
    });
    double y = cy - kRowGap;
    if (control->isAdBannerOn()) {
        addMenuButton(layer, kMenuImage, "Remove Advertisement", {cx, y}, [this] {
            purchaseLayer_->createPurchaseMenuLayer(0);
            backgroundLayer_->removeAllChildren();
        });
        y -= kRowGap;
    }
    addMenuButton(layer, kMenuImage, "Return", {cx, y}, [this] { createMainMenu(); });
    endMenuSwitch();
}

void MainScene::showOptionMenuAgain() {
    backgroundLayer_->removeAllChildren();
    createOptionMenu();
}

void MainScene::createLeaderBoard() {
    GameCenterHelper* gamecenter = GameCenterHelper::sharedGameCenterHelper();
    if (gamecenter->isLocalplayerAvailable()) {
        gamecenter->showLeaderBoard();
        return;
    }
    ModalLayer::sharedModalLayer()->present({.message = "Please login Gamecenter first", .buttons = {{.label = "OK"}}});
}

void MainScene::startGame(int32_t mode) {
    sound->stopMusic();
    control->setMode(mode);
    VXDirector* director = VXDirector::sharedDirector();
    if (VXScene* game = GameScene::scene())
        if (VXScene* fade = VXTransitionCrossFade::transitionWithDuration(kFadeSeconds, game)) director->replaceScene(fade);
}
