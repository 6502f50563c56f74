// Camera actions: (orbit parameters, camera centre, t) → the eye; the spherical
// coordinates of an eye; the reverse runs a copy backwards.

// STD
#include <cfloat>
#include <cmath>
#include <string>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/actions/VXOrbitCamera.h"
#include "engine/actions/VXReverseTime.h"
#include "engine/runtime/VXCamera.h"
#include "tests/engine/actions/NodeFixture.h"
#include "tests/support/CaseName.h"

namespace {

// Plain coordinate triple, so an eye or a centre can be written as one braced value in the case
// tables and compared axis by axis.
struct Vec3 {
    float x, y, z;
};

// Reads the node camera's eye through the three out-pointers of eyeX and packs them into one Vec3.
Vec3 eyeOf(VXNode* node) {
    Vec3 e;
    node->camera()->eyeX(&e.x, &e.y, &e.z);
    return e;
}

// Each axis gets its own EXPECT_NEAR, so a failure names the axis that drifted; a tolerance of 0
// demands exactly equal floats.
void expectNear(Vec3 actual, Vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

constexpr float kEps = FLT_EPSILON;
// About √2/2, the cosine and sine of 45°, which is where each eye component sits halfway through a
// 90° sweep.
constexpr float kHalf = 0.70710678f;

struct OrbitCase {
    const char* name;
    float radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX;
    Vec3 center;
    Vec3 eyes[3];  // at t = 0, 0.5, 1
    float tolerance;
};

using case_name::PrintTo;

class Orbit : public ::testing::TestWithParam<OrbitCase> {};

// For every case the centre is set, the orbit is started, and the eye is sampled at t = 0, 0.5 and
// 1. Each sample must be finite and near the expected eye, and afterwards the centre's z must be
// unchanged.
TEST_P(Orbit, PlacesTheEyeOnItsSphere) {
    const OrbitCase& c = GetParam();
    Ref<VXNode> node = VXNode::node();
    node->camera()->setCenterX(c.center.x, c.center.y, c.center.z);
    // The duration is 2, but update takes the normalized t directly, so the expected eyes depend
    // only on t and not on the duration.
    VXOrbitCamera* orbit =
        VXOrbitCamera::actionWithDuration(2, c.radius, c.deltaRadius, c.angleZ, c.deltaAngleZ, c.angleX, c.deltaAngleX);
    orbit->startWithTarget(node);
    const double ts[] = {0, 0.5, 1};
    for (int i = 0; i < 3; ++i) {
        orbit->update(ts[i]);
        const Vec3 eye = eyeOf(node);
        EXPECT_TRUE(std::isfinite(eye.x) && std::isfinite(eye.y) && std::isfinite(eye.z));
        // The trace is pushed after the finiteness check, so only the expectNear failures of this
        // iteration carry the "t = …" label.
        SCOPED_TRACE("t = " + std::to_string(ts[i]));
        expectNear(eye, c.eyes[i], c.tolerance);
    }
    float centre[3];
    node->camera()->centerX(&centre[0], &centre[1], &centre[2]);
    EXPECT_EQ(centre[2], c.center.z);
}

// The radius in units of FLT_EPSILON: kUnit puts the eye at distance 1.
constexpr float kUnit = 1 / kEps;

// The radius is scaled by FLT_EPSILON, so radius 1 gives distance kEps and kUnit gives distance 1.
// In GrowingRadius, deltaRadius 2·kUnit moves the distance from 1 through 1 + 2·0.5 = 2 to 3 along
// +x. In AroundZ, deltaAngleX 180 carries the eye from +x through +y to −x. Each tolerance follows
// the magnitudes: 1e-13 for distances near FLT_EPSILON, and 1e-5 for the centre at (10, 20, 30),
// where float spacing is about 2e-6.
const OrbitCase kOrbits[] = {
    // From above the centre to its side, at radius × FLT_EPSILON.
    {"OverTheTop", 1, 0, 0, 90, 0, 0, {0, 0, 0}, {{0, 0, kEps}, {kHalf * kEps, 0, kHalf * kEps}, {kEps, 0, 0}}, 1e-13f},
    {"GrowingRadius", kUnit, 2 * kUnit, 90, 0, 0, 0, {0, 0, 0}, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 1e-6f},
    {"AroundZ", kUnit, 0, 90, 0, 0, 180, {0, 0, 0}, {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}}, 1e-6f},
    {"AroundAMovedCentre", kUnit, 0, 0, 90, 90, 0, {10, 20, 30}, {{10, 20, 31}, {10, 20 + kHalf, 30 + kHalf}, {10, 21, 30}}, 1e-5f},
};

// The lambda turns each case's name into the test name suffix, for example
// Orbits/Orbit.PlacesTheEyeOnItsSphere/AroundZ.
INSTANTIATE_TEST_SUITE_P(Orbits, Orbit, ::testing::ValuesIn(kOrbits),
                         [](const auto& info) { return std::string(info.param.name); });

// The eye is an offset from the centre. The radius is expected in units of FLT_EPSILON, the zenith
// is measured from +z, and the azimuth from +x towards +y.
struct SphericalCase {
    const char* name;
    Vec3 eye;
    float radius, zenith, azimuth;
};

class Spherical : public ::testing::TestWithParam<SphericalCase> {};

// Every case builds the orbit with the same arguments, so the three values must come from the eye
// placed before startWithTarget. The centre is (1, 1, 1), so the readback has to subtract it.
TEST_P(Spherical, ReadsTheEyeAroundTheCentre) {
    const SphericalCase& c = GetParam();
    Ref<VXNode> node = VXNode::node();
    node->camera()->setCenterX(1, 1, 1);
    node->camera()->setEyeX(1 + c.eye.x, 1 + c.eye.y, 1 + c.eye.z);
    VXOrbitCamera* orbit = VXOrbitCamera::actionWithDuration(1, 1, 0, 0, 0, 0, 0);
    orbit->startWithTarget(node);
    float radius, zenith, azimuth;
    orbit->sphericalRadius(&radius, &zenith, &azimuth);
    // The radius tolerance is relative to the expected radius, because the offsets are tiny and
    // are stored after being added to 1.
    EXPECT_NEAR(radius, c.radius, 1e-4f * c.radius);
    EXPECT_NEAR(zenith, c.zenith, 1e-5f);
    EXPECT_NEAR(azimuth, c.azimuth, 1e-5f);
}

// As a check of the axes: Above is zenith 0, AlongY is zenith and azimuth π/2, and
// BehindAlongMinusX is azimuth π.
const SphericalCase kSphericals[] = {
    {"Above", {0, 0, 2 * kEps}, 2, 0, 0},
    {"AlongX", {3 * kEps, 0, 0}, 3, 1.5707964f, 0},
    {"AlongY", {0, kEps, 0}, 1, 1.5707964f, 1.5707964f},
    {"BehindAlongMinusX", {-kEps, 0, 0}, 1, 1.5707964f, 3.1415927f},
    // The eye on the centre: the radius falls back to FLT_EPSILON instead of dividing by 0.
    {"OnTheCentre", {0, 0, 0}, 1, 1.5707964f, 0},
};

INSTANTIATE_TEST_SUITE_P(Eyes, Spherical, ::testing::ValuesIn(kSphericals),
                         [](const auto& info) { return std::string(info.param.name); });

// The outputs are seeded with 1 so that an untouched output would show. Without startWithTarget,
// sphericalRadius must overwrite all three with 0.
TEST(VXOrbitCamera, SphericalRadiusOfAnActionNotRunningIsZero) {
    float radius = 1, zenith = 1, azimuth = 1;
    VXOrbitCamera::actionWithDuration(1, 1, 0, 0, 0, 0, 0)->sphericalRadius(&radius, &zenith, &azimuth);
    EXPECT_EQ(radius, 0);
    EXPECT_EQ(zenith, 0);
    EXPECT_EQ(azimuth, 0);
}

// The copy must report duration 1.5 and, on a second fresh node, give an eye at t = 0.3 bitwise
// equal to the original's.
TEST(VXOrbitCamera, CopyKeepsItsParametersAndDuration) {
    VXOrbitCamera* orbit = VXOrbitCamera::actionWithDuration(1.5f, 2, 1, 30, 60, 10, 20);
    VXOrbitCamera* copy = orbit->copy();
    EXPECT_EQ(copy->duration(), 1.5);
    Ref<VXNode> a = VXNode::node();
    Ref<VXNode> b = VXNode::node();
    orbit->startWithTarget(a);
    copy->startWithTarget(b);
    orbit->update(0.3);
    copy->update(0.3);
    expectNear(eyeOf(b), eyeOf(a), 0);
}

// The reverse is a copy played backwards, so an orbit and its reverse run side by side.
TEST(VXOrbitCamera, ReverseRunsACopyBackwardsBesideTheOriginal) {
    NodeStage stage;
    VXNode* forwards = stage.node();
    VXNode* backwards = stage.node();
    // With radius 1 the distance is kEps, and angleZ sweeps 0 → 90. The forward orbit therefore
    // goes from (0, 0, kEps) to (kEps, 0, 0), and its reverse goes the other way.
    VXOrbitCamera* orbit = VXOrbitCamera::actionWithDuration(1, 1, 0, 0, 90, 0, 0);
    VXActionInterval* reverse = orbit->reverse();
    EXPECT_STREQ(reverse->className(), "VXReverseTime");
    EXPECT_EQ(reverse->duration(), 1);
    stage.run(orbit, forwards);
    stage.run(reverse, backwards);
    // The reverse is registered as a single running action on its node.
    EXPECT_EQ(stage.manager->numberOfRunningActionsInTarget(backwards), 1u);
    stage.step({0});
    expectNear(eyeOf(forwards), {0, 0, kEps}, 1e-12f);
    expectNear(eyeOf(backwards), {kEps, 0, 0}, 1e-12f);
    // After a step of 1, the whole duration, the two nodes have swapped ends.
    stage.step({1});
    expectNear(eyeOf(forwards), {kEps, 0, 0}, 1e-12f);
    expectNear(eyeOf(backwards), {0, 0, kEps}, 1e-12f);
}

// The base camera action must leave the eye set before start untouched at t = 0.5. Its copy keeps
// the class, and its reverse is a VXReverseTime.
TEST(VXActionCamera, RecordsTheCameraAndLeavesItAlone) {
    Ref<VXNode> node = VXNode::node();
    node->camera()->setEyeX(1, 2, 3);
    VXActionCamera* action = VXActionCamera::actionWithDuration(1);
    action->startWithTarget(node);
    action->update(0.5);
    expectNear(eyeOf(node), {1, 2, 3}, 0);
    EXPECT_STREQ(action->copy()->className(), "VXActionCamera");
    EXPECT_STREQ(action->reverse()->className(), "VXReverseTime");
}

}  // namespace
