// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/base/VXAutoreleasePool.h"
#include "engine/base/VXObject.h"
#include "engine/base/VXSelector.h"

namespace {

// Probe counts its live instances in its constructor and destructor, so a test can see when one is
// freed. Its init fails for negative values.
class Probe : public VXObject {
    VX_CLASS(Probe)
    bool init(int value) { value_ = value; return value >= 0; }
    void tick(double dt) { ticked_ += dt; }
    static int alive;
    int value_ = 0;
    double ticked_ = 0;

protected:
    Probe() { ++alive; }
    ~Probe() override { --alive; }
};
int Probe::alive = 0;

// vxCreate gives the innermost pool the only reference (retain count 1), so the Probe is freed
// when the pool leaves scope.
TEST(VXObjectTest, CreateAnswersAnAutoreleasedObjectThatThePoolFrees) {
    {
        VXAutoreleasePool pool;
        Probe* probe = vxCreate<Probe>([](Probe& p) { return p.init(7); });
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->value_, 7);
        EXPECT_EQ(probe->retainCount(), 1u);
        EXPECT_EQ(Probe::alive, 1);
    }
    EXPECT_EQ(Probe::alive, 0);
}

// If init answers false, both helpers answer null and the half-made object is freed, so none stays
// alive.
TEST(VXObjectTest, FailedInitAnswersNothingAndFreesTheObject) {
    EXPECT_EQ(vxCreate<Probe>([](Probe& p) { return p.init(-1); }), nullptr);
    EXPECT_FALSE(vxNew<Probe>([](Probe& p) { return p.init(-1); }));
    EXPECT_EQ(Probe::alive, 0);
}

// Assigning to the Ref retains the object, so it outlives the pool's drain. Setting the Ref to
// nullptr releases the last reference.
TEST(VXObjectTest, RefKeepsAnAutoreleasedObjectPastTheDrain) {
    Ref<Probe> kept;
    {
        VXAutoreleasePool pool;
        kept = vxCreate<Probe>([](Probe& p) { return p.init(1); });
    }
    EXPECT_EQ(Probe::alive, 1);
    EXPECT_EQ(kept->retainCount(), 1u);
    kept = nullptr;
    EXPECT_EQ(Probe::alive, 0);
}

TEST(VXObjectTest, DescriptionNamesTheClassAndAddress) {
    Ref<Probe> probe = vxNew<Probe>([](Probe& p) { return p.init(0); });
    // rfind from position 0 tests only for the prefix; the address digits that follow vary.
    EXPECT_EQ(probe->description().rfind("<Probe = 0x", 0), 0u);
}

// Selectors compare by name alone, whatever method pointer they hold. Calling one on a null target
// does nothing, so only the 0.5 tick counts.
TEST(VXSelectorTest, SelectorsCompareByNameAndInvokeTheirMethod) {
    Ref<Probe> probe = vxNew<Probe>([](Probe& p) { return p.init(0); });
    VXSelector<double> tick = vx_selector(Probe, tick);
    EXPECT_EQ(tick, (VXSelector<double>{"tick", nullptr}));
    EXPECT_FALSE(tick == (VXSelector<double>{"update", nullptr}));
    tick(probe.get(), 0.5);
    tick(nullptr, 1.0);
    EXPECT_DOUBLE_EQ(probe->ticked_, 0.5);
}

}  // namespace
