// The store stand-in: the catalogue from the settings, product answers, payments answered
// on its sheet, restores from what the data directory says is owned, and unfinished
// transactions handed to every observer registered later, in this run and the next.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Platform
#include "platform/RunLoop.h"
#include "platform/UserDefaults.h"
#include "platform/services/LocalStoreService.h"
#include "platform/services/ServiceSettings.h"
#include "tests/support/KeptRefusedFile.h"
#include "tests/support/Paths.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/UnusableDataFile.h"

namespace {

using platform::LocalStoreService;
using platform::StoreService;
using platform::StoreTransaction;
using platform::TransactionState;

const DataFile kStoreFile{LocalStoreService::kFileName, "LocalStoreService", "Store.refused.plist"};

/// Runs the answers posted to the main run loop.
void deliver() { platform::RunLoop::main().runPass(); }

/// What an observer has been handed.
struct Seen {
    // Every update is appended, so this holds all transactions handed over, in order, across
    // passes.
    std::vector<StoreTransaction> transactions;
    // One entry per `restoreFinished`: how many were restored, and the error if any.
    std::vector<std::pair<size_t, std::optional<platform::ServiceError>>> restores;

    // Both callbacks capture `this`, so the `Seen` must outlive every call the store makes to
    // them. Each test keeps it in scope for as long as its store.
    StoreService::TransactionObserver observer() {
        return {.updatedTransactions = [this](auto list) { transactions.insert(transactions.end(), list.begin(), list.end()); },
                .restoreFinished = [this](size_t restored, auto error) { restores.emplace_back(restored, error); }};
    }
};

/// Writes "Store.plist" in directory as an XML list holding body's keys and values.
void writeStoreFile(const std::string& directory, const std::string& body) {
    // The body goes inside the top-level dict unchanged, so a test can put repeated or malformed
    // keys in it. The temporary stream is flushed and closed at the end of the statement, before
    // any store reads the file.
    std::ofstream(directory + "/" + LocalStoreService::kFileName)
        << R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)" << body << "</dict></plist>";
}

/// The transactions as the next launch's store hands them over, without their identifiers.
std::vector<StoreTransaction> unfinishedAtNextLaunch(const std::string& directory) {
    // The identifiers are zeroed so that comparisons depend only on state, product and error, not
    // on the numbers a new store assigns.
    std::vector<StoreTransaction> transactions = LocalStoreService(directory).unfinishedTransactions();
    for (StoreTransaction& transaction : transactions) transaction.identifier = 0;
    return transactions;
}

// Each test points `UserDefaults` at its own temporary directory and the settings at the shipped
// resources. The catalogue is the shipped one unless a test writes its own settings file into that
// directory.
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

// The shipped catalogue has one product at 0.99 in `en_US`, and payments are allowed.
TEST_F(LocalStoreServiceTest, SellsTheProductsOfTheSettingsAtTheirPrice) {
    LocalStoreService store(data.path());
    ASSERT_EQ(store.catalogue().size(), 1u);
    EXPECT_EQ(store.catalogue()[0], (platform::StoreProduct{product, 0.99, "en_US"}));
    EXPECT_TRUE(store.canMakePayments());
}

// Of the four entries, only "gems" has a usable price, a price locale and a one-word key, and it
// is sold as `com.example.glintor.gems` at 3. The others are dropped: a negative price, a string
// price with no locale, and a key with a space. Counted in key order, they are position 0 and 2
// more.
TEST_F(LocalStoreServiceTest, ACatalogueEntryWithoutAUsablePriceOrIdentifierIsLeftOut) {
    std::ofstream(data.file(platform::ServiceSettings::kFileName))
        << R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>StoreProducts</key><dict>)"
        << R"(<key>ad</key><dict><key>Price</key><real>-1</real><key>PriceLocale</key><string>en_US</string></dict>)"
        << R"(<key>gems</key><dict><key>Price</key><integer>3</integer><key>PriceLocale</key><string>ja_JP</string></dict>)"
        << R"(<key>coins</key><dict><key>Price</key><string>free</string></dict>)"
        << R"(<key>two words</key><dict><key>Price</key><integer>1</integer><key>PriceLocale</key><string>en_US</string></dict>)"
        << R"(</dict></dict></plist>)";
    // Said with the settings, in their file's line, as they are read for the first store.
    testing::internal::CaptureStderr();
    LocalStoreService store(data.path());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ServiceSettings: in '" + data.file(platform::ServiceSettings::kFileName) +
                  "', StoreProducts 0 and 2 more need a plain identifier, a price and a price locale, left out\n");
    ASSERT_EQ(store.catalogue().size(), 1u);
    EXPECT_EQ(store.catalogue()[0], (platform::StoreProduct{"com.example.glintor.gems", 3, "ja_JP"}));
    // A second store gets the same catalogue and writes no line.
    testing::internal::CaptureStderr();
    EXPECT_EQ(LocalStoreService(data.path()).catalogue(), store.catalogue());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a later store says nothing of them";
}

