#pragma once
// The remove-ads purchase's transaction observer: registered with the store for its whole
// life, it reports each finished payment or restore to its delegate on the main thread
// and then finishes the transaction. Purchasing and deferred transactions are left
// unfinished, as are all transactions that arrive while it has no delegate: the store
// hands them to the next observer. A cancelled payment (code 2) is finished silently.
// A restore that fails or finds nothing is reported (restoreFail).
// Main thread only.

// STD
#include <cstddef>
#include <optional>
#include <vector>

// Platform
#include "platform/MainThreadLink.h"
#include "platform/services/StoreService.h"

// Vexel
#include "engine/base/VXObject.h"

class InAppPurchaseDelegate;

class InAppPurchaseObserver : public VXObject {
    VX_CLASS(InAppPurchaseObserver)

public:
    /// Registers with the shared store.
    bool init();
    bool initWithStore(platform::StoreService* store);

    InAppPurchaseDelegate* delegate() const { return _delegate; }
    void setDelegate(InAppPurchaseDelegate* delegate) { _delegate = delegate; }

    // Store updates, on the main thread.
    void paymentQueueUpdatedTransactions(const std::vector<platform::StoreTransaction>& transactions);
    void paymentQueueRestoreFinished(size_t restored, const std::optional<platform::ServiceError>& error);

protected:
    InAppPurchaseObserver() = default;
    /// Unregisters from the store.
    ~InAppPurchaseObserver() override;

private:
    InAppPurchaseDelegate* _delegate = nullptr;  // not retained
    platform::StoreService* _store = nullptr;    // outlives every observer
    platform::StoreService::ObserverId _observer = 0;
    platform::MainThreadLink<InAppPurchaseObserver> _link{this};
};
