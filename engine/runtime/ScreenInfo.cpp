/*
 * Holds the long-screen flag and four edge shifts in file-local state; the getters pass each
 * stored shift through the flag, so a shift configured before, or without, configScreenAsPhoneX
 * reads as 0.
 */
#include "engine/runtime/ScreenInfo.h"

namespace {
uint8_t phoneX = 0;
float top = 0, bottom = 0, left = 0, right = 0;

// Gate used by every shift getter: a stored top of 20 reads 20 once the flag is 1, and 0 while it
// is 0.
float whileLongScreen(float shift) { return phoneX ? shift : 0; }
}  // namespace

void ScreenInfo::configScreenAsPhoneX() { phoneX = 1; }
void ScreenInfo::configTopShift(float shift) { top = shift; }
void ScreenInfo::configBottomShift(float shift) { bottom = shift; }
void ScreenInfo::configLeftShift(float shift) { left = shift; }
void ScreenInfo::configRightShift(float shift) { right = shift; }
uint8_t ScreenInfo::isPhoneX() { return phoneX; }
float ScreenInfo::topShift() { return whileLongScreen(top); }
float ScreenInfo::bottomShift() { return whileLongScreen(bottom); }
float ScreenInfo::leftShift() { return whileLongScreen(left); }
float ScreenInfo::rightShift() { return whileLongScreen(right); }

void ScreenInfo::resetForTesting() {
    phoneX = 0;
    top = bottom = left = right = 0;
}