// An unknown identifier, the product plus "x", comes back as invalid rather than as an error.
// `Failure` answers `kUnreachableCode` with no response. `NoAnswer` never calls the completion,
// even after a pass.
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
        // An absent response counts as zero products and zero invalid identifiers.
        EXPECT_EQ(response ? response->products.size() : 0, c.products);
        EXPECT_EQ(response ? response->invalidProductIdentifiers.size() : 0, c.invalid);
        EXPECT_EQ(error ? std::optional<int>(error->code) : std::nullopt, c.errorCode);
    }
}

// Each button on the payment sheet leads to one state. Buy purchases and makes the product owned,
// and Ask Later defers. Fail and Cancel both fail, and are told apart by `kPaymentFailedCode` and
// `kPaymentCancelledCode`.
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
        // The presenter keeps the sheet so the test can press its buttons.
        store.setScreenPresenter([&](platform::ModalScreen screen) { sheet = std::move(screen); });
        Seen seen;
        store.addTransactionObserver(seen.observer());
        // The sheet is presented during `addPayment`, before any pass, which the next assertion
        // depends on.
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
        // Whatever the outcome, Deferred included, the transaction stays unfinished until
        // `finishTransaction` removes it.
        EXPECT_EQ(store.unfinishedTransactions().size(), 1u) << "unfinished until the observer finishes it";
        store.finishTransaction(transaction.identifier);
        EXPECT_TRUE(store.unfinishedTransactions().empty());
        // A new store on the same directory stands for the next launch; only Buy left the product
        // owned.
        EXPECT_EQ(LocalStoreService(directory.path()).owned().count(product), c.owned ? 1u : 0u) << "the next launch";
    }
}

// With no presenter set, the payment fails after one pass, with an error other than the player
// cancelling.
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

// When the case needs ownership, a first store buys and finishes the product, and a second store
// on the same directory then restores. `Owned` yields one Restored transaction naming the product
// as `originalProductIdentifier`, then `restoreFinished` with 1. Nothing owned gives 0. `Failure`
// gives no transactions and `restoreFinished` with an error.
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
            // A scripted payment answer skips the sheet. The transaction is recorded during
            // `addPayment`, so it is finished at once without a pass.
            buyer.setPaymentAnswer(LocalStoreService::PaymentAnswer::Purchased);
            buyer.addPayment(product);
            buyer.finishTransaction(buyer.unfinishedTransactions().back().identifier);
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

