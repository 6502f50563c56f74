/*
 * Builds the title scene: a background, the title, a stack of menu layers inside backgroundLayer_,
 * and the purchase panel's display above them. Each menu switch goes the same way: beginMenu
 * appends an empty layer, the create method fills it through addMenuRow, and endMenuSwitch removes
 * every older layer. Button actions call back into the create methods, so control moves from menu
 * to menu until startGame sets the mode and cross-fades away. Half a second after init, a delayed
 * call fetches the ad facade and may show a full-screen ad; leaving the scene cancels that call.
 */
#include "game/scenes/MainScene.h"

// STD
#include <cmath>

// Platform
#include "platform/services/ModalScreen.h"
#include "platform/services/ServiceSettings.h"

// Vexel
#include "engine/graphics/VXSprite.h"
#include "engine/menus/VXMenuItemSprite.h"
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
#include "game/ui/TappableImage.h"

namespace {
constexpr const char* kMenuImage = "button1.png";
/// A phone's step between the menus' buttons, and their label size (the buttons' own), in points.
constexpr double kRowGap = 60;
constexpr int32_t kFontSize = 18;
/// The tablets' design width over the phones' (768 / 320), and how much larger the tablet
/// art of the menu button already is than the phone's.
constexpr double kTabletLayoutScale = 2.4;
constexpr double kTabletArtScale = 1.25;
constexpr double kFadeSeconds = 0.5;
// Seconds after init before the ad step runs.
constexpr double kAdDelay = 0.5;

// Uses the on-screen width (content width times scaleX). A null item counts as zero width, so a
// missing icon never shifts anything; for example, 80 points at scale 1.25 gives 50.
double halfWidthOf(const VXNode* item) { return item ? item->contentSize().width * item->scaleX() / 2 : 0; }

/// The privacy button's place: its slot in the bottom row, unless the other game's icon comes
/// to rest over that slot (a phone's row is too narrow for both); then the middle of the gap
/// between that icon and the options button, so that it stays in sight and takes its taps.
CGPoint privacyPlace(CGPoint slot, const PrivacyButton& privacy, const BrayleButton* otherGame, const Button& options) {
    // With no privacy icon, or no other-game icon to collide with, the slot stands as given.
    if (!privacy.item() || !otherGame || !otherGame->item()) return slot;
    // The other game's icon is measured where it comes to rest (endPoint), not where it starts.
    const double otherGameRight = otherGame->endPoint().x + halfWidthOf(otherGame->item());
    if (slot.x - halfWidthOf(privacy.item()) >= otherGameRight) return slot;
    const double optionsLeft = options.position().x - halfWidthOf(options.item());
    // On a 320-point phone, the slot x is 40. With the icon's right edge at 60 and the options
    // button's left edge at 100, the privacy button moves to x 80.
    return {(otherGameRight + optionsLeft) / 2, slot.y};
}
}  // namespace

VXScene* MainScene::scene() { return sceneHolding<MainScene>(); }

MainScene::MainScene() : delayedCalls_(DelayedCalls::group()) {}

MainScene::~MainScene() {
    // The panel only calls its delegate when it is non-null, so clearing it stops callbacks into a
    // destroyed scene.
    if (purchaseLayer_) purchaseLayer_->setDelegate(nullptr);
}

CGPoint MainScene::titlePosition(CGPoint center, double height, bool tablet, float topShift) {
    // A tablet puts the title 180 below the top. A phone puts it 80 below, less any top shift:
    // height 480 with shift 30 gives y 370.
    return tablet ? CGPoint{center.x, height - 180} : CGPoint{center.x, height - 80 - double(topShift)};
}

MainScene::MenuSize MainScene::menuSize(bool tablet) {
    if (!tablet) return {kRowGap, kFontSize, 1.0f};
    // For a tablet: rows 60 × 2.4 = 144 apart, labels lround(43.2) = 43, and image scale 2.4 /
    // 1.25 = 1.92, because the tablet art is already 1.25 times larger.
    return {kRowGap * kTabletLayoutScale, int32_t(std::lround(kFontSize * kTabletLayoutScale)),
            float(kTabletLayoutScale / kTabletArtScale)};
}

