#pragma once
// What a platform service call failed with: a code the service documents and a message
// for the log. Plain value, shared by every service stand-in.

// STD
#include <string>

namespace platform {

struct ServiceError {
    int code = 0;
    std::string message = {};
    bool operator==(const ServiceError&) const = default;
};

}  // namespace platform
