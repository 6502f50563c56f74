#pragma once
// What the remove-ads purchase reports to its panel, on the main thread.

// STD
#include <map>
#include <string>

class InAppPurchaseDelegate {
public:
    /// Why a restore brought nothing back.
    enum class RestoreFailure { NothingOwned, StoreError };

    virtual ~InAppPurchaseDelegate() = default;
    /// Payments are switched off on this device.
    virtual void inAppPurchaseIsDisable() = 0;
    /// The price request failed or went unanswered.
    virtual void productRequestTimeOut() = 0;
    /// The store does not sell a requested product.
    virtual void productIsNotAvailable() = 0;
    /// Product identifier → its price, written in the currency style of the store's locale.
    virtual void productIsAvailable(const std::map<std::string, std::string>& prices) = 0;
    /// A payment failed for another reason than the player cancelling it.
    virtual void purchaseFail() = 0;
    /// A product was bought or restored.
    virtual void purchaseCompleted(const std::string& productIdentifier) = 0;
    /// A restore failed or found nothing to restore.
    virtual void restoreFail(RestoreFailure failure) = 0;
};
