// The store stand-in: the catalogue from the settings, product answers, payments answered
// on its sheet, restores from what the data directory says is owned, and unfinished
// transactions handed to every observer registered later.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <fstream>
#include <optional>
#include <string>
#include <vector>

// Platform
#include "platform/RunLoop.h"
#include "platform/UserDefaults.h"
#include "platform/services/LocalStoreService.h"
#include "platform/services/ServiceSettings.h"
#include "tests/support/Paths.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

using platform::LocalStoreService;
using platform::StoreService;
using platform::StoreTransaction;
using platform::TransactionState;

/// Runs the answers posted to the main run loop.
void deliver() { platform::RunLoop::main().runPass(); }

/// What an observer has been handed.
struct Seen {
    std::vector<StoreTransaction> transactions;
    std::vector<std::pair<size_t, std::optional<platform::ServiceError>>> restores;

    StoreService::TransactionObserver observer() {
        return {.updatedTransactions = [this](auto list) { transactions.insert(transactions.end(), list.begin(), list.end()); },
                .restoreFinished = [this](size_t restored, auto error) { restores.emplace_back(restored, error); }};
    }
};

class LocalStoreServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::UserDefaults::setDirectory(data.path());
        platform::ServiceSettings::setResourceDirectory(glintorResourceDir());
    }

    TemporaryDirectory data;
    /// The shipped settings' product.
    const std::string product = "com.example.glintor.ad";
};

TEST_F(LocalStoreServiceTest, SellsTheProductsOfTheSettingsAtTheirPrice) {
    LocalStoreService store(data.path());
    ASSERT_EQ(store.catalogue().size(), 1u);
    EXPECT_EQ(store.catalogue()[0], (platform::StoreProduct{product, 0.99, "en_US"}));
    EXPECT_TRUE(store.canMakePayments());
}

TEST_F(LocalStoreServiceTest, ACatalogueEntryWithoutAUsablePriceIsLeftOut) {
    std::ofstream(data.file(platform::ServiceSettings::kFileName))
        << R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>StoreProducts</key><dict>)"
        << R"(<key>ad</key><dict><key>Price</key><real>-1</real><key>PriceLocale</key><string>en_US</string></dict>)"
        << R"(<key>gems</key><dict><key>Price</key><integer>3</integer><key>PriceLocale</key><string>ja_JP</string></dict>)"
        << R"(<key>coins</key><dict><key>Price</key><string>free</string></dict>)"
        << R"(</dict></dict></plist>)";
    LocalStoreService store(data.path());
    ASSERT_EQ(store.catalogue().size(), 1u);
    EXPECT_EQ(store.catalogue()[0], (platform::StoreProduct{"com.example.glintor.gems", 3, "ja_JP"}));
}

