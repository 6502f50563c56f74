/*
 * Runs a local in-app store. Products come from the settings' catalogue, and payments are answered
 * by a sheet or a scripted answer. Owned products and kept unfinished transactions persist in a
 * property list file. load() reads the file at construction, and each change that adds or finishes
 * a kept transaction calls store() before observers hear of it. addPayment, the sheet's buttons
 * and restoreCompletedTransactions pass their transactions to update(), which appends them to
 * _unfinished and posts each observer a copy through the deliverer. An observer added later is
 * handed the whole unfinished list at once.
 */
#include "platform/services/LocalStoreService.h"

// STD
#include <algorithm>
#include <iterator>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

// Platform
#include "platform/AtomicFile.h"
#include "platform/CurrencyFormat.h"
#include "platform/EntryTally.h"
#include "platform/Log.h"
#include "platform/PropertyList.h"
#include "platform/RunLoop.h"
#include "platform/StoredDictionary.h"
#include "platform/UserDefaults.h"
#include "platform/services/DataDirectoryInstance.h"
#include "platform/services/ServiceSettings.h"

namespace platform {

namespace {

constexpr const char* kOwnedKey = "Owned";
constexpr const char* kUnfinishedKey = "Unfinished";

// The states an unfinished transaction is kept on disk in, by their names in the file.
constexpr std::pair<TransactionState, const char*> kKeptStates[] = {
    {TransactionState::Purchased, "Purchased"},
    {TransactionState::Restored, "Restored"},
    {TransactionState::Failed, "Failed"},
};

/// The file's name of state, or null for states that last only the run.
const char* keptStateName(TransactionState state) {
    // States missing from kKeptStates, such as Deferred, give null here, so they are never written
    // to the file.
    for (const auto& [kept, name] : kKeptStates)
        if (kept == state) return name;
    return nullptr;
}

// How a payment fails: its error codes with their messages (for the log, so the file
// keeps only the code).
constexpr std::pair<int, const char*> kPaymentFailures[] = {
    {LocalStoreService::kPaymentFailedCode, "The payment failed"},
    {StoreService::kPaymentCancelledCode, "The player cancelled the payment"},
};

// Rebuilds the full error from its code alone, so the file stores only the integer. An unknown
// code gives nothing, and decode then drops the entry.
std::optional<ServiceError> paymentFailure(int64_t code) {
    for (const auto& [known, message] : kPaymentFailures)
        if (known == code) return ServiceError{known, message};
    return std::nullopt;
}

bool isKept(const StoreTransaction& transaction) { return keptStateName(transaction.state) != nullptr; }

PropertyList encode(const StoreTransaction& transaction) {
    PropertyList entry = PropertyList::newDictionary();
    // Only called for kept transactions (store filters with isKept), so the state name is never
    // null here.
    entry.set("State", PropertyList::ofString(keptStateName(transaction.state)));
    entry.set("Product", PropertyList::ofString(transaction.productIdentifier));
    // The original identifier is written only for Restored, the one state decode requires it for.
    if (transaction.state == TransactionState::Restored)
        entry.set("OriginalProduct", PropertyList::ofString(transaction.originalProductIdentifier));
    if (transaction.error) entry.set("ErrorCode", PropertyList::ofInteger(transaction.error->code));
    return entry;
}

/// The product identifier value holds, or nothing.
std::optional<std::string> identifierOf(const PropertyList& value) {
    // Rejects non-strings and strings isProductIdentifier refuses, so both the Owned list and
    // transaction products hold only accepted identifiers.
    if (value.kind() != PropertyList::Kind::String || !isProductIdentifier(value.asString())) return std::nullopt;
    return value.asString();
}

/// The transaction an entry of the file describes (identifier 0), or nothing when it
/// does not describe one completely. Kinds are checked strictly: the store wrote them.
std::optional<StoreTransaction> decode(const PropertyList& entry) {
    const PropertyList& stateName = entry["State"];
    if (stateName.kind() != PropertyList::Kind::String) return std::nullopt;
    const auto kept = std::find_if(std::begin(kKeptStates), std::end(kKeptStates),
                                   [&](const auto& state) { return stateName.asString() == state.second; });
    const std::optional<std::string> product = identifierOf(entry["Product"]);
    // An unknown state name or a bad product drops the whole entry. The identifier stays 0 here,
    // and load numbers it.
    if (kept == std::end(kKeptStates) || !product) return std::nullopt;
    StoreTransaction transaction{.state = kept->first, .productIdentifier = *product};
    if (transaction.state == TransactionState::Restored) {
        const std::optional<std::string> original = identifierOf(entry["OriginalProduct"]);
        if (!original) return std::nullopt;
        transaction.originalProductIdentifier = *original;
    }
    if (transaction.state == TransactionState::Failed) {
        const PropertyList& code = entry["ErrorCode"];
        if (code.kind() != PropertyList::Kind::Integer) return std::nullopt;
        // A Failed entry needs a code listed in kPaymentFailures (0 or the cancel code); any other
        // integer drops it.
        transaction.error = paymentFailure(code.asInteger());
        if (!transaction.error) return std::nullopt;
    }
    return transaction;
}

/// What each entry of the list under key in file reads as, in order. Entries that read as
/// nothing are left out, all of them one mend of the file's line (what is wrong worded for one
/// entry and for several); a key that holds no list leaves out everything.
template <class Read>
auto readEntries(StoredDictionary& file, const char* key, Read read, const char* one, const char* several) {
    // The element type is what read's optional holds: std::string for identifierOf,
    // StoreTransaction for decode.
    std::vector<typename std::invoke_result_t<Read, const PropertyList&>::value_type> kept;
    const PropertyList& entries = file.values()[key];
    // An older file has no unfinished transactions, and a fresh one nothing at all.
    if (entries.isNone()) return kept;
    if (!entries.isArray()) {
        file.mended(std::string(key) + " is not a list, none kept");
        return kept;
    }
    // Bad positions are gathered so the whole list gives one mend, which names the first position
    // and counts the rest, rather than one mend per entry.
    EntryTally dropped;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (auto entry = read(entries[i]))
            kept.push_back(std::move(*entry));
        else
            dropped.add(i);
    }
    if (!dropped.empty()) file.mended(dropped.said(key, one, several) + ", dropped");
    return kept;
}

}  // namespace