// A removed observer is not called. An unfinished purchase made while no observer was registered
// goes to the next observer added, on the following pass. Once finished, a later observer receives
// nothing.
TEST_F(LocalStoreServiceTest, UnfinishedTransactionsGoToEachObserverAddedLater) {
    LocalStoreService store(data.path());
    store.setPaymentAnswer(LocalStoreService::PaymentAnswer::Purchased);
    Seen gone;
    const StoreService::ObserverId first = store.addTransactionObserver(gone.observer());
    // The observer is removed by the id `addTransactionObserver` returned.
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

// Each case leaves one unfinished transaction that no observer ever sees, then relaunches.
// Purchased, restored, failed and cancelled transactions are written to the file and handed to the
// first observer after relaunch; a deferred one is not kept. Finishing it on the relaunch removes
// it from the file. Afterwards the product is owned except in the failed and cancelled cases.
TEST_F(LocalStoreServiceTest, ATransactionTheProgramDidNotFinishIsHandedOverAtTheNextLaunch) {
    using Answer = LocalStoreService::PaymentAnswer;
    const struct {
        const char* name;
        std::optional<Answer> payment;  // none: a restore of the bought product
        bool kept;
    } cases[] = {
        {"purchased", Answer::Purchased, true},
        {"restored", {}, true},
        {"failed", Answer::Failed, true},
        {"cancelled", Answer::Cancelled, true},
        {"deferred: waits for an approval that never comes", Answer::Deferred, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDirectory directory;
        std::vector<StoreTransaction> made;
        {
            LocalStoreService store(directory.path());
            // The restore case first buys and finishes the product, so there is something to
            // restore.
            if (!c.payment) {
                store.setPaymentAnswer(Answer::Purchased);
                store.addPayment(product);
                store.finishTransaction(store.unfinishedTransactions().back().identifier);
            }
            // The program ends before any observer hears of the transaction.
            store.setDeliverer([](std::function<void()>) {});
            // An empty optional is passed in the restore case, which then restores instead of
            // paying.
            store.setPaymentAnswer(c.payment);
            if (c.payment)
                store.addPayment(product);
            else
                store.restoreCompletedTransactions();
            // Exactly one remains unfinished. In the restore case the earlier purchase was
            // finished, leaving only the restore.
            made = store.unfinishedTransactions();
            ASSERT_EQ(made.size(), 1u);
            // Zeroed to match `unfinishedAtNextLaunch`, which zeroes its identifiers too.
            made[0].identifier = 0;
        }
        // The first store's scope has ended, so the relaunch sees what that store left on disk.
        EXPECT_EQ(unfinishedAtNextLaunch(directory.path()), c.kept ? made : std::vector<StoreTransaction>{});

        LocalStoreService relaunched(directory.path());
        Seen seen;
        relaunched.addTransactionObserver(seen.observer());
        deliver();
        ASSERT_EQ(seen.transactions.size(), c.kept ? 1u : 0u);
        if (!c.kept) continue;
        relaunched.finishTransaction(seen.transactions[0].identifier);
        EXPECT_TRUE(unfinishedAtNextLaunch(directory.path()).empty()) << "finishing removes it from the file";
        // In the restore case `payment` is empty, which is unequal to both answers, so it counts
        // as paid.
        const bool paid = c.payment != Answer::Failed && c.payment != Answer::Cancelled;
        EXPECT_EQ(LocalStoreService(directory.path()).owned().count(product), paid ? 1u : 0u);
    }
}

// An Owned list with no Unfinished key loads the owned product and no transactions.
TEST_F(LocalStoreServiceTest, AFileWithoutUnfinishedTransactionsLoads) {
    writeStoreFile(data.path(), "<key>Owned</key><array><string>" + product + "</string></array>");
    LocalStoreService store(data.path());
    EXPECT_EQ(store.owned(), std::set<std::string>{product});
    EXPECT_TRUE(store.unfinishedTransactions().empty());
}

// The file holds a good purchased entry, twelve unreadable ones and a good failed one. Its Owned
// list's second identifier has a non-ASCII character. The unreadable entries are a non-dictionary,
// a Deferred state, an unknown state, and a missing, empty, non-string, spaced or non-ASCII
// product. They also include a Restored entry, a Failed entry with no code, and Failed entries
// whose code is a string or a very large integer.
TEST_F(LocalStoreServiceTest, AnUnreadableEntryIsSkipped) {
    const std::string purchased = "<dict><key>State</key><string>Purchased</string><key>Product</key><string>" + product +
                                  "</string></dict>";
    const std::string failed = "<dict><key>State</key><string>Failed</string><key>Product</key><string>" + product +
                               "</string><key>ErrorCode</key><integer>2</integer></dict>";
    const char* const unreadable[] = {
        "<string>Purchased</string>",
        "<dict><key>State</key><string>Deferred</string><key>Product</key><string>p</string></dict>",
        "<dict><key>State</key><string>Bought</string><key>Product</key><string>p</string></dict>",
        "<dict><key>State</key><string>Purchased</string></dict>",
        "<dict><key>State</key><string>Purchased</string><key>Product</key><string></string></dict>",
        "<dict><key>State</key><string>Purchased</string><key>Product</key><integer>1</integer></dict>",
        "<dict><key>State</key><string>Purchased</string><key>Product</key><string>com.example glintor</string></dict>",
        "<dict><key>State</key><string>Purchased</string><key>Product</key><string>com.例</string></dict>",
        "<dict><key>State</key><string>Restored</string><key>Product</key><string>p</string></dict>",
        "<dict><key>State</key><string>Failed</string><key>Product</key><string>p</string></dict>",
        "<dict><key>State</key><string>Failed</string><key>Product</key><string>p</string>"
        "<key>ErrorCode</key><string>2</string></dict>",
        "<dict><key>State</key><string>Failed</string><key>Product</key><string>p</string>"
        "<key>ErrorCode</key><integer>4294967298</integer></dict>",
    };
    // The good entries sit at positions 0 and 13 and the unreadable ones at 1 through 12. The line
    // therefore names position 1 and `std::size(unreadable) - 1`, that is 11, more.
    std::string entries = purchased;
    for (const char* entry : unreadable) entries += entry;
    entries += failed;
    // `com.例` is Owned position 1, dropped as not a product identifier.
    writeStoreFile(data.path(), "<key>Owned</key><array><string>" + product +
                                    "</string><string>com.例</string></array><key>Unfinished</key><array>" + entries +
                                    "</array>");
    testing::internal::CaptureStderr();
    LocalStoreService store(data.path());
    const std::string in = "LocalStoreService: in '" + data.file(LocalStoreService::kFileName) + "', ";
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              in + "Owned 1 is not a product identifier, dropped; Unfinished 1 and " +
                  std::to_string(std::size(unreadable) - 1) + " more are not transactions, dropped\n")
        << "one line for the file, one mend for each kind of entry dropped";

    const std::vector<StoreTransaction>& loaded = store.unfinishedTransactions();
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].state, TransactionState::Purchased);
    // The failed entry's stored error code loads as the cancelled-payment error with its message.
    EXPECT_EQ(loaded[1].error, (platform::ServiceError{StoreService::kPaymentCancelledCode, "The player cancelled the payment"}));
    // Loaded entries are given distinct identifiers.
    EXPECT_NE(loaded[0].identifier, loaded[1].identifier);
    EXPECT_EQ(store.owned(), std::set<std::string>{product});

    // A new purchase appends a third transaction numbered after the loaded ones. The file is
    // written again, and now holds only the three readable entries.
    store.setPaymentAnswer(LocalStoreService::PaymentAnswer::Purchased);
    store.addPayment(product);
    ASSERT_EQ(store.unfinishedTransactions().size(), 3u);
    EXPECT_GT(store.unfinishedTransactions()[2].identifier, loaded[1].identifier) << "new identifiers follow the loaded ones";
    EXPECT_EQ(unfinishedAtNextLaunch(data.path()).size(), 3u) << "the unreadable entries are gone from the file";
}

