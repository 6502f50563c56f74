// STD
#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Platform
#include "platform/NotificationCenter.h"

namespace {

using platform::Notification;
using platform::NotificationCenter;

// A post reaches each observer whose name matches (an empty name matches any) and whose object is
// null or is the post's sender, in the order they were added. Traced: "ping" from &sender reaches
// all three, "ping" from &other skips the one tied to &sender, and "pong" reaches only the
// empty-name one.
TEST(NotificationCenterTest, DeliversByNameAndObjectWithUserInfo) {
    NotificationCenter center;
    int sender = 0, other = 0;
    std::vector<std::string> log;
    center.addObserver(&log, "ping", nullptr, [&](const Notification& n) {
        // std::any_cast<int> throws std::bad_any_cast unless userInfo holds an int, so each "ping"
        // posted here carries one; "pong" never reaches this observer.
        log.push_back("any:" + n.name + ":" + std::to_string(std::any_cast<int>(n.userInfo)));
    });
    center.addObserver(&log, "ping", &sender, [&](const Notification& n) {
        EXPECT_EQ(n.object, &sender);
        log.push_back("sender:" + n.name);
    });
    center.addObserver(&log, "", nullptr, [&](const Notification& n) { log.push_back("all:" + n.name); });

    center.postNotification("ping", &sender, 7);
    center.postNotification("ping", &other, 8);
    center.postNotification("pong");
    const std::vector<std::string> expected = {"any:ping:7", "sender:ping", "all:ping", "any:ping:8",
                                               "all:ping", "all:pong"};
    EXPECT_EQ(log, expected);
}

// Each case starts from a fresh centre with two registrations by one observer, one for any object
// and one tied to &sender. Removing name "b" touches neither, giving 2 calls; removing "a" from
// &sender drops only the tied one, giving 1.
TEST(NotificationCenterTest, RemovesByObserverNameAndObject) {
    struct Case {
        const char* what;
        std::string name;
        bool byObject;
        int expectedCalls;   // of the two registrations below, per post of "a" from &sender
    };
    const Case cases[] = {
        {"all of the observer", "", false, 0},
        {"by name", "a", false, 0},
        {"other name", "b", false, 2},
        {"by name and object", "a", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NotificationCenter center;
        int observer = 0, sender = 0;
        int calls = 0;
        center.addObserver(&observer, "a", nullptr, [&](const Notification&) { ++calls; });
        center.addObserver(&observer, "a", &sender, [&](const Notification&) { ++calls; });
        if (c.name.empty() && !c.byObject) center.removeObserver(&observer);
        else center.removeObserver(&observer, c.name, c.byObject ? &sender : nullptr);
        center.postNotification("a", &sender);
        EXPECT_EQ(calls, c.expectedCalls);
    }
}

// The first callback removes the second observer and adds a late one in the middle of a delivery.
// The removed one is skipped for the post under way, and the added one hears only later posts.
TEST(NotificationCenterTest, ObserversAddedDuringDeliveryHearTheNextPostAndRemovedOnesAreNotCalled) {
    NotificationCenter center;
    int first = 0, second = 0, late = 0;
    int secondCalls = 0, lateCalls = 0;
    center.addObserver(&first, "n", nullptr, [&](const Notification&) {
        center.removeObserver(&second);
        center.addObserver(&late, "n", nullptr, [&](const Notification&) { ++lateCalls; });
    });
    center.addObserver(&second, "n", nullptr, [&](const Notification&) { ++secondCalls; });
    center.postNotification("n");
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(lateCalls, 0);
    // Without this removal the second post would add yet another late observer, and lateCalls
    // would no longer count just one registration.
    center.removeObserver(&first);
    center.postNotification("n");
    EXPECT_EQ(lateCalls, 1);
}

// Four threads each post 500 times while adding and removing a throwaway observer on another name.
// The steady observer therefore sees 4 × 500 = 2000 posts and is the only registration left after
// the joins.
TEST(NotificationCenterTest, PostsFromManyThreadsWhileObserversChange) {
    NotificationCenter center;
    std::atomic<int> delivered{0};
    int observer = 0;
    center.addObserver(&observer, "tick", nullptr, [&](const Notification&) { ++delivered; });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&center] {
            // churn is local to each thread, so each thread's address is a distinct observer and
            // removeObserver(&churn) drops only that thread's registration.
            int churn = 0;
            for (int i = 0; i < 500; ++i) {
                center.postNotification("tick");
                center.addObserver(&churn, "other", nullptr, [](const Notification&) {});
                center.removeObserver(&churn);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(delivered.load(), 2000);
    EXPECT_EQ(center.observerCount(), 1u);
}

}  // namespace
