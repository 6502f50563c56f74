// Ease actions: (ease, t) → the progress its inner action sees; copies and reverses keep
// the class family and the parameters; parameters that would divide by zero fall back.

// STD
#include <cmath>
#include <functional>
#include <string>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/actions/VXMoveBy.h"
#include "engine/actions/ease/VXEaseBack.h"
#include "engine/actions/ease/VXEaseBounce.h"
#include "engine/actions/ease/VXEaseElastic.h"
#include "engine/actions/ease/VXEaseExponential.h"
#include "engine/actions/ease/VXEasePolynomial.h"
#include "engine/actions/ease/VXEaseRateAction.h"
#include "engine/actions/ease/VXEaseSine.h"
#include "tests/engine/actions/NodeFixture.h"
#include "tests/support/CaseName.h"

namespace {

/// An inner action that keeps the last progress it was updated with; its reverse is named with a prime.
class ProgressProbe : public VXActionInterval {
    // Probe used as the inner action of every ease, so each test can read exactly the t an ease
    // passed on.
    VX_CLASS(ProgressProbe)

public:
    // The name is moved into the new probe, and every probe has duration 2, which lets the copy
    // tests check that an ease takes its duration from the inner action.
    static ProgressProbe* named(std::string name) {
        return vxCreate<ProgressProbe>([&](ProgressProbe& p) {
            p.name = std::move(name);
            return p.initWithDuration(2);
        });
    }
    // copy keeps the name while reverse appends a prime, so a test can tell whether an ease
    // wrapped a copy ("p") or a reverse ("p'") of its inner action.
    ProgressProbe* copy() const override { return named(name); }
    ProgressProbe* reverse() const override { return named(name + "'"); }
    void update(double t) override { seen = t; }

