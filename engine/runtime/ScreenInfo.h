#pragma once
// Whether the screen is a long screen (longer than 2:1, or a large tablet) and how
// far the layout keeps from each edge there. The shifts answer 0 until the flag is
// up, so one layout serves every screen. Process-wide, main thread only.

// STD
#include <cstdint>

class ScreenInfo {
public:
    ScreenInfo() = delete;

    /// Raises the long-screen flag; nothing lowers it.
    static void configScreenAsPhoneX();
    /// Stores a shift in points, whatever the flag.
    static void configTopShift(float shift);
    static void configBottomShift(float shift);
    static void configLeftShift(float shift);
    static void configRightShift(float shift);

    static uint8_t isPhoneX();
    /// The stored shift while the flag is up, else 0.
    static float topShift();
    static float bottomShift();
    static float leftShift();
    static float rightShift();

    /// Tests only: flag down, shifts 0.
    static void resetForTesting();
};
