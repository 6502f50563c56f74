#pragma once
// Where the audio engine finds its files.

// STD
#include <string>

class SVUtilities {
public:
    /// Full path of a resource file: an absolute path as it is, a relative one below the
    /// resource root. "" when no file is there.
    static std::string fullPathFromRelativePath(const std::string& relPath);
};
