/*
 * Drives the remove-ads price request, payment and restore through the store. getPricesOfItems
 * starts a request and arms a timeout under one scheduler key. The store's answer, its error or
 * the timeout, whichever comes first, goes through requestDidFinish, which clears the running flag
 * and the timeout so that anything arriving later is dropped. A good answer replaces
 * _validProduct, and purchaseProduct checks that list before paying. Store completions return
 * through the main-thread link, so they are dropped once this object is gone.
 */
#include "game/services/InAppPurchase.h"

// Platform
#include "platform/CurrencyFormat.h"
#include "platform/RunLoop.h"

// Vexel
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXScheduler.h"

// Glintor
#include "game/services/InAppPurchaseDelegate.h"
#include "game/ui/ModalLayer.h"

namespace {
constexpr const char* kTimeoutKey = "productRequestTimeout";
}  // namespace

bool InAppPurchase::init() { return initWithStore(&platform::StoreService::shared()); }

bool InAppPurchase::initWithStore(platform::StoreService* store) {
    if (!store) return false;
    _store = store;
    // The store gets a presenter so that its own screens appear on the shared modal layer.
    _store->setScreenPresenter([](platform::ModalScreen screen) { ModalLayer::sharedModalLayer()->present(std::move(screen)); });
    return true;
}

void InAppPurchase::getPricesOfItems(const std::set<std::string>& identifiers) {
    if (!_store->canMakePayments()) {
        // The disabled report is posted rather than called, so the delegate hears it only after
        // the caller returns; the captured Ref keeps this object alive until then.
        platform::RunLoop::main().post([self = Ref<InAppPurchase>(this)] {
            if (self->_delegate) self->_delegate->inAppPurchaseIsDisable();
        });
        return;
    }
    // Set before the timeout and the request are started, so that either of them can end the
    // request through requestDidFinish.
    _requestRunning = true;
    // On expiry this reports through requestDidFailWithError with an empty error, so the delegate
    // hears productRequestTimeOut.
    VXDirector::sharedDirector()->scheduler()->scheduleBlockForKey(kTimeoutKey, this, kRequestTimeoutSeconds, 0, 0, false,
                                                                   [this](double) { requestDidFailWithError({}); });
    _store->requestProducts(identifiers,
                            _link.handler<std::optional<platform::StoreProductsResponse>, std::optional<platform::ServiceError>>(
                                [](InAppPurchase& purchase, auto response, auto error) {
                                    // A response wins over an error; when neither comes, a default
                                    // ServiceError is used, so the request still ends as a
                                    // failure.
                                    if (response)
                                        purchase.productsRequestDidReceiveResponse(*response);
                                    else
                                        purchase.requestDidFailWithError(error.value_or(platform::ServiceError{}));
                                }));
}

void InAppPurchase::canInAppPurchase(const std::string& identifier) { getPricesOfItems({identifier}); }

// The single gate for ending a request: the first of answer, error or timeout gets true, and each
// later one gets false. For example, an answer that comes after the 15-second timeout finds
// _requestRunning false and is ignored.
bool InAppPurchase::requestDidFinish() {
    if (!_requestRunning) return false;
    _requestRunning = false;
    VXDirector::sharedDirector()->scheduler()->unscheduleBlockForKey(kTimeoutKey, this);
    return true;
}

void InAppPurchase::requestDidFailWithError(const platform::ServiceError&) {
    // The error is not examined: a real failure and a timeout both reach the delegate as
    // productRequestTimeOut.
    if (requestDidFinish() && _delegate) _delegate->productRequestTimeOut();
}

void InAppPurchase::productsRequestDidReceiveResponse(const platform::StoreProductsResponse& response) {
    if (!requestDidFinish()) return;
    // Cleared before the empty check, so an empty answer leaves no products from an earlier answer
    // for purchaseProduct to accept.
    _validProduct.clear();
    if (response.products.empty()) {
        if (_delegate) _delegate->productIsNotAvailable();
        return;
    }
    _validProduct = response.products;
    // Keyed by identifier; if two products share an identifier, the last formatted price is kept.
    std::map<std::string, std::string> prices;
    for (const platform::StoreProduct& product : _validProduct)
        prices[product.identifier] = platform::formatCurrency(product.price, product.priceLocale);
    if (_delegate) _delegate->productIsAvailable(prices);
}

void InAppPurchase::purchaseProduct(const std::string& identifier) {
    // Only products from the last answer can be paid for; an unknown identifier, or any identifier
    // before an answer, is dropped silently.
    for (const platform::StoreProduct& product : _validProduct) {
        if (product.identifier == identifier) {
            _store->addPayment(identifier);
            return;
        }
    }
}

// Nothing comes back here; the outcome reaches the store's transaction observers.
void InAppPurchase::productRestore() { _store->restoreCompletedTransactions(); }
