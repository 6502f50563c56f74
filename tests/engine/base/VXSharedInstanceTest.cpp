// STD
#include <cstdlib>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/base/VXSharedInstance.h"

namespace {

// Counts every init call in made and every live object in alive, so the tests can tell whether
// VXSharedInstance made, failed or freed an instance. Setting failInit makes init report failure,
// but only after it has counted the attempt.
class Counted : public VXObject {
    VX_CLASS(Counted)
    static int made;
    // Goes up in the constructor and down in the destructor, so it reads zero only once every
    // Counted made has been destroyed. TearDown leaves it alone and relies on purge to free the
    // instance.
    static int alive;
    static bool failInit;
    // Counts the attempt before answering, so made also counts inits that fail.
    bool init() { ++made; return !failInit; }

protected:
    Counted() { ++alive; }
    ~Counted() override { --alive; }
};
int Counted::made = 0;
int Counted::alive = 0;
bool Counted::failInit = false;

using SharedCounted = VXSharedInstance<Counted>;

/// Each test starts with no instance and nothing counted, whichever ran before it in the process.
class VXSharedInstanceTest : public ::testing::Test {
protected:
    // purge runs before the counters reset, so the next test starts with no instance. failInit is
    // cleared so that a test which set it cannot make the next test's get fail.
    void TearDown() override {
        SharedCounted::purge();
        Counted::made = 0;
        Counted::failInit = false;
    }
};

TEST_F(VXSharedInstanceTest, MakesTheInstanceOnceThenAnswersTheSameOne) {
    Counted* first = SharedCounted::get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(SharedCounted::get(), first);
    EXPECT_EQ(Counted::made, 1);
    // The test expects one reference after two gets, so get adds none to what the caller receives.
    EXPECT_EQ(first->retainCount(), 1u);
}

TEST_F(VXSharedInstanceTest, FailedInitAnswersNothingAndTheNextUseTriesAgain) {
    Counted::failInit = true;
    // A failed init yields null, and the next line expects the half-made object to be destroyed
    // again.
    EXPECT_EQ(SharedCounted::get(), nullptr);
    EXPECT_EQ(Counted::alive, 0);
    Counted::failInit = false;
    EXPECT_NE(SharedCounted::get(), nullptr);
    // made is 2: the failed attempt plus the successful retry. Nothing about the failure is
    // cached.
    EXPECT_EQ(Counted::made, 2);
}

TEST_F(VXSharedInstanceTest, PurgeFreesTheInstanceAndTheNextUseMakesANewOne) {
    // current only looks. Before any get it answers null.
    EXPECT_EQ(SharedCounted::current(), nullptr);
    Counted* first = SharedCounted::get();
    EXPECT_EQ(SharedCounted::current(), first);
    SharedCounted::purge();
    EXPECT_EQ(SharedCounted::current(), nullptr) << "looking makes nothing";
    EXPECT_EQ(Counted::alive, 0);
    // get can also take a callable that runs init on the new object. Here it answers true, so the
    // instance is kept.
    EXPECT_NE(SharedCounted::get([](Counted& counted) { return counted.init(); }), nullptr);
    // The first get and this one each ran init, so purge lets a fresh instance be made.
    EXPECT_EQ(Counted::made, 2);
    EXPECT_EQ(Counted::alive, 1);
}

/// A static the instance's init makes, as a singleton's init makes the services it uses.
struct Service {
    // Set by the destructor, so the ServiceUser destructor can tell at exit whether the service
    // was already destroyed.
    static inline bool gone = false;
    ~Service() { gone = true; }
};

class ServiceUser : public VXObject {
    VX_CLASS(ServiceUser)
    bool init() {
        // A function-local static is built on the first init. At exit it is destroyed in the
        // reverse order of construction relative to other statics.
        static Service service;
        return true;
    }

protected:
    ServiceUser() = default;
    // Detaching from a service that is gone would be a use after its end.
    ~ServiceUser() override {
        // _Exit ends the child at once with code 3, which the exit check reads as failure, and
        // runs no further destructors.
        if (Service::gone) std::_Exit(3);
    }
};

// EXPECT_EXIT runs the block in a child process. Exit code 0 means the instance was destroyed
// while the service still existed. current and purge run before the first init. If either created
// the holding static, the service would be built after it and destroyed before it, and the child
// would exit with 3.
TEST(VXSharedInstanceExitTest, WhatTheFirstInitMakesOutlivesTheInstanceAtExit) {
    EXPECT_EXIT(
        {
            VXSharedInstance<ServiceUser>::current();
            VXSharedInstance<ServiceUser>::purge();
            VXSharedInstance<ServiceUser>::get();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "")
        << "looking and purging first makes no slot that would die after the service";
}

}  // namespace
