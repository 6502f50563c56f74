#pragma once
// The remove-ads purchase's talk with the store (platform::StoreService): the price
// request, the payment and the restore. Answers reach the delegate on the main thread,
// whatever thread the store answers on.
//
// A price request that gets no answer within kRequestTimeoutSeconds on the director's
// scheduler ends as a failed request (productRequestTimeOut); an answer after that is
// ignored. An answer with neither a product nor an unknown identifier counts as the
// product not being available, so the panel never waits for nothing.
// Main thread only.

// STD
#include <set>
#include <string>
#include <vector>

// Platform
#include "platform/MainThreadLink.h"
#include "platform/services/StoreService.h"

// Vexel
#include "engine/base/VXObject.h"

class InAppPurchaseDelegate;

class InAppPurchase : public VXObject {
    VX_CLASS(InAppPurchase)

public:
    static constexpr double kRequestTimeoutSeconds = 15;

    /// On the shared store; the store's sheets are shown on the modal layer.
    bool init();
    bool initWithStore(platform::StoreService* store);

    InAppPurchaseDelegate* delegate() const { return _delegate; }
    void setDelegate(InAppPurchaseDelegate* delegate) { _delegate = delegate; }

    /// Asks for the products' prices, or answers inAppPurchaseIsDisable (on a later pass)
    /// when payments are switched off.
    void getPricesOfItems(const std::set<std::string>& identifiers);
    /// getPricesOfItems for one product.
    void canInAppPurchase(const std::string& identifier);
    /// Pays for identifier when the last answer offered it; otherwise nothing.
    void purchaseProduct(const std::string& identifier);
    /// Asks the store to restore the player's earlier purchases.
    void productRestore();

    // Store answers, on the main thread.
    void productsRequestDidReceiveResponse(const platform::StoreProductsResponse& response);
    /// Also the end of a request that timed out.
    void requestDidFailWithError(const platform::ServiceError& error);

    /// The products of the last answer.
    const std::vector<platform::StoreProduct>& validProduct() const { return _validProduct; }
    bool isRequestRunning() const { return _requestRunning; }

protected:
    InAppPurchase() = default;
    ~InAppPurchase() override = default;

private:
    /// Ends the running request and its timeout; false when none was running.
    bool requestDidFinish();

    InAppPurchaseDelegate* _delegate = nullptr;  // not retained
    platform::StoreService* _store = nullptr;    // outlives every purchase
    bool _requestRunning = false;
    std::vector<platform::StoreProduct> _validProduct;
    platform::MainThreadLink<InAppPurchase> _link{this};
};