    std::string name;
    // Starts as NaN, so a probe that was never updated fails every numeric comparison.
    double seen = NAN;

protected:
    ProgressProbe() = default;
};

/// What an ease passes on for t.
double eased(VXActionEase* ease, double t) {
    // Casts the inner action to ProgressProbe, so it may only be used on eases built around a
    // probe.
    ease->update(t);
    return static_cast<ProgressProbe*>(ease->inner())->seen;
}

using MakeEase = std::function<VXActionEase*(VXActionInterval*)>;

// Captures the parameters by value and forwards them to E::actionWithAction after the inner
// action, so one table entry can build a fresh ease for each run.
template <class E, class... Parameters>
MakeEase ease(Parameters... parameters) {
    return [=](VXActionInterval* inner) -> VXActionEase* { return E::actionWithAction(inner, parameters...); };
}

// actionWithAction takes no order for the polynomial eases, so the order is set on the new ease
// afterwards.
template <class E>
MakeEase polynomial(uint64_t order) {
    return [=](VXActionInterval* inner) -> VXActionEase* {
        E* e = E::actionWithAction(inner);
        e->setPolynomialOrder(order);
        return e;
    };
}

// ---------------------------------------------------------------------------------------
// Curves at t = 0, 0.25, 0.5, 0.75, 1.

struct CurveCase {
    const char* name;
    MakeEase make;
    double values[5];
    bool exactEnds;  // exactly 0 and 1 at the ends, not by the formula
};

using case_name::PrintTo;

class Curve : public ::testing::TestWithParam<CurveCase> {};

// Five samples must lie within 2e-6 of the table. Eases marked exactEnds must also give exactly
// 0.0 and 1.0.
TEST_P(Curve, PassesItsCurveToTheInnerAction) {
    const CurveCase& c = GetParam();
    VXActionEase* e = c.make(ProgressProbe::named("p"));
    const double ts[] = {0, 0.25, 0.5, 0.75, 1};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(eased(e, ts[i]), c.values[i], 2e-6) << "t = " << ts[i];
    if (c.exactEnds) {
        EXPECT_EQ(eased(e, 0), 0.0);
        EXPECT_EQ(eased(e, 1), 1.0);
    }
}

// Checks by hand: In2 is t², so 0.25² = 0.0625. Out2 at 0.5 is √0.5 = 0.7071068. InOut3 at 0.25 is
// 0.5·(0.5)³ = 0.0625. ExponentialIn at 0.5 is 2^(10·(0.5 − 1)) = 2^−5 = 0.03125. PolynomialIn6 at
// 0.25 is 0.25⁶ = 0.000244. SineIn at 0.5 is 1 − cos(π/4) = 0.2928932.
const CurveCase kCurves[] = {
    {"Ease", ease<VXActionEase>(), {0, 0.25, 0.5, 0.75, 1}, true},
    {"RateAction", ease<VXEaseRateAction>(3.0f), {0, 0.25, 0.5, 0.75, 1}, true},
    {"In2", ease<VXEaseIn>(2.0f), {0, 0.0625, 0.25, 0.5625, 1}, false},
    {"Out2", ease<VXEaseOut>(2.0f), {0, 0.5, 0.7071068, 0.8660254, 1}, false},
    {"InOut3", ease<VXEaseInOut>(3.0f), {0, 0.0625, 0.5, 0.9375, 1}, false},
    {"ExponentialIn", ease<VXEaseExponentialIn>(), {0, 0.005524272, 0.03125, 0.1767767, 1}, true},
    {"ExponentialOut", ease<VXEaseExponentialOut>(), {0, 0.8232233, 0.96875, 0.9944757, 1}, true},
    {"ExponentialInOut", ease<VXEaseExponentialInOut>(), {0, 0.015625, 0.5, 0.984375, 1}, true},
    {"PolynomialIn6", ease<VXEasePolynomialIn>(), {0, 0.0002441406, 0.015625, 0.1779785, 1}, false},
    {"PolynomialOut6", ease<VXEasePolynomialOut>(), {0, 0.8220215, 0.984375, 0.9997559, 1}, false},
    {"PolynomialOut3", polynomial<VXEasePolynomialOut>(3), {0, 0.578125, 0.875, 0.984375, 1}, false},
    {"PolynomialInOut6", ease<VXEasePolynomialInOut>(), {0, 0.0078125, 0.5, 0.9921875, 1}, false},
    {"PolynomialInOut3", polynomial<VXEasePolynomialInOut>(3), {0, 0.0625, 0.5, 0.9375, 1}, false},
    {"SineIn", ease<VXEaseSineIn>(), {0, 0.07612047, 0.2928932, 0.6173166, 1}, false},
    {"SineOut", ease<VXEaseSineOut>(), {0, 0.3826834, 0.7071068, 0.9238795, 1}, false},
    {"SineInOut", ease<VXEaseSineInOut>(), {0, 0.1464466, 0.5, 0.8535534, 1}, false},
    {"ElasticIn", ease<VXEaseElasticIn>(), {0, -0.005524272, -0.01562499, 0.08838838, 1}, true},
    {"ElasticOut", ease<VXEaseElasticOut>(), {0, 0.9116116, 1.015625, 1.005524, 1}, true},
    {"ElasticInOut", ease<VXEaseElasticInOut>(0.45f), {0, 0.01196944, 0.5, 0.9880306, 1}, true},
    {"BounceIn", ease<VXEaseBounceIn>(), {0, 0.02734376, 0.234375, 0.5273438, 1}, true},
    {"BounceOut", ease<VXEaseBounceOut>(), {0, 0.4726562, 0.765625, 0.9726562, 1}, true},
    {"BounceInOut", ease<VXEaseBounceInOut>(), {0, 0.1171875, 0.5, 0.8828125, 1}, true},
    {"BackIn", ease<VXEaseBackIn>(), {0, -0.06413656, -0.08769751, 0.1825903, 1}, false},
    {"BackOut", ease<VXEaseBackOut>(), {0, 0.8174097, 1.087698, 1.064137, 1}, false},
    {"BackInOut", ease<VXEaseBackInOut>(), {0, -0.09968184, 0.5, 1.099682, 1}, false},
};

INSTANTIATE_TEST_SUITE_P(EveryEase, Curve, ::testing::ValuesIn(kCurves),
                         [](const auto& info) { return std::string(info.param.name); });

// The in-branch value just below 0.5, 0.5·(2t)⁶, and the out-branch value at 0.5 must both be 0.5,
// so the curve has no jump where its two halves meet.
TEST(EaseCurve, PolynomialInOutMeetsAtOneHalfFromBothSides) {
    VXActionEase* e = VXEasePolynomialInOut::actionWithAction(ProgressProbe::named("p"));
    EXPECT_NEAR(eased(e, std::nextafter(0.5, 0.0)), 0.5, 1e-6);
    EXPECT_NEAR(eased(e, 0.5), 0.5, 1e-6);
}

// bounceTime must reach exactly 1 at the ends of the first three segments, 1/2.75, 2/2.75 and
// 2.5/2.75.
TEST(EaseCurve, BounceOutTouchesOneAtItsFirstBounce) {
    EXPECT_NEAR(VXEaseBounce::bounceTime(1 / 2.75), 1, 1e-7);
    EXPECT_NEAR(VXEaseBounce::bounceTime(2 / 2.75), 1, 1e-7);
    EXPECT_NEAR(VXEaseBounce::bounceTime(2.5 / 2.75), 1, 1e-7);
}

// Scans 101 evenly spaced t. BackIn must dip below −0.09 with its lowest point near t = 0.42, and
// BackOut at 1 − t must equal 1 minus BackIn at t.
TEST(EaseCurve, BackDipsBelowZeroEarlyAndOvershootsOneLate) {
    VXActionEase* in = VXEaseBackIn::actionWithAction(ProgressProbe::named("p"));
    VXActionEase* out = VXEaseBackOut::actionWithAction(ProgressProbe::named("p"));
    double lowest = 1, lowestAt = 0;
    for (int i = 0; i <= 100; ++i) {
        const double v = eased(in, i / 100.0);
        if (v < lowest) lowest = v, lowestAt = i / 100.0;
        EXPECT_NEAR(eased(out, 1 - i / 100.0), 1 - v, 1e-9);  // out mirrors in
    }
    EXPECT_LT(lowest, -0.09);
    EXPECT_NEAR(lowestAt, 0.42, 0.011);
}

// ---------------------------------------------------------------------------------------
// Parameters that would give non-finite values fall back.

struct FallbackCase {
    const char* name;
    MakeEase bad;
    MakeEase fallback;
};

class Fallback : public ::testing::TestWithParam<FallbackCase> {};

// A zero parameter must give finite values identical to the fallback parameter at seven points
// from 0 to 1. The reverse built from the bad parameter must also pass on a finite value.
TEST_P(Fallback, BehavesAsTheFallbackParameter) {
    const FallbackCase& c = GetParam();
    VXActionEase* bad = c.bad(ProgressProbe::named("p"));
    VXActionEase* fallback = c.fallback(ProgressProbe::named("p"));
    for (double t : {0.0, 0.1, 0.3, 0.5, 0.7, 0.9, 1.0}) {
        const double v = eased(bad, t);
        EXPECT_TRUE(std::isfinite(v)) << "t = " << t;
        EXPECT_DOUBLE_EQ(v, eased(fallback, t)) << "t = " << t;
    }
    VXActionEase* reverse = bad->reverse();
    ASSERT_NE(reverse, nullptr);
    reverse->update(0.5);
    EXPECT_TRUE(std::isfinite(static_cast<ProgressProbe*>(reverse->inner())->seen));
}

// The fallbacks: rate 0 becomes 1, which is linear; polynomial order 0 becomes 6; elastic period 0
// becomes 0.3; and the in-out elastic uses 0.45.
const FallbackCase kFallbacks[] = {
    {"InRate0", ease<VXEaseIn>(0.0f), ease<VXEaseIn>(1.0f)},
    {"OutRate0", ease<VXEaseOut>(0.0f), ease<VXEaseOut>(1.0f)},
    {"InOutRate0", ease<VXEaseInOut>(0.0f), ease<VXEaseInOut>(1.0f)},
    {"PolynomialInOrder0", polynomial<VXEasePolynomialIn>(0), polynomial<VXEasePolynomialIn>(6)},
    {"PolynomialInOutOrder0", polynomial<VXEasePolynomialInOut>(0), polynomial<VXEasePolynomialInOut>(6)},
    {"ElasticInPeriod0", ease<VXEaseElasticIn>(0.0f), ease<VXEaseElasticIn>(0.3f)},
    {"ElasticOutPeriod0", ease<VXEaseElasticOut>(0.0f), ease<VXEaseElasticOut>(0.3f)},
    {"ElasticInOutPeriod0", ease<VXEaseElasticInOut>(0.0f), ease<VXEaseElasticInOut>(0.45f)},
};

INSTANTIATE_TEST_SUITE_P(ZeroParameters, Fallback, ::testing::ValuesIn(kFallbacks),
                         [](const auto& info) { return std::string(info.param.name); });

// For VXEaseIn the zero rate is replaced both when constructing and when set later. For the
// polynomial ease the order setter replaces 0 with 6.
TEST(EaseParameters, ZeroRateAndOrderAreStoredAsTheirFallbacks) {
    VXEaseIn* in = VXEaseIn::actionWithAction(ProgressProbe::named("p"), 0.0f);
    EXPECT_EQ(in->rate(), 1.0f);
    in->setRate(0);
    EXPECT_EQ(in->rate(), 1.0f);
    VXEasePolynomialIn* polynomialIn = VXEasePolynomialIn::actionWithAction(ProgressProbe::named("p"));
    polynomialIn->setPolynomialOrder(0);
    EXPECT_EQ(polynomialIn->polynomialOrder(), 6u);
}

// The in-out elastic keeps a zero period as given and only replaces it with 0.45 during the first
// update.
TEST(EaseParameters, ElasticInOutReplacesAZeroPeriodAtFirstUse) {
    VXEaseElasticInOut* e = VXEaseElasticInOut::actionWithAction(ProgressProbe::named("p"), 0.0f);
    EXPECT_EQ(e->period(), 0.0f);
    e->update(0.5);
    EXPECT_EQ(e->period(), 0.45f);
}

// ---------------------------------------------------------------------------------------
// Copies and reverses.

/// The rate, polynomial order or period of an ease; NaN for the eases without one.
double parameterOf(VXActionEase* e) {
    // Tries the parameter-bearing bases in turn and answers the first that matches. Eases without
    // a parameter get NaN, which callers must test with isnan, since NaN never compares equal.
    if (auto* rate = dynamic_cast<VXEaseRateAction*>(e)) return rate->rate();
    if (auto* polynomialEase = dynamic_cast<VXEasePolynomial*>(e)) return static_cast<double>(polynomialEase->polynomialOrder());
    if (auto* elastic = dynamic_cast<VXEaseElastic*>(e)) return elastic->period();
    return NAN;
}

struct FamilyCase {
    const char* name;
    MakeEase make;
    const char* reverseClass;  // nullptr: no reverse
    double reverseParameter;   // NaN: none
};

class Family : public ::testing::TestWithParam<FamilyCase> {};

// The copy must keep the class and the duration 2 taken from the probe, and drop the tag back to
// −1 although the original's tag is 3. It must wrap a new inner probe still named "p", keep the
// parameter, and pass on the same values.
TEST_P(Family, CopyIsTheSameEaseAroundACopyOfTheInnerAction) {
    const FamilyCase& c = GetParam();
    VXActionEase* e = c.make(ProgressProbe::named("p"));
    e->setTag(3);
    VXActionEase* copy = e->copy();
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->className(), e->className());
    EXPECT_EQ(copy->tag(), -1);
    EXPECT_EQ(copy->duration(), 2);
    ASSERT_NE(copy->inner(), e->inner());
    EXPECT_EQ(static_cast<ProgressProbe*>(copy->inner())->name, "p");
    if (std::isnan(parameterOf(e))) {
        EXPECT_TRUE(std::isnan(parameterOf(copy)));
    } else {
        EXPECT_EQ(parameterOf(copy), parameterOf(e));
    }
    for (double t : {0.2, 0.4, 0.6, 0.8}) EXPECT_EQ(eased(copy, t), eased(e, t)) << "t = " << t;
}

