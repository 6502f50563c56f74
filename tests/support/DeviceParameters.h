#pragma once
// Every device profile as a test parameter, each device in a process of its own (the file
// utilities keep the art paths they resolved for a process's first device), with test
// names made of the profile's (tall-phone: tall_phone).

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <algorithm>
#include <string>
#include <vector>

// Platform
#include "platform/DeviceProfile.h"

/// The --device names of every profile.
inline std::vector<std::string> deviceProfileNames() {
    std::vector<std::string> names;
    for (const platform::DeviceProfile& device : platform::DeviceProfile::all()) names.emplace_back(device.name);
    return names;
}

/// A test name of a profile's name.
inline std::string deviceTestName(const testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}
