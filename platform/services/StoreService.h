#pragma once
// The in-app purchase store, in place of the phone's store service: whether payments
// can be made, products with their prices, payments, restoring what the player owns,
// and the payment queue's transactions.
//
// Transactions go to every registered observer. A transaction stays unfinished until
// finishTransaction: each observer added later receives the unfinished ones at once, so
// nothing bought while no observer was registered is lost, nor when the program ends
// before finishing it (the next launch hands it over again).
//
// Calls are made on the main thread. Answers and transaction updates may arrive on any
// thread: callers move them to the main thread before touching their state.

// STD
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Platform
#include "platform/services/ModalScreen.h"
#include "platform/services/ServiceError.h"

namespace platform {

/// A product the store sells.
struct StoreProduct {
    std::string identifier = {};
    double price = 0;              ///< in the currency of priceLocale
    std::string priceLocale = {};  ///< "en_US": how the price is written (formatCurrency)
    bool operator==(const StoreProduct&) const = default;
};

/// Printable ASCII without spaces, as store identifiers are: other bytes would not come back
/// from a file as they went in, and what is owned would change.
inline bool isProductIdentifier(const std::string& identifier) {
    return !identifier.empty() && std::all_of(identifier.begin(), identifier.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

/// The answer to a product request: the products the store sells, and the requested
/// identifiers it does not know.
struct StoreProductsResponse {
    std::vector<StoreProduct> products = {};
    std::vector<std::string> invalidProductIdentifiers = {};
};

enum class TransactionState { Purchasing, Purchased, Failed, Restored, Deferred };

struct StoreTransaction {
    uint64_t identifier = 0;  ///< what finishTransaction takes
    TransactionState state = TransactionState::Purchasing;
    std::string productIdentifier = {};  ///< the product of the payment
    /// Restored only: the product of the earlier transaction that is restored.
    std::string originalProductIdentifier = {};
    /// Failed only; code kPaymentCancelledCode when the player cancelled.
    std::optional<ServiceError> error = {};
    bool operator==(const StoreTransaction&) const = default;
};

class StoreService {
public:
    /// The error code of a payment the player cancelled.
    static constexpr int kPaymentCancelledCode = 2;

    /// The products answer, or the request's error. A request may also never be answered.
    using ProductsHandler = std::function<void(std::optional<StoreProductsResponse> response, std::optional<ServiceError> error)>;
    /// Both members may be called on any thread.
    struct TransactionObserver {
        std::function<void(std::vector<StoreTransaction> transactions)> updatedTransactions;
        /// A restore has ended: how many transactions it restored, or its error.
        std::function<void(size_t restored, std::optional<ServiceError> error)> restoreFinished;
    };
    using ObserverId = uint64_t;

    /// The store of this machine: the local store of the data directory (LocalStoreService).
    static StoreService& shared();
    virtual ~StoreService() = default;

    virtual bool canMakePayments() const = 0;
    /// Asks for the products of identifiers; handler is called at most once.
    virtual void requestProducts(const std::set<std::string>& identifiers, ProductsHandler handler) = 0;
    /// Starts paying for a product; its transactions go to the observers.
    virtual void addPayment(const std::string& productIdentifier) = 0;
    /// Restores the player's earlier purchases as restored transactions, then restoreFinished.
    virtual void restoreCompletedTransactions() = 0;
    /// Ends an unfinished transaction; unknown identifiers are ignored. Identifiers hold
    /// for one run: a transaction handed over again after a launch has a new one.
    virtual void finishTransaction(uint64_t transaction) = 0;
    /// Registers observer and hands it the unfinished transactions.
    virtual ObserverId addTransactionObserver(TransactionObserver observer) = 0;
    virtual void removeTransactionObserver(ObserverId observer) = 0;
    /// Where the store shows its own screens (the payment sheet); called on the main thread.
    virtual void setScreenPresenter(std::function<void(ModalScreen)> presenter) = 0;
};

}  // namespace platform
