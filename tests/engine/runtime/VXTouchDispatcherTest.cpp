// GoogleTest
#include <gtest/gtest.h>

// STD
#include <functional>
#include <string>
#include <vector>

// Vexel
#include "engine/base/VXAutoreleasePool.h"
#include "engine/runtime/VXTouchDispatcher.h"

namespace {

using platform::Touch;
using platform::TouchSet;

/// A delegate of both kinds that logs "<name>.<kind>" and can run a hook from inside.
class Delegate : public VXObject, public VXTouchOneByOneDelegate, public VXTouchAllAtOnceDelegate {
    VX_CLASS(Delegate)

public:
    // The log vector belongs to the fixture and must outlive the delegate; claims is what every
    // vxTouchBegan call returns, so a delegate either claims every touch it is offered or none.
    bool init(std::string name, std::vector<std::string>* log, bool claims) {
        name_ = std::move(name);
        log_ = log;
        claims_ = claims;
        return true;
    }
    // A true return is a claim: the tests expect a claiming delegate to get that touch's later
    // moved and ended calls, and a non-claiming one never to see them.
    bool vxTouchBegan(Touch*, const platform::TouchEvent*) override {
        record("began");
        return claims_;
    }
    void vxTouchMoved(Touch*, const platform::TouchEvent*) override { record("moved"); }
    void vxTouchEnded(Touch*, const platform::TouchEvent*) override { record("ended"); }
    // The set size goes into the log line so the expectations show how many touches reached the
    // all-at-once side, e.g. "board.all.began2" for two unclaimed touches.
    void vxTouchesBegan(const TouchSet& set, const platform::TouchEvent*) override {
        record("all.began" + std::to_string(set.size()));
    }
    void vxTouchesEnded(const TouchSet& set, const platform::TouchEvent*) override {
        record("all.ended" + std::to_string(set.size()));
    }

    // Runs once, from inside the next callback, so a test can change the dispatcher in the middle
    // of a dispatch.
    std::function<void()> hook;

private:
    // The line is logged before the hook runs, so the callback that fired it comes first in the
    // log; the hook is moved out and cleared before the call, so a callback that the hook itself
    // sets off cannot run it a second time.
    void record(const std::string& what) {
        log_->push_back(name_ + "." + what);
        if (hook) {
            auto once = std::move(hook);
            hook = nullptr;
            once();
        }
    }
    std::string name_;
    std::vector<std::string>* log_ = nullptr;
    bool claims_ = true;
};

class TouchDispatcherTest : public ::testing::Test {
protected:
    // Every delegate made here logs into this fixture's log; claims defaults to true.
    Delegate* delegate(const std::string& name, bool claims = true) {
        return vxCreate<Delegate>([&](Delegate& d) { return d.init(name, &log, claims); });
    }
    // Clears the log first, so the result holds only this dispatch; each entry gets a trailing
    // blank, e.g. two entries give "a.began b.began " and no entries give "".
    std::string send(int kind, const TouchSet& set) {
        log.clear();
        dispatcher->touches(set, nullptr, kind);
        std::string text;
        for (const std::string& line : log) text += line + " ";
        return text;
    }

