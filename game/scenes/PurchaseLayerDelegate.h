#pragma once
// What the remove-ads panel tells the title scene; each time the panel has closed.

class PurchaseLayerDelegate {
public:
    virtual ~PurchaseLayerDelegate() = default;
    /// The player left with "Return".
    virtual void notPurchase() = 0;
    /// The player chose "Buy" or "Purchased before"; the store's sheet runs now.
    virtual void purchasing() = 0;
    /// The store reported the purchase: ads are off from now on.
    virtual void purchaseCompleted() = 0;
};