void MainScene::addMenuRow(VXLayer* menu, const std::string& label, int row, std::function<void()> action) {
    const MenuSize size = menuSize(control->device() != 0);
    // Row n sits n row gaps below the screen centre.
    Button* button = addMenuButton(menu, kMenuImage, label, {centerPoint.x, centerPoint.y - row * size.rowGap}, std::move(action));
    // Only tablets resize; a phone keeps the button art's own size and label.
    if (size.imageScale != 1.0f) button->resize(size.fontSize, size.imageScale);
}

bool MainScene::init() {
    if (!VXLayer::init()) return false;
    const CGSize size = VXDirector::sharedDirector()->winSize();
    centerPoint = {size.width * 0.5, size.height * 0.5};
    // The shifts matter only on long screens; ScreenInfo answers 0 elsewhere.
    ScreenInfo::configTopShift(30.0f);
    ScreenInfo::configBottomShift(30.0f);
    gamecenter = GameCenterHelper::sharedGameCenterHelper();
    sound = SoundEffect::sharedSoundEffect();
    control = GameControl::sharedGameControl();
    purchaseLayer_ = vxNew<PurchaseLayer>();
    // Init fails without the panel, because the option menu and its delegate callbacks rely on it.
    if (!purchaseLayer_) return false;
    purchaseLayer_->setDelegate(this);
    // At z 100 the panel's contents draw over the menus and the title.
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
    // The lambda captures this. It stays sound only because onExitTransitionDidStart and cleanup
    // cancel it.
    delayedCalls_->perform(kAdDelay, [this] { Delay(); });
    return true;
}

void MainScene::Delay() {
    // With ads off, fullScreenAD_ stays null, so showfullscreenAD does nothing.
    if (!control->isAdBannerOn()) return;
    fullScreenAD_ = AdManager::sharedAdManager();
    showfullscreenAD();
}

void MainScene::showfullscreenAD() {
    if (fullScreenAD_ && fullScreenAD_->isFullScreenAdAvailable()) fullScreenAD_->showFullScreenAd();
}

void MainScene::onExitTransitionDidStart() {
    // Cancels as soon as the exit transition starts, so no ad appears over the incoming scene.
    delayedCalls_->cancelAll();
    VXLayer::onExitTransitionDidStart();
}

void MainScene::cleanup() {
    // Also cancels here, for a removal that skips the exit transition.
    delayedCalls_->cancelAll();
    VXLayer::cleanup();
}

VXLayer* MainScene::menu() const {
    VXArray* menus = backgroundLayer_ ? backgroundLayer_->children() : nullptr;
    // beginMenu appends, so the last child is the newest menu; with no children the answer is
    // null.
    return menus && menus->count() ? static_cast<VXLayer*>(menus->lastObject()) : nullptr;
}

VXLayer* MainScene::beginMenu() {
    VXLayer* layer = VXLayer::node();
    backgroundLayer_->addChild(layer);
    return layer;
}

void MainScene::endMenuSwitch() {
    // Children are read again on each pass. The oldest (index 0) is removed with clean-up until
    // one menu remains; a normal switch goes from two to one in a single pass.
    while (VXArray* menus = backgroundLayer_->children()) {
        if (menus->count() < 2) break;
        backgroundLayer_->removeChild(static_cast<VXNode*>(menus->objectAtIndex(0)), true);
    }
    Button::shareLabelScale(menu());
}