StoreService& StoreService::shared() { return LocalStoreService::shared(); }

LocalStoreService& LocalStoreService::shared() {
    static DataDirectoryInstance<LocalStoreService> store;
    // Each data directory gets its own store, reading its own file.
    return store.get([](const std::string& directory) { return LocalStoreService(directory); });
}

// The catalogue is copied from the settings here, and setCatalogue may replace it later. Answers
// are posted to the main run loop, so they never run inside the call that caused them.
LocalStoreService::LocalStoreService(std::string directory)
    : _path(std::move(directory) + "/" + kFileName),
      _catalogue(ServiceSettings::shared().storeProducts()),
      _deliver([](std::function<void()> answer) { RunLoop::main().post(std::move(answer)); }) {
    load();
}

void LocalStoreService::load() {
    StoredDictionary file(_path, "LocalStoreService", OnRefusal::KeepAside);  // says why it reads none
    for (std::string& identifier :
         readEntries(file, kOwnedKey, identifierOf, "is not a product identifier", "are not product identifiers"))
        _owned.insert(std::move(identifier));
    for (StoreTransaction& transaction : readEntries(file, kUnfinishedKey, decode, "is not a transaction", "are not transactions")) {
        // The file keeps no identifiers. Loaded transactions are numbered 1, 2, … in file order,
        // and later transactions continue the same counter, so no two collide.
        transaction.identifier = _nextTransaction++;
        _unfinished.push_back(std::move(transaction));
    }
}