// The reverse must be the tabled class wrapped around the probe's reverse, named "p'", with the
// tabled parameter. Where no class is tabled, the reverse must be nullptr.
TEST_P(Family, ReverseIsTheExpectedEaseAroundTheReversedInnerAction) {
    const FamilyCase& c = GetParam();
    VXActionEase* reverse = c.make(ProgressProbe::named("p"))->reverse();
    if (!c.reverseClass) {
        EXPECT_EQ(reverse, nullptr);
        return;
    }
    ASSERT_NE(reverse, nullptr);
    EXPECT_STREQ(reverse->className(), c.reverseClass);
    EXPECT_EQ(static_cast<ProgressProbe*>(reverse->inner())->name, "p'");
    if (std::isnan(c.reverseParameter)) {
        EXPECT_TRUE(std::isnan(parameterOf(reverse)));
    } else {
        EXPECT_NEAR(parameterOf(reverse), c.reverseParameter, 1e-7);
    }
}

// A rate of 4 reverses to 0.25, and In and Out at rate 3 stay In and Out at rate 1/3. InOut, the
// polynomial eases and the elastic eases keep their parameter, and In and Out classes swap. The
// bare elastic ease has no reverse.
const FamilyCase kFamilies[] = {
    {"Ease", ease<VXActionEase>(), "VXActionEase", NAN},
    {"RateAction", ease<VXEaseRateAction>(4.0f), "VXEaseRateAction", 0.25},
    {"In", ease<VXEaseIn>(3.0f), "VXEaseIn", 1.0 / 3},
    {"Out", ease<VXEaseOut>(3.0f), "VXEaseOut", 1.0 / 3},
    {"InOut", ease<VXEaseInOut>(3.0f), "VXEaseInOut", 3},
    {"ExponentialIn", ease<VXEaseExponentialIn>(), "VXEaseExponentialOut", NAN},
    {"ExponentialOut", ease<VXEaseExponentialOut>(), "VXEaseExponentialIn", NAN},
    {"ExponentialInOut", ease<VXEaseExponentialInOut>(), "VXEaseExponentialInOut", NAN},
    {"Polynomial", polynomial<VXEasePolynomial>(5), "VXEasePolynomial", 5},
    {"PolynomialIn", polynomial<VXEasePolynomialIn>(5), "VXEasePolynomialOut", 5},
    {"PolynomialOut", polynomial<VXEasePolynomialOut>(5), "VXEasePolynomialIn", 5},
    {"PolynomialInOut", polynomial<VXEasePolynomialInOut>(5), "VXEasePolynomialInOut", 5},
    {"SineIn", ease<VXEaseSineIn>(), "VXEaseSineOut", NAN},
    {"SineOut", ease<VXEaseSineOut>(), "VXEaseSineIn", NAN},
    {"SineInOut", ease<VXEaseSineInOut>(), "VXEaseSineInOut", NAN},
    {"Elastic", ease<VXEaseElastic>(0.4f), nullptr, NAN},
    {"ElasticIn", ease<VXEaseElasticIn>(0.4f), "VXEaseElasticOut", 0.4f},
    {"ElasticOut", ease<VXEaseElasticOut>(0.4f), "VXEaseElasticIn", 0.4f},
    {"ElasticInOut", ease<VXEaseElasticInOut>(0.4f), "VXEaseElasticInOut", 0.4f},
    {"Bounce", ease<VXEaseBounce>(), "VXEaseBounce", NAN},
    {"BounceIn", ease<VXEaseBounceIn>(), "VXEaseBounceOut", NAN},
    {"BounceOut", ease<VXEaseBounceOut>(), "VXEaseBounceIn", NAN},
    {"BounceInOut", ease<VXEaseBounceInOut>(), "VXEaseBounceInOut", NAN},
    {"BackIn", ease<VXEaseBackIn>(), "VXEaseBackOut", NAN},
    {"BackOut", ease<VXEaseBackOut>(), "VXEaseBackIn", NAN},
    {"BackInOut", ease<VXEaseBackInOut>(), "VXEaseBackInOut", NAN},
};

