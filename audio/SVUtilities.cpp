/*
 * Finds sound files through the shared file utilities; an empty path answers empty.
 */
#include "audio/SVUtilities.h"

// Vexel
#include "engine/base/VXFileUtils.h"

std::string SVUtilities::fullPathFromRelativePath(const std::string& relPath) {
    if (relPath.empty()) return {};
    return VXFileUtils::sharedFileUtils()->fullPathForFilenameIgnoringResolutions(relPath);
}
