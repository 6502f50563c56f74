/*
 * Registers one transaction observer with the store for this object's whole life and turns the
 * store's transaction and restore reports into delegate calls. Both handlers go through the
 * main-thread link, so they run on the main thread and are dropped once this object ends. The
 * destructor removes the registration using the id kept from init. Each reported transaction is
 * finished only after its delegate call.
 */
#include "game/services/InAppPurchaseObserver.h"

// Glintor
#include "game/services/InAppPurchaseDelegate.h"

using platform::StoreService;
using platform::StoreTransaction;
using platform::TransactionState;

bool InAppPurchaseObserver::init() { return initWithStore(&StoreService::shared()); }

bool InAppPurchaseObserver::initWithStore(StoreService* store) {
    if (!store) return false;
    _store = store;
    // The returned id is the handle removeTransactionObserver needs, so it is kept until the
    // destructor.
    _observer = _store->addTransactionObserver(
        {.updatedTransactions = _link.handler<std::vector<StoreTransaction>>(
             [](InAppPurchaseObserver& observer, auto transactions) { observer.paymentQueueUpdatedTransactions(transactions); }),
         .restoreFinished = _link.handler<size_t, std::optional<platform::ServiceError>>(
             [](InAppPurchaseObserver& observer, size_t restored, auto error) {
                 observer.paymentQueueRestoreFinished(restored, error);
             })});
    return true;
}

InAppPurchaseObserver::~InAppPurchaseObserver() {
    // _store stays null when init never succeeded, and then nothing was registered.
    if (_store) _store->removeTransactionObserver(_observer);
}

void InAppPurchaseObserver::paymentQueueUpdatedTransactions(const std::vector<StoreTransaction>& transactions) {
    for (const StoreTransaction& transaction : transactions) {
        // Read each time: a report may lead the delegate to go away.
        InAppPurchaseDelegate* delegate = _delegate;
        // Returning rather than continuing leaves this transaction and every later one in the
        // batch unfinished once the delegate is gone.
        if (!delegate) return;
        switch (transaction.state) {
        case TransactionState::Purchased:
            delegate->purchaseCompleted(transaction.productIdentifier);
            break;
        case TransactionState::Restored:
            // A restore reports the product of its original purchase, so the delegate sees the
            // same identifier a purchase would give.
            delegate->purchaseCompleted(transaction.originalProductIdentifier);
            break;
        case TransactionState::Failed:
            // A failure with the cancel code is finished without a report; a failed transaction
            // that carries no error counts as a failure.
            if (!transaction.error || transaction.error->code != StoreService::kPaymentCancelledCode) delegate->purchaseFail();
            break;
        case TransactionState::Purchasing:
        case TransactionState::Deferred:
            // continue skips finishTransaction, because these transactions are still in progress.
            continue;
        }
        _store->finishTransaction(transaction.identifier);
    }
}

void InAppPurchaseObserver::paymentQueueRestoreFinished(size_t restored, const std::optional<platform::ServiceError>& error) {
    if (!_delegate) return;
    // With no error and at least one restored item, nothing is reported here; restored items reach
    // the delegate through paymentQueueUpdatedTransactions.
    if (error)
        _delegate->restoreFail(InAppPurchaseDelegate::RestoreFailure::StoreError);
    else if (restored == 0)
        _delegate->restoreFail(InAppPurchaseDelegate::RestoreFailure::NothingOwned);
}
