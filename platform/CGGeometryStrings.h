#pragma once
// The platform's string-to-geometry conversions, as sprite sheets write them:
// a point or size as one braced pair "{x, y}", a rectangle as a braced pair of
// braced pairs "{{x, y}, {w, h}}". Numbers are read in order, whatever the braces and
// blanks around them; a string with too few numbers answers the zero value.

// STD
#include <string>

// Platform
#include "platform/CGGeometry.h"

CGPoint CGPointFromString(const std::string& text);
CGSize CGSizeFromString(const std::string& text);
CGRect CGRectFromString(const std::string& text);