void LocalStoreService::store() const {
    PropertyList owned = PropertyList::newArray();
    for (const std::string& identifier : _owned) owned.append(PropertyList::ofString(identifier));
    PropertyList unfinished = PropertyList::newArray();
    // Deferred transactions are left out, so they last only the run.
    for (const StoreTransaction& transaction : _unfinished)
        if (isKept(transaction)) unfinished.append(encode(transaction));
    PropertyList file = PropertyList::newDictionary();
    file.set(kOwnedKey, std::move(owned));
    file.set(kUnfinishedKey, std::move(unfinished));
    const std::vector<uint8_t> data = file.toBinary();
    writeFileAtomically(_path, data.data(), data.size());  // logs a failure; memory stays right
}

const StoreProduct* LocalStoreService::product(const std::string& identifier) const {
    auto found = std::find_if(_catalogue.begin(), _catalogue.end(),
                              [&](const StoreProduct& product) { return product.identifier == identifier; });
    // A linear search: with duplicate identifiers, the first in the catalogue wins.
    return found == _catalogue.end() ? nullptr : &*found;
}

void LocalStoreService::requestProducts(const std::set<std::string>& identifiers, ProductsHandler handler) {
    switch (_productsAnswer) {
    case ProductsAnswer::NoAnswer:
        // The handler is never called, so the request never completes.
        return;
    case ProductsAnswer::Failure:
        _deliver([handler = std::move(handler)] {
            handler(std::nullopt, ServiceError{kUnreachableCode, "The store cannot be reached"});
        });
        return;
    case ProductsAnswer::Catalogue:
        break;
    }
    StoreProductsResponse response;
    // Each requested identifier lands in exactly one of the two lists. The argument is a set, so
    // neither list repeats one.
    for (const std::string& identifier : identifiers) {
        if (const StoreProduct* known = product(identifier))
            response.products.push_back(*known);
        else
            response.invalidProductIdentifiers.push_back(identifier);
    }
    _deliver([handler = std::move(handler), response = std::move(response)] { handler(response, std::nullopt); });
}

void LocalStoreService::addPayment(const std::string& productIdentifier) {
    // An unknown product still makes a Failed transaction that observers hear of, rather than
    // failing silently.
    const StoreProduct* known = product(productIdentifier);
    if (!known) {
        logLine("LocalStoreService: a payment for a product the store does not sell fails");
        answerPayment(productIdentifier, PaymentAnswer::Failed);
        return;
    }
    // A scripted answer takes precedence over the sheet, even when a presenter is set.
    if (_paymentAnswer) {
        answerPayment(productIdentifier, *_paymentAnswer);
    } else if (_present) {
        // Nothing happens until a button runs. The transaction and its number are made only then,
        // and a sheet that is never answered leaves no trace.
        _present(paymentSheet(*known));
    } else {
        logLine("LocalStoreService: no screen to show the payment sheet on; the payment fails");
        answerPayment(productIdentifier, PaymentAnswer::Failed);
    }
}

ModalScreen LocalStoreService::paymentSheet(const StoreProduct& product) {
    const std::string identifier = product.identifier;
    // Captures this and the identifier by value; the product reference is not kept past this call.
    auto answer = [this, identifier](PaymentAnswer outcome) { return [=, this] { answerPayment(identifier, outcome); }; };
    return {.title = "Confirm Your In-App Purchase",
            .message = "Buy this item for " + formatCurrency(product.price, product.priceLocale) + "?",
            .buttons = {{.label = "Buy", .completion = answer(PaymentAnswer::Purchased)},
                        {.label = "Ask Later", .completion = answer(PaymentAnswer::Deferred)},
                        {.label = "Fail", .style = ModalButtonStyle::Destructive, .completion = answer(PaymentAnswer::Failed)},
                        {.label = "Cancel", .style = ModalButtonStyle::Cancel, .completion = answer(PaymentAnswer::Cancelled)}}};
}

