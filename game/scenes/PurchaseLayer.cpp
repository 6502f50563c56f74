/*
 * A remove-ads panel, drawn into _display (which the host adds to its scene), that shows a price
 * with buy and restore buttons and reports to _delegate. createPurchaseMenuLayer resets the panel,
 * shows a waiting message and Return, and starts a fresh InAppPurchase. The store's callbacks then
 * replace the message or add buttons. The observer, made once in init, reports completions and
 * restore failures. Each outcome drops the current purchase object, and the language from
 * GameControl picks the texts.
 */
#include "game/scenes/PurchaseLayer.h"

// Platform
#include "platform/UserDefaults.h"
#include "platform/services/ServiceSettings.h"

// Vexel
#include "engine/graphics/VXLabelTTF.h"
#include "engine/graphics/VXSprite.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXLayer.h"

// Glintor
#include "game/board/GameControl.h"
#include "game/scenes/MenuButton.h"
#include "game/scenes/PurchaseLayerDelegate.h"
#include "game/services/InAppPurchase.h"
#include "game/services/InAppPurchaseObserver.h"
#include "game/ui/Button.h"
#include "game/ui/LabelFit.h"
#include "game/ui/ModalLayer.h"

namespace {

// Three text tables, indexed by language.
constexpr PurchaseLayer::Texts kTexts[] = {
    {"Loading...", "In App Purchase is disabled", "Connect to AppStore error", "Not available to buy",
     "Remove advertisement only", "Buy", "Purchased before", "Return", "Purchase Completed", "OK",
     "No earlier purchase was found", "Could not restore the purchase"},
    {"下載中...", "在程序內購買被禁用", "連接到AppStore發生錯誤", "不能購買", "移除廣告只需", "購買", "已經購買", "返回",
     "完成購買", "確定", "沒有找到已購買的項目", "無法恢復購買"},
    {"下载中...", "在程序中购买被禁用", "连接到AppStore发生错误", "不能购买", "移除广告只需", "购买", "已经购买", "返回",
     "完成购买", "确定", "没有找到已购买的项目", "无法恢复购买"},
};

constexpr const char* kButtonImage = "button1.png";
constexpr const char* kFont = "Helvetica";
constexpr double kFontSize = 18;
constexpr GLubyte kPanelOpacity = 100;

}  // namespace

const PurchaseLayer::Texts& PurchaseLayer::texts(int32_t language) {
    // Language 1 or 2 picks its own table; anything else, for example 0, 5 or −1, falls back to
    // table 0.
    return language >= 1 && language <= 2 ? kTexts[language] : kTexts[0];
}

const PurchaseLayer::Texts& PurchaseLayer::texts() const { return texts(control->language()); }

// Completions are matched against this name: the settings' prefix plus ".ad".
std::string PurchaseLayer::productIdentifier() { return platform::ServiceSettings::shared().identifierPrefix() + ".ad"; }

PurchaseLayer::PurchaseLayer() = default;

PurchaseLayer::~PurchaseLayer() {
    // Clears both delegates so late store callbacks never reach a destroyed layer.
    if (_inAppPurchase) _inAppPurchase->setDelegate(nullptr);
    if (_purchaseObserver) _purchaseObserver->setDelegate(nullptr);
}

bool PurchaseLayer::init() {
    const CGSize size = VXDirector::sharedDirector()->winSize();
    centerPoint = {size.width * 0.5, size.height * 0.5};
    control = GameControl::sharedGameControl();
    // One observer serves the layer's whole life; init fails without it.
    _purchaseObserver = vxNew<InAppPurchaseObserver>();
    if (!_purchaseObserver) return false;
    _purchaseObserver->setDelegate(this);
    _display = VXLayer::node();
    return _display != nullptr;
}

void PurchaseLayer::createPurchaseMenuLayer(int flag) {
    // Each opening starts from an empty panel. The width stays 0 when the panel image fails to
    // load.
    _display->removeAllChildren();
    _panelWidth = 0;
    if (VXSprite* panel = VXSprite::spriteWithFile("panel.png")) {
        panel->setPosition(centerPoint);
        panel->setOpacity(kPanelOpacity);
        _display->addChild(panel);
        _panelWidth = panel->contentSize().width;
    }
    // The waiting message is made first so later failure messages can find and replace it.
    setMessage(texts().waiting);
    exitPurchase();
    // Drops any earlier request before starting a new one, so its late answers are not delivered
    // here.
    dropPurchase();
    _inAppPurchase = vxNew<InAppPurchase>();
    if (!_inAppPurchase) return;
    _inAppPurchase->setDelegate(this);
    std::set<std::string> products;
    // Flag 0 asks for the ad product; any other flag sends an empty set.
    if (flag == 0) products.insert(productIdentifier());
    _inAppPurchase->getPricesOfItems(products);
}