    Ref<VXTouchDispatcher> dispatcher = vxNew<VXTouchDispatcher>();
    std::vector<std::string> log;
    // Two touches told apart by address; the tests put them into sets in any mix.
    Touch first, second;
};

TEST_F(TouchDispatcherTest, SwallowingMenuBeforeTheBoard) {
    Delegate* menu = delegate("menu");
    Delegate* board = delegate("board");
    dispatcher->addStandardDelegate(board, 0);
    // Priority -128 sorts before the standard delegate's 0; because the menu claims and swallows,
    // the board gets neither the began nor the ended.
    dispatcher->addTargetedDelegate(menu, -128, true);
    // Claimed and swallowed: only the menu sees the touch, to its end.
    EXPECT_EQ(send(kVXTouchBegan, {&first}), "menu.began ");
    EXPECT_EQ(send(kVXTouchEnded, {&first}), "menu.ended ");
}

TEST_F(TouchDispatcherTest, TouchNobodyClaimsReachesTheBoard) {
    Delegate* menu = delegate("menu", false);
    Delegate* board = delegate("board");
    dispatcher->addStandardDelegate(board, 0);
    dispatcher->addTargetedDelegate(menu, -128, true);
    // The menu is offered each touch on its own and refuses both, so the board then gets both of
    // them together as one set of two.
    EXPECT_EQ(send(kVXTouchBegan, {&first, &second}), "menu.began menu.began board.all.began2 ");
    // Not claimed at its begin: never sees the end.
    EXPECT_EQ(send(kVXTouchEnded, {&first}), "board.all.ended1 ");
}

TEST_F(TouchDispatcherTest, EqualPrioritiesServeTheNewestFirst) {
    dispatcher->addTargetedDelegate(delegate("old", false), 0, true);
    dispatcher->addTargetedDelegate(delegate("new", false), 0, true);
    dispatcher->addTargetedDelegate(delegate("low", false), -1, true);
    // A lower number is served first (-1 before 0); of the two delegates at 0, the one added last
    // comes first.
    EXPECT_EQ(send(kVXTouchBegan, {&first}), "low.began new.began old.began ");
}

TEST_F(TouchDispatcherTest, NonSwallowingClaimPassesTheTouchOn) {
    dispatcher->addTargetedDelegate(delegate("a"), 0, false);
    dispatcher->addTargetedDelegate(delegate("b"), 1, true);
    dispatcher->addStandardDelegate(delegate("s"), 0);
    // a claims without swallowing, so b is still offered the touch; b claims and swallows it, so
    // the standard delegate s gets nothing, and the moved goes to both claimers.
    EXPECT_EQ(send(kVXTouchBegan, {&first}), "a.began b.began ");
    EXPECT_EQ(send(kVXTouchMoved, {&first}), "a.moved b.moved ");
}

TEST_F(TouchDispatcherTest, SelfRemovalTakesEffectAfterTheDispatch) {
    Delegate* a = delegate("a", false);
    Delegate* b = delegate("b", false);
    dispatcher->addTargetedDelegate(a, 0, true);
    dispatcher->addTargetedDelegate(b, 1, true);
    a->hook = [&] { dispatcher->removeDelegate(a); };
    // a removes itself during its first began, yet it is still offered the second touch of the
    // same dispatch; it is gone only from the next send on.
    EXPECT_EQ(send(kVXTouchBegan, {&first, &second}), "a.began b.began a.began b.began ");
    EXPECT_EQ(send(kVXTouchBegan, {&first}), "b.began ");
}

TEST_F(TouchDispatcherTest, AddThenRemoveInOneDispatchLeavesNothing) {
    Delegate* a = delegate("a", false);
    Delegate* late = delegate("late", false);
    dispatcher->addTargetedDelegate(a, 0, true);
    a->hook = [&] {
        dispatcher->addTargetedDelegate(late, -1, true);
        dispatcher->removeDelegate(late);
    };
    send(kVXTouchBegan, {&first});
    // An add and a remove queued in the same dispatch cancel each other, so no handler for late is
    // left.
    EXPECT_EQ(dispatcher->findHandler(late), nullptr);
    EXPECT_EQ(send(kVXTouchBegan, {&first}), "a.began ");
}

TEST_F(TouchDispatcherTest, RemoveThenAddInOneDispatchKeepsTheOldHandler) {
    Delegate* a = delegate("a", false);
    dispatcher->addTargetedDelegate(a, 5, true);
    a->hook = [&] {
        dispatcher->removeDelegate(a);
        dispatcher->addTargetedDelegate(a, -5, true);
    };
    send(kVXTouchBegan, {&first});
    ASSERT_NE(dispatcher->findHandler(a), nullptr);
    // The remove and the re-add cancel out, so the handler from before the dispatch stays,
    // priority 5 and not -5, and there is no second handler.
    EXPECT_EQ(dispatcher->findHandler(a)->priority(), 5);
    EXPECT_EQ(dispatcher->targetedHandlers().size(), 1u);
}

TEST_F(TouchDispatcherTest, AddedDuringADispatchJoinsAfterIt) {
    Delegate* a = delegate("a", false);
    Delegate* late = delegate("late", false);
    dispatcher->addTargetedDelegate(a, 0, true);
    a->hook = [&] { dispatcher->addTargetedDelegate(late, -1, true); };
    EXPECT_EQ(send(kVXTouchBegan, {&first}), "a.began ");
    // late is not served in the dispatch that added it; from the next one on, its -1 puts it ahead
    // of a at 0.
    EXPECT_EQ(send(kVXTouchBegan, {&first}), "late.began a.began ");
}

TEST_F(TouchDispatcherTest, RemoveAllDuringADispatchWaitsForItsEnd) {
    Delegate* a = delegate("a", false);
    dispatcher->addTargetedDelegate(a, 0, true);
    dispatcher->addTargetedDelegate(delegate("b", false), 1, true);
    a->hook = [&] { dispatcher->removeAllDelegates(); };
    EXPECT_EQ(send(kVXTouchBegan, {&first}), "a.began b.began ");
    // The clearing waits until the dispatch ends, so b is still served; after that nobody is left
    // and the log is empty.
    EXPECT_EQ(send(kVXTouchBegan, {&first}), "");
}

TEST_F(TouchDispatcherTest, PriorityChangedInsideACallbackResortsAfterTheDispatch) {
    Delegate* a = delegate("a", false);
    Delegate* b = delegate("b", false);
    dispatcher->addTargetedDelegate(a, 0, true);
    dispatcher->addTargetedDelegate(b, 1, true);
    a->hook = [&] { dispatcher->setPriorityForDelegate(2, a); };
    EXPECT_EQ(send(kVXTouchBegan, {&first}), "a.began b.began ");
    // The dispatch still runs in the old order (a 0, b 1); once a is at 2, b comes first.
    EXPECT_EQ(send(kVXTouchBegan, {&first}), "b.began a.began ");
}

TEST_F(TouchDispatcherTest, ADelegateRegisteredTwiceIsIgnored) {
    Delegate* a = delegate("a", false);
    dispatcher->addTargetedDelegate(a, 0, true);
    dispatcher->addTargetedDelegate(a, 0, true);
    dispatcher->addStandardDelegate(a, 0);
    // Both the second targeted add and the standard add of the same delegate are ignored: there is
    // a single began and no "a.all.began1".
    EXPECT_EQ(send(kVXTouchBegan, {&first}), "a.began ");
}

TEST_F(TouchDispatcherTest, DispatchOffDropsEventsButKeepsClaims) {
    Delegate* a = delegate("a");
    dispatcher->addTargetedDelegate(a, 0, true);
    dispatcher->touchesBegan({&first}, nullptr);
    dispatcher->setDispatchEvents(false);
    log.clear();
    dispatcher->touchesEnded({&first}, nullptr);
    EXPECT_TRUE(log.empty());
    // The cast holds because a was added only as a targeted delegate.
    auto* handler = static_cast<VXTargetedTouchHandler*>(dispatcher->findHandler(a));
    // With dispatching off, the ended touch is dropped without a callback, so the claim made at
    // the began is never let go.
    EXPECT_TRUE(handler->hasClaimed(&first));
}

TEST_F(TouchDispatcherTest, HandlerKeepsItsDelegateAliveUntilRemoved) {
    Delegate* a = delegate("a");
    const uint32_t before = a->retainCount();
    {
        VXAutoreleasePool pool;
        dispatcher->addStandardDelegate(a, 0);
    }
    // Each count is read after its pool is drained, so temporaries released by that pool are left
    // out and only the handler's hold of +1 shows.
    EXPECT_EQ(a->retainCount(), before + 1);
    {
        VXAutoreleasePool pool;
        dispatcher->removeDelegate(a);
    }
    EXPECT_EQ(a->retainCount(), before);
}

}  // namespace
