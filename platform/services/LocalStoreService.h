#pragma once
// The store stand-in: products and prices from the settings, payments answered by the
// player on the store's own payment sheet (or by a script in tests), and the products
// the player owns kept in "Store.plist" in the data directory (UserDefaults::directory()),
// so restoring finds them in every later launch.
//
// "Store.plist" holds "Owned" (product identifiers) and "Unfinished" (the transactions
// not yet finished, oldest first; a file without it has none). It is rewritten
// atomically before observers hear of a change, so a program that ends between a
// payment and its finish hands the payment over at the next launch: nothing paid for is
// lost. Deferred payments are the exception: they wait for an approval this stand-in
// never gives, so they last only the run. Entries that cannot be read are skipped, and a
// list that is no list is read as empty: all of it is said in the file's one line
// (platform/MendedFileLine.h), each list's skipped entries as one mend naming the first's
// position and counting the rest. Loaded transactions are numbered afresh.
//
// The catalogue is the settings' store products (ServiceSettings::storeProducts), read and
// checked with the settings; the store says nothing about them.
//
// Payment sheet buttons: "Buy" (purchased), "Ask Later" (deferred, stays unfinished),
// "Fail" (failed with kPaymentFailedCode), "Cancel" (failed with the cancel code).
//
// Answers and transaction updates go through the deliverer: posted to the main run loop
// unless a test makes them run elsewhere (any thread). Main thread only otherwise.

// STD
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Platform
#include "platform/services/StoreService.h"

namespace platform {

class PropertyList;

class LocalStoreService final : public StoreService {
public:
    static constexpr const char* kFileName = "Store.plist";
    /// The error code of a payment that failed for another reason than cancelling.
    static constexpr int kPaymentFailedCode = 0;
    /// The error code of a products request or a restore the store could not answer.
    static constexpr int kUnreachableCode = -1;

    enum class ProductsAnswer { Catalogue, Failure, NoAnswer };
    enum class PaymentAnswer { Purchased, Failed, Cancelled, Deferred };
    enum class RestoreAnswer { Owned, Failure };
    /// Runs an answer somewhere: by default posted to the main run loop.
    using Deliverer = std::function<void(std::function<void()> answer)>;

    /// The store of the current data directory, made afresh for another (DataDirectoryInstance.h).
    static LocalStoreService& shared();
    /// A store whose file lives in directory, with the catalogue of the shared settings.
    explicit LocalStoreService(std::string directory);

    // Implements StoreService.
    bool canMakePayments() const override { return _canMakePayments; }
    void requestProducts(const std::set<std::string>& identifiers, ProductsHandler handler) override;
    /// Presents the payment sheet (or answers as scripted); an unknown product fails.
    void addPayment(const std::string& productIdentifier) override;
    void restoreCompletedTransactions() override;
    void finishTransaction(uint64_t transaction) override;
    ObserverId addTransactionObserver(TransactionObserver observer) override;
    void removeTransactionObserver(ObserverId observer) override;
    void setScreenPresenter(std::function<void(ModalScreen)> presenter) override { _present = std::move(presenter); }

    /// The identifiers of the products the player owns.
    const std::set<std::string>& owned() const { return _owned; }
    /// The unfinished transactions, oldest first.
    const std::vector<StoreTransaction>& unfinishedTransactions() const { return _unfinished; }
    const std::vector<StoreProduct>& catalogue() const { return _catalogue; }

    // Tests.
    void setCanMakePayments(bool can) { _canMakePayments = can; }
    void setCatalogue(std::vector<StoreProduct> products) { _catalogue = std::move(products); }
    void setProductsAnswer(ProductsAnswer answer) { _productsAnswer = answer; }
    /// Answers payments without the sheet; none shows the sheet again.
    void setPaymentAnswer(std::optional<PaymentAnswer> answer) { _paymentAnswer = answer; }
    void setRestoreAnswer(RestoreAnswer answer) { _restoreAnswer = answer; }
    void setDeliverer(Deliverer deliverer) { _deliver = std::move(deliverer); }

private:
    const StoreProduct* product(const std::string& identifier) const;
    ModalScreen paymentSheet(const StoreProduct& product);
    void answerPayment(const std::string& productIdentifier, PaymentAnswer answer);
    /// Keeps transactions unfinished (on disk first) and hands them to every observer.
    void update(std::vector<StoreTransaction> transactions);
    void load();
    void store() const;

    std::string _path;
    std::vector<StoreProduct> _catalogue;
    std::set<std::string> _owned;
    std::vector<StoreTransaction> _unfinished;
    std::map<ObserverId, TransactionObserver> _observers;
    ObserverId _nextObserver = 1;
    uint64_t _nextTransaction = 1;
    bool _canMakePayments = true;
    ProductsAnswer _productsAnswer = ProductsAnswer::Catalogue;
    std::optional<PaymentAnswer> _paymentAnswer;
    RestoreAnswer _restoreAnswer = RestoreAnswer::Owned;
    std::function<void(ModalScreen)> _present;
    Deliverer _deliver;
};

}  // namespace platform
