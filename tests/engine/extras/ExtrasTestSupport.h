#pragma once
// Header-only helpers of the extra-node tests.

// Vexel
#include "engine/base/VXTypes.h"
#include "tests/support/PixelGLTest.h"

namespace extras_test {

inline constexpr _vxColor4B kBlack{0, 0, 0, 255};

}  // namespace extras_test
