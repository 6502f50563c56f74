#pragma once
// The application's resources: a directory whose relative names are looked up below it
// and never leave it (an absolute name or one with a ".." component finds nothing).
// A value; any thread.

// STD
#include <string>

namespace platform {

class Bundle {
public:
    explicit Bundle(std::string resourcePath) : resourcePath_(std::move(resourcePath)) {}

    const std::string& resourcePath() const { return resourcePath_; }
    /// name is not empty, relative and has no ".." component.
    static bool isNameInside(const std::string& name);
    /// resourcePath/directory/name when that is a plain file; "" when missing or outside.
    std::string pathForResource(const std::string& name, const std::string& directory) const;

private:
    std::string resourcePath_;
};

}  // namespace platform
