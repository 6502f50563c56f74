#include "game/board/DelayedCalls.h"

// STD
#include <algorithm>

void DelayedCalls::perform(double delay, std::function<void()> task) {
    platform::RunLoop& loop = platform::RunLoop::main();
    // The id is only known after scheduling; the task finds it through a shared slot.
    auto slot = std::make_shared<platform::RunLoop::Id>(0);
    *slot = loop.performAfterDelay(delay, [this, slot, task = std::move(task)] {
        std::erase(pending_, *slot);
        task();
    });
    pending_.push_back(*slot);
}

void DelayedCalls::cancelAll() {
    std::vector<platform::RunLoop::Id> pending;
    pending.swap(pending_);
    for (const platform::RunLoop::Id id : pending) platform::RunLoop::main().cancel(id);
}