void MainScene::createMainMenu() {
    VXLayer* layer = beginMenu();
    const double cx = centerPoint.x, cy = centerPoint.y;
    const double width = VXDirector::sharedDirector()->winSize().width;
    // The bottom row uses steps of the unit a (40 on a phone): promotion at width − a, developer
    // at width − 3a, options at width − 5a, privacy at width − 7a, all at height a. Width 320
    // gives 280, 200, 120 and 40.
    const double a = rowStep(control->device() != 0);
    addMenuRow(layer, "Start", 0, [this] { createStartMenu(); });
    addMenuRow(layer, "LeaderBoard", 1, [this] { createLeaderBoard(); });
    if (SocialButton* share = SocialButton::node()) {
        const MenuSize size = menuSize(control->device() != 0);
        // The share button follows the same tablet resize as the labelled rows and sits as a third
        // row.
        if (Button* button = share->button(); button && size.imageScale != 1.0f) button->resize(size.fontSize, size.imageScale);
        share->setPosition({cx, cy - 2 * size.rowGap});
        layer->addChild(share);
    }
    if (MoreAppButton* promotion = MoreAppButton::node()) {
        promotion->setPosition({width - a, a});
        layer->addChild(promotion);
    }
    // The developer page opens without a click, like the promotion buttons beside it.
    Button* developer = Button::node();
    developer->onClickImage("more.png", "", openingAddress(platform::ServiceSettings::shared().developerPageAddress()));
    developer->setPosition({width - 3 * a, a});
    layer->addChild(developer);
    Button* options = addMenuButton(layer, "option.png", "", {width - 5 * a, a}, [this] { createOptionMenu(); });
    // The other game's icon is built first so privacyPlace can see where it rests. It is added
    // after the privacy button, so it draws above it.
    BrayleButton* otherGame = BrayleButton::node();
    if (PrivacyButton* privacy = PrivacyButton::node()) {
        privacy->setPosition(privacyPlace({width - 7 * a, a}, *privacy, otherGame, *options));
        layer->addChild(privacy);
    }
    if (otherGame) layer->addChild(otherGame);
    endMenuSwitch();
}

void MainScene::createStartMenu() {
    VXLayer* layer = beginMenu();
    addMenuRow(layer, "Classic Game", 0, [this] { startGame(0); });
    addMenuRow(layer, "Endless Game", 1, [this] { startGame(1); });
    addMenuRow(layer, "Return", 2, [this] { createMainMenu(); });
    endMenuSwitch();
}

void MainScene::createOptionMenu() {
    VXLayer* layer = beginMenu();
    const bool fixed = control->isFixedColor();
    // The label shows the current setting. A tap flips it and rebuilds the menu, so the new label
    // appears.
    addMenuRow(layer, fixed ? "Fixed Color" : "Random Color", 0, [this, fixed] {
        control->setIsFixedColor(!fixed);
        createOptionMenu();
    });
    // Counts rows so that "Return" moves up to row 1 when the ads item is absent.
    int row = 1;
    if (control->isAdBannerOn()) {
        addMenuRow(layer, "Remove Advertisement", row++, [this] {
            // Flag 0 asks the store for the ad product's price. Every menu is removed so only the
            // panel shows; the panel's delegate later rebuilds the options menu.
            purchaseLayer_->createPurchaseMenuLayer(0);
            backgroundLayer_->removeAllChildren();
        });
    }
    addMenuRow(layer, "Return", row, [this] { createMainMenu(); });
    endMenuSwitch();
}

void MainScene::showOptionMenuAgain() {
    // Clears first because a purchase flow may have left no menu, or the panel's leftovers beside
    // one.
    backgroundLayer_->removeAllChildren();
    createOptionMenu();
}

void MainScene::createLeaderBoard() {
    // Only a signed-in player gets the leaderboard; anyone else gets a one-button alert.
    if (gamecenter->isLocalplayerAvailable()) {
        gamecenter->showLeaderBoard();
        return;
    }
    ModalLayer::sharedModalLayer()->present({.message = "Please login Gamecenter first", .buttons = {{.label = "OK"}}});
}

void MainScene::startGame(int32_t mode) {
    sound->stopMusic();
    // The mode must be set before GameScene::scene builds the board from the settings.
    control->setMode(mode);
    VXDirector* director = VXDirector::sharedDirector();
    // If either the scene or the transition fails to build, the title scene stays.
    if (VXScene* game = GameScene::scene())
        if (VXScene* fade = VXTransitionCrossFade::transitionWithDuration(kFadeSeconds, game)) director->replaceScene(fade);
}
