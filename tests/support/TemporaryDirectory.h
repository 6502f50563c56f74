#pragma once
// A fresh directory under the system's temporary folder, removed with everything
// in it when the owner goes. For tests that write files (settings, saves, lists).

// STD
#include <string>

class TemporaryDirectory {
public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::string& path() const { return _path; }
    /// path + "/" + name.
    std::string file(const std::string& name) const { return _path + "/" + name; }

private:
    std::string _path;
};