void PurchaseLayer::exitPurchase() {
    // The tag check keeps at most one Return button, since several paths call this method.
    if (_display->getChildByTag(kLeaveTag)) return;
    Button* leave = addMenuButton(_display.get(), kButtonImage, texts().leave, {centerPoint.x, centerPoint.y - 170}, [this] {
        // Drops the request, lets the delegate rebuild its menu, then empties the panel.
        dropPurchase();
        if (_delegate) _delegate->notPurchase();
        close();
    });
    leave->setTag(kLeaveTag);
}

void PurchaseLayer::setMessage(const std::string& text) {
    // Reuses the label found by tag, or makes one 60 points above the centre, and fits it to the
    // panel's width.
    auto* message = dynamic_cast<VXLabelTTF*>(_display->getChildByTag(kMessageTag));
    if (!message) {
        message = VXLabelTTF::labelWithString(text, kFont, kFontSize);
        if (!message) return;
        message->setPosition({centerPoint.x, centerPoint.y + 60});
        _display->addChild(message, 0, kMessageTag);
    }
    message->setString(text);
    fitLabelInside(message, _panelWidth);
}

void PurchaseLayer::showMessage(const char* text) {
    // Once prices have removed the message label, later failures change no text; Return is still
    // made sure of.
    if (_display->getChildByTag(kMessageTag)) setMessage(text);
    exitPurchase();
}

void PurchaseLayer::inAppPurchaseIsDisable() { showMessage(texts().disabled); }

void PurchaseLayer::productRequestTimeOut() { showMessage(texts().requestFailed); }

void PurchaseLayer::productIsNotAvailable() { showMessage(texts().notAvailable); }

void PurchaseLayer::productIsAvailable(const std::map<std::string, std::string>& prices) {
    // The waiting label is removed. If the product has no price in the map, the panel shows only
    // Return.
    _display->removeChildByTag(kMessageTag);
    const double cx = centerPoint.x, cy = centerPoint.y;
    const std::string identifier = productIdentifier();
    if (auto found = prices.find(identifier); found != prices.end()) {
        setMessage(std::string(texts().offer) + " " + found->second);
        // Both close the panel while the store's own sheet runs.
        addMenuButton(_display.get(), kButtonImage, texts().buy, {cx, cy - 70}, [this, identifier] {
            if (_inAppPurchase) _inAppPurchase->purchaseProduct(identifier);
            // Both buttons close the panel right away. The delegate rebuilds the options menu
            // while the purchase object stays alive for the store's answer.
            if (_delegate) _delegate->purchasing();
            close();
        });
        addMenuButton(_display.get(), kButtonImage, texts().restore, {cx, cy - 120}, [this] {
            if (_inAppPurchase) _inAppPurchase->productRestore();
            if (_delegate) _delegate->purchasing();
            close();
        });
    }
    exitPurchase();
    // Gives every button on the panel one label scale.
    Button::shareLabelScale(_display.get());
}

void PurchaseLayer::purchaseFail() { dropPurchase(); }

void PurchaseLayer::purchaseCompleted(const std::string& productIdentifier) {
    // Only the ad product counts; any other completion just drops the request.
    if (productIdentifier == PurchaseLayer::productIdentifier()) {
        showPurchaseCompleted();
        // The stored flag and the runtime flag are both set before the delegate rebuilds the menu,
        // so "Remove Advertisement" is gone from it.
        platform::UserDefaults::shared().setBool(true, GameControl::kAdsRemovedKey);
        control->setIsAdBannerOn(false);
        close();
        if (_delegate) _delegate->purchaseCompleted();
    }
    dropPurchase();
}

void PurchaseLayer::restoreFail(RestoreFailure failure) {
    // An empty restore and a failed restore get different messages.
    alert(failure == RestoreFailure::NothingOwned ? texts().nothingToRestore : texts().restoreFailed);
    dropPurchase();
}

void PurchaseLayer::showPurchaseCompleted() { alert(texts().completed); }

void PurchaseLayer::alert(const char* message) {
    ModalLayer::sharedModalLayer()->present({.message = message, .buttons = {{.label = texts().ok}}});
}

void PurchaseLayer::dropPurchase() {
    // The delegate is cleared before release, so a pending callback cannot reach this layer.
    if (_inAppPurchase) _inAppPurchase->setDelegate(nullptr);
    _inAppPurchase = nullptr;
}

// Empties only the display; the purchase object and the observer stay alive.
void PurchaseLayer::close() { _display->removeAllChildren(); }
