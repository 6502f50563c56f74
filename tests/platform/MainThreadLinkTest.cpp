// Handlers called on any thread run their work on the main run loop, and only while the
// object they lead to still lives.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Platform
#include "platform/MainThreadLink.h"
#include "platform/RunLoop.h"

namespace {

struct Target {
    std::optional<std::thread::id> thread;
    platform::MainThreadLink<Target> link{this};
};

TEST(MainThreadLinkTest, WorkRunsOnTheMainLoopOnlyWhileTheTargetLives) {
    for (const bool targetLives : {true, false}) {
        SCOPED_TRACE(targetLives ? "alive" : "gone");
        std::vector<std::string> heard;
        std::optional<Target> target(std::in_place);
        const auto handler = target->link.handler<std::string>([&heard](Target& t, std::string word) {
            t.thread = std::this_thread::get_id();
            heard.push_back(std::move(word));
        });
        std::thread([&] { handler("bought"); }).join();
        EXPECT_TRUE(heard.empty()) << "posted, not run on the caller's thread";
        if (!targetLives) target.reset();
        platform::RunLoop::main().runPass();
        EXPECT_EQ(heard, targetLives ? std::vector<std::string>{"bought"} : std::vector<std::string>{});
        if (targetLives) EXPECT_EQ(target->thread, std::this_thread::get_id());
    }
}

}  // namespace