// An Unfinished value that is a string is dropped with one line, and the Owned list still loads.
TEST_F(LocalStoreServiceTest, UnfinishedTransactionsThatAreNoListAreLeftOut) {
    writeStoreFile(data.path(), "<key>Owned</key><array><string>" + product +
                                    "</string></array><key>Unfinished</key><string>Purchased</string>");
    testing::internal::CaptureStderr();
    LocalStoreService store(data.path());
    const std::string log = testing::internal::GetCapturedStderr();
    // Only the number of lines is checked here, not their wording.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_TRUE(store.unfinishedTransactions().empty());
    EXPECT_EQ(store.owned(), std::set<std::string>{product});
}

// However many entries a file spoils, it costs one line for each kind: a list of 1,000 owned
// entries that are no identifiers, and an owned list that is no list.
TEST_F(LocalStoreServiceTest, BadOwnedEntriesAreSaidInOneLineHoweverMany) {
    // The 1000 entries alternate a two-word string and an integer, with the real product last. The
    // line names position 0 and 999 more, and one product stays owned.
    std::string owned;
    for (int i = 0; i < 1000; ++i) owned += i % 2 ? "<integer>7</integer>" : "<string>two words</string>";
    const struct {
        const char* name;
        std::string body;
        std::string line;
    } cases[] = {
        {"1000 entries that are no identifiers", "<key>Owned</key><array>" + owned + "<string>" + product + "</string></array>",
         "Owned 0 and 999 more are not product identifiers, dropped"},
        {"owned entries that are no list", "<key>Owned</key><dict><key>a</key><string>" + product + "</string></dict>",
         "Owned is not a list, none kept"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeStoreFile(data.path(), c.body);
        testing::internal::CaptureStderr();
        LocalStoreService store(data.path());
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "LocalStoreService: in '" + data.file(LocalStoreService::kFileName) + "', " + c.line + "\n");
        // When Owned is a dictionary nothing is kept, even though it holds the product as a value.
        EXPECT_EQ(store.owned().size(), c.body.find("<array>") != std::string::npos ? 1u : 0u);
    }
}