INSTANTIATE_TEST_SUITE_P(EveryEase, Family, ::testing::ValuesIn(kFamilies),
                         [](const auto& info) { return std::string(info.param.name); });

// A move-to offers no reverse, so eases around it must answer nullptr. The same move is shared by
// both eases because it is never run.
TEST(EaseReverse, NoneAroundAnInnerActionWithoutOne) {
    VXActionInterval* noReverse = VXMoveTo::actionWithDuration(1, {10, 10});
    EXPECT_EQ(VXEaseIn::actionWithAction(noReverse, 2.0f)->reverse(), nullptr);
    EXPECT_EQ(VXEaseSineIn::actionWithAction(noReverse)->reverse(), nullptr);
}

// ---------------------------------------------------------------------------------------
// Run on a node by the action manager.

TEST(EaseOnANode, EasesTheInnerMoveAndStopsIt) {
    // Each step advances the stage by the given time. At 0.5 of 1 second, EaseIn rate 2 gives 0.5²
    // = 0.25, which is 25 of the 100-point move. When the action finishes, the manager drops it
    // and the inner move's target is cleared.
    NodeStage stage;
    VXNodeRGBA* node = stage.node();
    VXMoveBy* move = VXMoveBy::actionWithDuration(1, {100, 0});
    VXEaseIn* e = VXEaseIn::actionWithAction(move, 2.0f);
    EXPECT_EQ(e->duration(), 1);
    stage.run(e, node);
    stage.step({0});
    EXPECT_EQ(move->target(), node);
    EXPECT_DOUBLE_EQ(node->position().x, 0);
    stage.step({0.5});
    EXPECT_DOUBLE_EQ(node->position().x, 25);
    stage.step({0.5});
    EXPECT_DOUBLE_EQ(node->position().x, 100);
    EXPECT_EQ(stage.manager->numberOfRunningActionsInTarget(node), 0u);
    EXPECT_EQ(move->target(), nullptr);
}

// By the family table the reverse is an EaseIn at rate 1/3 around the reversed move. Running the
// forward and then the reverse for a full second each must return the node to (10, 20).
TEST(EaseOnANode, TheReverseOfAnEaseInBringsTheNodeBack) {
    NodeStage stage;
    VXNodeRGBA* node = stage.node();
    node->setPosition({10, 20});
    VXEaseIn* e = VXEaseIn::actionWithAction(VXMoveBy::actionWithDuration(1, {100, 50}), 3.0f);
    VXActionEase* reverse = e->reverse();
    for (VXActionEase* run : {static_cast<VXActionEase*>(e), reverse}) {
        stage.run(run, node);
        stage.step({0, 0.5, 0.5});
    }
    EXPECT_NEAR(node->position().x, 10, 1e-9);
    EXPECT_NEAR(node->position().y, 20, 1e-9);
}

}  // namespace
