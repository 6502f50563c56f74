// The process-wide hubs other threads reach stay usable until the process's very end.

// STD
#include <cstdlib>
#include <functional>
#include <string>

// GoogleTest
#include <gtest/gtest.h>

// Platform
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"

namespace {

void (*useHub)() = nullptr;  // what the exit handler does; set in the child before it exits

TEST(NeverDestroyedTest, HubsTakePostsAfterTheStaticDestructorsHaveRun) {
    struct Case {
        const char* hub;
        void (*use)();
    };
    const Case cases[] = {
        {"main run loop", [] { platform::RunLoop::main().post([] {}); }},
        {"default notification centre",
         [] {
             platform::NotificationCenter& centre = platform::NotificationCenter::defaultCenter();
             centre.addObserver(&useHub, "exiting", nullptr, [](const platform::Notification&) {});
             centre.postNotification("exiting");
         }},
    };
    // A fresh child per case: the handler is registered before the hub is first made, so it
    // runs after every static destructor registered later (the hub's own, were it destroyed).
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hub);
        EXPECT_EXIT(
            {
                useHub = c.use;
                std::atexit([] { useHub(); });
                useHub();
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

}  // namespace
