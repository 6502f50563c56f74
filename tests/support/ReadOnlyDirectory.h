#pragma once
// Makes a directory read-only for the calling thread while the object lives, also when
// the tests run as root: the directory's mode becomes r-x for everyone, and the thread's
// effective capabilities lose those that override file permissions (root would write
// anyway). Both are restored when the object goes. Capabilities belong to the thread, so
// the writes under test must happen on the constructing thread.

// STD
#include <cstdint>
#include <string>

class ReadOnlyDirectory {
public:
    explicit ReadOnlyDirectory(std::string path);
    ~ReadOnlyDirectory();
    ReadOnlyDirectory(const ReadOnlyDirectory&) = delete;
    ReadOnlyDirectory& operator=(const ReadOnlyDirectory&) = delete;

private:
    std::string _path;
    uint32_t _droppedCapabilities = 0;  // the bits taken out of the effective set
};
