#include "platform/services/LocalStoreService.h"

// STD
#include <algorithm>
#include <cmath>
#include <filesystem>

// Platform
#include "platform/AtomicFile.h"
#include "platform/CurrencyFormat.h"
#include "platform/Log.h"
#include "platform/PropertyList.h"
#include "platform/RunLoop.h"
#include "platform/UserDefaults.h"
#include "platform/services/ServiceSettings.h"

namespace platform {

namespace {

constexpr const char* kOwnedKey = "Owned";
constexpr const char* kCatalogueKey = "StoreProducts";

}  // namespace

StoreService& StoreService::shared() { return LocalStoreService::shared(); }

LocalStoreService& LocalStoreService::shared() {
    static LocalStoreService store(UserDefaults::directory());
    return store;
}

LocalStoreService::LocalStoreService(std::string directory)
    : _path(std::move(directory) + "/" + kFileName),
      _deliver([](std::function<void()> answer) { RunLoop::main().post(std::move(answer)); }) {
    readCatalogue();
    load();
}

void LocalStoreService::readCatalogue() {
    const ServiceSettings& settings = ServiceSettings::shared();
    const PropertyList& entries = settings.value(kCatalogueKey);
    const std::vector<std::string> words = entries.keys();
    for (size_t i = 0; i < words.size(); ++i) {
        const PropertyList& entry = entries[words[i]];
        const PropertyList& price = entry["Price"];
        const double value = price.kind() == PropertyList::Kind::Real      ? price.asReal()
                             : price.kind() == PropertyList::Kind::Integer ? double(price.asInteger())
                                                                           : -1;
        const PropertyList& locale = entry["PriceLocale"];
        if (!std::isfinite(value) || value < 0 || locale.kind() != PropertyList::Kind::String) {
            logLine("LocalStoreService: product %zu of '%s' needs a price and a price locale; left out", i, kCatalogueKey);
            continue;
        }
        _catalogue.push_back({settings.identifierPrefix() + "." + words[i], value, locale.asString()});
    }
}

void LocalStoreService::load() {
    if (!std::filesystem::exists(_path)) return;
    const PropertyList file = PropertyList::fromFile(_path);  // logs when malformed
    const PropertyList& owned = file[kOwnedKey];
    for (size_t i = 0; i < owned.size(); ++i) {
        if (owned[i].kind() == PropertyList::Kind::String)
            _owned.insert(owned[i].asString());
        else
            logLine("LocalStoreService: dropped an owned entry that is not an identifier in '%s'", _path.c_str());
    }
}

void LocalStoreService::store() const {
    PropertyList owned = PropertyList::newArray();
    for (const std::string& identifier : _owned) owned.append(PropertyList::ofString(identifier));
    PropertyList file = PropertyList::newDictionary();
    file.set(kOwnedKey, std::move(owned));
    const std::vector<uint8_t> data = file.toBinary();
    writeFileAtomically(_path, data.data(), data.size());  // logs a failure; memory stays right
}

const StoreProduct* LocalStoreService::product(const std::string& identifier) const {
    auto found = std::find_if(_catalogue.begin(), _catalogue.end(),
                              [&](const StoreProduct& product) { return product.identifier == identifier; });
    return found == _catalogue.end() ? nullptr : &*found;
}

void LocalStoreService::requestProducts(const std::set<std::string>& identifiers, ProductsHandler handler) {
    switch (_productsAnswer) {
    case ProductsAnswer::NoAnswer:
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
    for (const std::string& identifier : identifiers) {
        if (const StoreProduct* known = product(identifier))
            response.products.push_back(*known);
        else
            response.invalidProductIdentifiers.push_back(identifier);
    }
    _deliver([handler = std::move(handler), response = std::move(response)] { handler(response, std::nullopt); });
}

void LocalStoreService::addPayment(const std::string& productIdentifier) {
    const StoreProduct* known = product(productIdentifier);
    if (!known) {
        logLine("LocalStoreService: a payment for a product the store does not sell fails");
        answerPayment(productIdentifier, PaymentAnswer::Failed);
        return;
    }
    if (_paymentAnswer) {
        answerPayment(productIdentifier, *_paymentAnswer);
    } else if (_present) {
        _present(paymentSheet(*known));
    } else {
        logLine("LocalStoreService: no screen to show the payment sheet on; the payment fails");
        answerPayment(productIdentifier, PaymentAnswer::Failed);
    }
}

ModalScreen LocalStoreService::paymentSheet(const StoreProduct& product) {
    const std::string identifier = product.identifier;
    auto answer = [this, identifier](PaymentAnswer outcome) { return [=, this] { answerPayment(identifier, outcome); }; };
    return {.title = "Confirm Your In-App Purchase",
            .message = "Buy this item for " + formatCurrency(product.price, product.priceLocale) + "?",
            .buttons = {{.label = "Buy", .completion = answer(PaymentAnswer::Purchased)},
                        {.label = "Ask Later", .completion = answer(PaymentAnswer::Deferred)},
                        {.label = "Fail", .style = ModalButtonStyle::Destructive, .completion = answer(PaymentAnswer::Failed)},
                        {.label = "Cancel", .style = ModalButtonStyle::Cancel, .completion = answer(PaymentAnswer::Cancelled)}}};
}

void LocalStoreService::answerPayment(const std::string& productIdentifier, PaymentAnswer answer) {
    StoreTransaction transaction{.identifier = _nextTransaction++, .productIdentifier = productIdentifier};
    switch (answer) {
    case PaymentAnswer::Purchased:
        transaction.state = TransactionState::Purchased;
        if (_owned.insert(productIdentifier).second) store();
        break;
    case PaymentAnswer::Failed:
        transaction.state = TransactionState::Failed;
        transaction.error = ServiceError{kPaymentFailedCode, "The payment failed"};
        break;
    case PaymentAnswer::Cancelled:
        transaction.state = TransactionState::Failed;
        transaction.error = ServiceError{kPaymentCancelledCode, "The player cancelled the payment"};
        break;
    case PaymentAnswer::Deferred:
        transaction.state = TransactionState::Deferred;
        break;
    }
    update({std::move(transaction)});
}

void LocalStoreService::restoreCompletedTransactions() {
    if (_restoreAnswer == RestoreAnswer::Failure) {
        for (const auto& [id, observer] : _observers)
            _deliver([finished = observer.restoreFinished] {
                finished(0, ServiceError{kUnreachableCode, "The store cannot be reached"});
            });
        return;
    }
    std::vector<StoreTransaction> restored;
    for (const std::string& identifier : _owned)
        restored.push_back({.identifier = _nextTransaction++,
                            .state = TransactionState::Restored,
                            .productIdentifier = identifier,
                            .originalProductIdentifier = identifier});
    const size_t count = restored.size();
    if (count) update(std::move(restored));
    for (const auto& [id, observer] : _observers)
        _deliver([finished = observer.restoreFinished, count] { finished(count, std::nullopt); });
}

void LocalStoreService::update(std::vector<StoreTransaction> transactions) {
    _unfinished.insert(_unfinished.end(), transactions.begin(), transactions.end());
    for (const auto& [id, observer] : _observers)
        _deliver([updated = observer.updatedTransactions, transactions] { updated(transactions); });
}

void LocalStoreService::finishTransaction(uint64_t transaction) {
    std::erase_if(_unfinished, [&](const StoreTransaction& t) { return t.identifier == transaction; });
}

StoreService::ObserverId LocalStoreService::addTransactionObserver(TransactionObserver observer) {
    const ObserverId id = _nextObserver++;
    if (!_unfinished.empty())
        _deliver([updated = observer.updatedTransactions, transactions = _unfinished] { updated(transactions); });
    _observers.emplace(id, std::move(observer));
    return id;
}

void LocalStoreService::removeTransactionObserver(ObserverId observer) { _observers.erase(observer); }

}  // namespace platform