TEST_F(LocalStoreServiceTest, AnswersProductRequestsAsScripted) {
    using Answer = LocalStoreService::ProductsAnswer;
    const struct {
        const char* name;
        Answer answer;
        bool known;
        bool answered;
        size_t products, invalid;
        std::optional<int> errorCode;
    } cases[] = {
        {"sold", Answer::Catalogue, true, true, 1, 0, {}},
        {"unknown identifier", Answer::Catalogue, false, true, 0, 1, {}},
        {"failure", Answer::Failure, true, true, 0, 0, LocalStoreService::kUnreachableCode},
        {"no answer", Answer::NoAnswer, true, false, 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LocalStoreService store(data.path());
        store.setProductsAnswer(c.answer);
        bool answered = false;
        std::optional<platform::StoreProductsResponse> response;
        std::optional<platform::ServiceError> error;
        store.requestProducts({c.known ? product : product + "x"}, [&](auto r, auto e) {
            answered = true;
            response = r, error = e;
        });
        EXPECT_FALSE(answered) << "answers arrive through the main run loop";
        deliver();
        EXPECT_EQ(answered, c.answered);
        EXPECT_EQ(response ? response->products.size() : 0, c.products);
        EXPECT_EQ(response ? response->invalidProductIdentifiers.size() : 0, c.invalid);
        EXPECT_EQ(error ? std::optional<int>(error->code) : std::nullopt, c.errorCode);
    }
}

TEST_F(LocalStoreServiceTest, ThePlayerAnswersAPaymentOnTheSheet) {
    const struct {
        const char* button;
        TransactionState state;
        std::optional<int> errorCode;
        bool owned;
    } cases[] = {
        {"Buy", TransactionState::Purchased, {}, true},
        {"Ask Later", TransactionState::Deferred, {}, false},
        {"Fail", TransactionState::Failed, LocalStoreService::kPaymentFailedCode, false},
        {"Cancel", TransactionState::Failed, StoreService::kPaymentCancelledCode, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        TemporaryDirectory directory;
        LocalStoreService store(directory.path());
        std::optional<platform::ModalScreen> sheet;
        store.setScreenPresenter([&](platform::ModalScreen screen) { sheet = std::move(screen); });
        Seen seen;
        store.addTransactionObserver(seen.observer());
        store.addPayment(product);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->message, "Buy this item for $0.99?");
        for (const platform::ModalButton& button : sheet->buttons)
            if (button.label == c.button) button.completion();
        deliver();
        ASSERT_EQ(seen.transactions.size(), 1u);
        const StoreTransaction& transaction = seen.transactions[0];
        EXPECT_EQ(transaction.state, c.state);
        EXPECT_EQ(transaction.productIdentifier, product);
        EXPECT_EQ(transaction.error ? std::optional<int>(transaction.error->code) : std::nullopt, c.errorCode);
        EXPECT_EQ(store.unfinishedTransactions().size(), 1u) << "unfinished until the observer finishes it";
        store.finishTransaction(transaction.identifier);
        EXPECT_TRUE(store.unfinishedTransactions().empty());
        EXPECT_EQ(LocalStoreService(directory.path()).owned().count(product), c.owned ? 1u : 0u) << "the next launch";
    }
}

TEST_F(LocalStoreServiceTest, APaymentWithNowhereToShowItsSheetFails) {
    LocalStoreService store(data.path());
    Seen seen;
    store.addTransactionObserver(seen.observer());
    store.addPayment(product);
    deliver();
    ASSERT_EQ(seen.transactions.size(), 1u);
    EXPECT_EQ(seen.transactions[0].state, TransactionState::Failed);
    EXPECT_NE(seen.transactions[0].error->code, StoreService::kPaymentCancelledCode);
}

TEST_F(LocalStoreServiceTest, RestoresWhatIsOwnedThenSaysHowMany) {
    const struct {
        const char* name;
        bool owned;
        LocalStoreService::RestoreAnswer answer;
        size_t restored;
        bool error;
    } cases[] = {
        {"owned", true, LocalStoreService::RestoreAnswer::Owned, 1, false},
        {"none", false, LocalStoreService::RestoreAnswer::Owned, 0, false},
        {"error", true, LocalStoreService::RestoreAnswer::Failure, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDirectory directory;
        if (c.owned) {
            LocalStoreService buyer(directory.path());
            buyer.setPaymentAnswer(LocalStoreService::PaymentAnswer::Purchased);
            buyer.addPayment(product);
            deliver();
        }
        LocalStoreService store(directory.path());
        store.setRestoreAnswer(c.answer);
        Seen seen;
        store.addTransactionObserver(seen.observer());
        store.restoreCompletedTransactions();
        deliver();
        ASSERT_EQ(seen.transactions.size(), c.restored);
        for (const StoreTransaction& transaction : seen.transactions) {
            EXPECT_EQ(transaction.state, TransactionState::Restored);
            EXPECT_EQ(transaction.originalProductIdentifier, product);
        }
        ASSERT_EQ(seen.restores.size(), 1u);
        EXPECT_EQ(seen.restores[0].first, c.restored);
        EXPECT_EQ(seen.restores[0].second.has_value(), c.error);
    }
}

TEST_F(LocalStoreServiceTest, UnfinishedTransactionsGoToEachObserverAddedLater) {
    LocalStoreService store(data.path());
    store.setPaymentAnswer(LocalStoreService::PaymentAnswer::Purchased);
    Seen gone;
    const StoreService::ObserverId first = store.addTransactionObserver(gone.observer());
    store.removeTransactionObserver(first);
    store.addPayment(product);
    deliver();
    EXPECT_TRUE(gone.transactions.empty()) << "a removed observer hears nothing";

    Seen later;
    store.addTransactionObserver(later.observer());
    deliver();
    ASSERT_EQ(later.transactions.size(), 1u);
    EXPECT_EQ(later.transactions[0].state, TransactionState::Purchased);
    store.finishTransaction(later.transactions[0].identifier);

    Seen last;
    store.addTransactionObserver(last.observer());
    deliver();
    EXPECT_TRUE(last.transactions.empty()) << "a finished transaction is not handed out again";
}

}  // namespace
