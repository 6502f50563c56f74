#pragma once
// The remove-ads panel of the title scene. Its owner adds display() to the scene (z 100);
// the panel's nodes live there while it is open. It asks the store for the price, offers
// "Buy" and "Purchased before" (restore), and on a purchase turns ads off for good: the
// record under GameControl::kAdsRemovedKey makes every later launch start with ads off.
//
// The product is the settings' identifier prefix followed by ".ad" (ServiceSettings).
// Texts come in English, traditional and simplified Chinese (GameControl::language).
//
// The leave button ("Return") is shown from the moment the panel opens, so the player
// can always leave, also while the price is loading. A restore that fails or finds
// nothing is told in an alert. The observer, made with the panel, stays registered with
// the store until the panel ends.
// Main thread only.

// STD
#include <map>
#include <string>

// Platform
#include "platform/CGGeometry.h"

// Vexel
#include "engine/base/VXObject.h"

// Glintor
#include "game/services/InAppPurchaseDelegate.h"

class GameControl;
class InAppPurchase;
class InAppPurchaseObserver;
class PurchaseLayerDelegate;
class VXLayer;

class PurchaseLayer : public VXObject, public InAppPurchaseDelegate {
    VX_CLASS(PurchaseLayer)

public:
    /// The panel's texts in one language.
    struct Texts {
        const char* waiting;
        const char* disabled;
        const char* requestFailed;
        const char* notAvailable;
        const char* offer;  ///< followed by a space and the price
        const char* buy;
        const char* restore;
        const char* leave;
        const char* completed;
        const char* ok;
        const char* nothingToRestore;
        const char* restoreFailed;
    };
    /// Tag of the message label in display.
    static constexpr int kMessageTag = 10;
    /// Tag of the leave button in display.
    static constexpr int kLeaveTag = 11;

    /// The texts of language (0 English, 1 traditional, 2 simplified Chinese; others English).
    static const Texts& texts(int32_t language);
    /// The remove-ads product: the settings' identifier prefix and ".ad".
    static std::string productIdentifier();

    /// Registers the observer with the shared store; display empty.
    bool init();

    VXLayer* display() const { return _display.get(); }
    PurchaseLayerDelegate* delegate() const { return _delegate; }
    void setDelegate(PurchaseLayerDelegate* delegate) { _delegate = delegate; }
    InAppPurchase* inAppPurchase() const { return _inAppPurchase.get(); }

    /// Opens the panel and asks for the price; a non-zero flag asks for no product at all.
    void createPurchaseMenuLayer(int flag);
    /// Adds the leave button unless it is shown.
    void exitPurchase();
    /// The success alert.
    void showPurchaseCompleted();

    // Implements InAppPurchaseDelegate.
    void inAppPurchaseIsDisable() override;
    void productRequestTimeOut() override;
    void productIsNotAvailable() override;
    void productIsAvailable(const std::map<std::string, std::string>& prices) override;
    void purchaseFail() override;
    void purchaseCompleted(const std::string& productIdentifier) override;
    void restoreFail(RestoreFailure failure) override;

protected:
    PurchaseLayer();
    ~PurchaseLayer() override;

private:
    const Texts& texts() const;
    /// The message label (made when missing) shows text, inside the panel's margin.
    void setMessage(const std::string& text);
    /// The message label shows text; the leave button is added.
    void showMessage(const char* text);
    /// Clears the purchase object's delegate and lets it go.
    void dropPurchase();
    /// Closes the panel (empties display).
    void close();
    /// An alert with message and the language's OK.
    void alert(const char* message);

    // No sound field: the panel's only sound is its buttons' click, which addMenuButton plays.
    GameControl* control = nullptr;  // the singleton
    CGPoint centerPoint;
    double _panelWidth = 0;  // points; 0 while no panel art is shown
    Ref<VXLayer> _display;
    PurchaseLayerDelegate* _delegate = nullptr;  // the title scene; not retained
    Ref<InAppPurchase> _inAppPurchase;
    Ref<InAppPurchaseObserver> _purchaseObserver;
};