void LocalStoreService::answerPayment(const std::string& productIdentifier, PaymentAnswer answer) {
    // The number is taken before the switch, so every answer, deferred included, uses one.
    StoreTransaction transaction{.identifier = _nextTransaction++, .productIdentifier = productIdentifier};
    switch (answer) {
    case PaymentAnswer::Purchased:
        transaction.state = TransactionState::Purchased;
        // Buying again leaves one entry in the owned set but makes a second Purchased transaction.
        _owned.insert(productIdentifier);  // written with the transaction
        break;
    case PaymentAnswer::Failed:
        transaction.state = TransactionState::Failed;
        // kPaymentFailedCode is listed in kPaymentFailures, so the error is always set.
        transaction.error = paymentFailure(kPaymentFailedCode);
        break;
    case PaymentAnswer::Cancelled:
        transaction.state = TransactionState::Failed;
        transaction.error = paymentFailure(kPaymentCancelledCode);
        break;
    case PaymentAnswer::Deferred:
        transaction.state = TransactionState::Deferred;
        break;
    }
    update({std::move(transaction)});
}

void LocalStoreService::restoreCompletedTransactions() {
    // On failure, no transaction is made, and each observer's restoreFinished gets 0 with the
    // unreachable error.
    if (_restoreAnswer == RestoreAnswer::Failure) {
        for (const auto& [id, observer] : _observers)
            _deliver([finished = observer.restoreFinished] {
                finished(0, ServiceError{kUnreachableCode, "The store cannot be reached"});
            });
        return;
    }
    std::vector<StoreTransaction> restored;
    // One Restored transaction per owned product, in the set's sorted order, each naming itself as
    // its original product.
    for (const std::string& identifier : _owned)
        restored.push_back({.identifier = _nextTransaction++,
                            .state = TransactionState::Restored,
                            .productIdentifier = identifier,
                            .originalProductIdentifier = identifier});
    const size_t count = restored.size();
    // With nothing owned, update is skipped and observers hear only restoreFinished with 0.
    if (count) update(std::move(restored));
    for (const auto& [id, observer] : _observers)
        _deliver([finished = observer.restoreFinished, count] { finished(count, std::nullopt); });
}

void LocalStoreService::update(std::vector<StoreTransaction> transactions) {
    // Appended first, so store() below writes the new transactions along with the old.
    _unfinished.insert(_unfinished.end(), transactions.begin(), transactions.end());
    // On disk before any observer can finish them: a program that ends in between hands
    // them over at its next launch.
    if (std::any_of(transactions.begin(), transactions.end(), isKept)) store();
    for (const auto& [id, observer] : _observers)
        _deliver([updated = observer.updatedTransactions, transactions] { updated(transactions); });
}

void LocalStoreService::finishTransaction(uint64_t transaction) {
    const auto found = std::find_if(_unfinished.begin(), _unfinished.end(),
                                    [&](const StoreTransaction& t) { return t.identifier == transaction; });
    // An unknown or already finished identifier is ignored.
    if (found == _unfinished.end()) return;
    // Read before erase, since found is invalid afterwards.
    const bool kept = isKept(*found);
    _unfinished.erase(found);
    // Finishing a Deferred transaction skips the write, since the file never held it.
    if (kept) store();
}

StoreService::ObserverId LocalStoreService::addTransactionObserver(TransactionObserver observer) {
    const ObserverId id = _nextObserver++;
    // The new observer is handed every unfinished transaction, including ones loaded from the
    // file, so a purchase left unfinished when the program ended is delivered at the next launch.
    if (!_unfinished.empty())
        _deliver([updated = observer.updatedTransactions, transactions = _unfinished] { updated(transactions); });
    _observers.emplace(id, std::move(observer));
    return id;
}

// Erasing an unknown identifier does nothing.
void LocalStoreService::removeTransactionObserver(ObserverId observer) { _observers.erase(observer); }

}  // namespace platform
