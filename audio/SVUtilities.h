#pragma once
// Where the audio engine finds its files.

// STD
#include <string>

class SVUtilities {
public:
    /// Full path of a sound file through the file utilities, ignoring device variants:
    /// an absolute path as it is, a relative one in the resources. "" when no file is there.
    static std::string fullPathFromRelativePath(const std::string& relPath);
};