// A file read with a key repeated and lists left out is not written back, so it says the same at
// every launch: one line, the key and what was left out together.
TEST_F(LocalStoreServiceTest, AFileMendedInSeveralWaysCostsOneLineAtEachLaunch) {
    // Owned is given twice as a string, so the last one is kept and is no list. Unfinished is an
    // integer. All three mends share one line, and nothing loads.
    expectOneMendedLineAtEachLaunch(
        kStoreFile,
        "<plist><dict><key>Owned</key><string>x</string><key>Owned</key><string>y</string>"
        "<key>Unfinished</key><integer>1</integer></dict></plist>",
        "the key 'Owned' is repeated in its dictionary, the last value kept; Owned is not a list, none kept; Unfinished "
        "is not a list, none kept",
        [](const std::string& directory) {
            const LocalStoreService store(directory);
            EXPECT_TRUE(store.owned().empty());
            EXPECT_TRUE(store.unfinishedTransactions().empty());
        });
}

TEST_F(LocalStoreServiceTest, ARefusedFileIsKeptBesideTheOneTheNextPurchaseWrites) {
    // The first callable writes the fresh file by buying and finishing the product. The second
    // checks that a later store reads the product as owned.
    expectARefusedFileKeptBesideTheFreshOne(
        kStoreFile,
        [&](const std::string& directory) {
            LocalStoreService store(directory);
            EXPECT_TRUE(store.owned().empty());
            store.setPaymentAnswer(LocalStoreService::PaymentAnswer::Purchased);
            store.addPayment(product);
            store.finishTransaction(store.unfinishedTransactions().back().identifier);
        },
        [&](const std::string& directory) { return LocalStoreService(directory).owned().count(product) == 1; });
}

// Whatever list a hostile disk puts in the file (an array among them), the store starts
// owning nothing with one line.
TEST_F(LocalStoreServiceTest, AHostileFileCostsOneLine) {
    expectOneLineForEachHostileDataFile(kStoreFile, [](const std::string& directory) {
        LocalStoreService store(directory);
        EXPECT_TRUE(store.owned().empty());
        EXPECT_TRUE(store.unfinishedTransactions().empty());
    });
}

// Whatever stands for the file or the data directory, the store starts owning nothing with
// one line, instead of ending the program.
TEST_F(LocalStoreServiceTest, AFileOrDataDirectoryThatCannotBeExaminedCountsAsUnreadable) {
    expectAFreshStartForEachUnusableDataFile(kStoreFile, [](const std::string& directory) {
        LocalStoreService store(directory);
        EXPECT_TRUE(store.unfinishedTransactions().empty());
        // The restore is checked right after the call, before any pass, and records no
        // transaction.
        store.restoreCompletedTransactions();
        EXPECT_TRUE(store.unfinishedTransactions().empty()) << "nothing owned to restore";
    });
}

}  // namespace
