// The store's file: "Store.plist" as found in the data directory, loaded as a launch does,
// then a restore and a finish of each unfinished transaction, each rewriting the file.
// What the store wrote must load again as the store holds it.

// STD
#include <vector>

// Platform
#include "platform/services/LocalStoreService.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

/// The unfinished transactions without their identifiers, which each launch numbers afresh.
std::vector<platform::StoreTransaction> unnumbered(std::vector<platform::StoreTransaction> transactions) {
    for (platform::StoreTransaction& transaction : transactions) transaction.identifier = 0;
    return transactions;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzSetUp();
    fuzzWriteFile(platform::LocalStoreService::kFileName, data, size);
    platform::LocalStoreService store(fuzzDirectory());
    store.restoreCompletedTransactions();
    while (!store.unfinishedTransactions().empty()) {
        store.finishTransaction(store.unfinishedTransactions().front().identifier);
        const platform::LocalStoreService reloaded(fuzzDirectory());
        if (reloaded.owned() != store.owned() ||
            unnumbered(reloaded.unfinishedTransactions()) != unnumbered(store.unfinishedTransactions()))
            __builtin_trap();
    }
    return 0;
}
