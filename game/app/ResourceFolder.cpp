/*
 * Locates the game's resources: holdsGameFiles probes a folder for any one of a fixed list of file
 * names, and defaultResourceFolder uses that probe to choose the folder beside the program over
 * the build folder.
 */
#include "game/app/ResourceFolder.h"

// STD
#include <filesystem>

namespace {

/// Files every launch loads; a folder holding none of them is not the game's resources.
constexpr const char* kGameFiles[] = {"element.plist", "element.png", "labelFont.fnt", "scoreFont.fnt", "services.plist"};

}  // namespace

bool holdsGameFiles(const std::string& folder) {
    namespace fs = std::filesystem;
    // With an error code, is_regular_file answers false instead of throwing, so a missing or
    // unreadable folder counts as holding none.
    std::error_code ignored;
    for (const char* name : kGameFiles)
        if (fs::is_regular_file(fs::path(folder) / name, ignored)) return true;
    return false;
}

std::string defaultResourceFolder(const std::string& programPath, const std::string& installedFolder,
                                  const std::string& buildFolder) {
    if (programPath.empty()) return buildFolder;
    // For example, "/opt/g/bin/glintor" with "../share/glintor" gives
    // "/opt/g/bin/../share/glintor", which normalises to "/opt/g/share/glintor".
    const std::string installed =
        (std::filesystem::path(programPath).parent_path() / installedFolder).lexically_normal().string();
    return holdsGameFiles(installed) ? installed : buildFolder;
}

std::string runningProgramPath() {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}
