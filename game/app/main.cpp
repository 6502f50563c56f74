// Program entry: reads the command line, chooses the screen and the folders, holds the data
// folders (platform/DataFolderLock.h) and runs the application host with the launcher around
// AppController.

// STD
#include <cstdio>
#include <fstream>
#include <sstream>

// Platform
#include "platform/Application.h"
#include "platform/ClockReading.h"
#include "platform/DataFolderLock.h"
#include "platform/Documents.h"
#include "platform/MainScreen.h"
#include "platform/RunLoop.h"
#include "platform/UserDefaults.h"
#include "platform/services/ServiceSettings.h"

// Vexel
#include "engine/base/VXAutoreleasePool.h"
#include "engine/base/VXFileUtils.h"

// Glintor
#include "game/app/CommandLine.h"
#include "game/app/Launcher.h"
#include "game/app/ResourceFolder.h"

namespace {

/// Exit status of a bad command line.
constexpr int kUsageError = 2;
/// Exit status of a launch on data folders another game is using.
constexpr int kFolderInUse = 1;

int usageError(const std::string& message) {
    std::fprintf(stderr, "%s\n%s\n", message.c_str(), CommandLine::usage());
    return kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
    // First: the start-up's timing counts from here (--timing).
    const platform::ClockReading enteredMain = platform::ClockReading::now();
    std::string error;
    const auto options = CommandLine::parse({argv + 1, size_t(argc > 0 ? argc - 1 : 0)}, error);
    if (!options) return usageError(error);
    const std::string defaultResources =
        defaultResourceFolder(runningProgramPath(), GLINTOR_INSTALLED_RESOURCE_DIR, GLINTOR_RESOURCE_DIR);
    if (options->help) {
        std::fputs(CommandLine::helpText(defaultResources).c_str(), stdout);
        return 0;
    }
    const std::string resourceDir = options->resourceDir.empty() ? defaultResources : options->resourceDir;
    error = options->checkFiles(resourceDir);
    if (!error.empty()) return usageError(error);

    std::vector<platform::ScriptedTouch> script;
    if (!options->scriptPath.empty()) {
        std::ifstream file(options->scriptPath);
        if (!file) return usageError("glintor: cannot read script '" + options->scriptPath + "'");
        std::ostringstream text;
        text << file.rdbuf();
        auto parsed = platform::parseTouchScript(text.str(), error);
        if (!parsed) return usageError("glintor: script '" + options->scriptPath + "' " + error);
        script = std::move(*parsed);
    }

    platform::MainScreen::setProfile(options->device);
    VXFileUtils::setResourceRoot(resourceDir);
    platform::ServiceSettings::setResourceDirectory(resourceDir);
    if (!options->dataDir.empty()) {
        platform::UserDefaults::setDirectory(options->dataDir);
        platform::setDocumentsDirectory(options->dataDir);
    }
    // Before anything reads or writes the data folders, held until the program ends: a second
    // game on them would write its stale state over this one's at its end.
    const platform::DataFolderLock dataFolders({platform::UserDefaults::directory(), platform::documentsDirectory()});
    if (!dataFolders.heldElsewhere().empty()) {
        std::fprintf(stderr, "glintor: another game is using the data folder '%s'; quit it first, or play on another with --data-dir\n",
                     dataFolders.heldElsewhere().c_str());
        return kFolderInUse;
    }

    if (options->fixedStep) platform::RunLoop::main().useManualClock(0);
    // The run loop drains this pool after every pass.
    VXAutoreleasePool pool;
    platform::RunLoop::main().addAfterPassObserver([&pool] { pool.drain(); });

    const auto host = platform::Application::create(options->headless);
    Launcher launcher(*host, *options, std::move(script), enteredMain);
    const int status = host->run(launcher);
    return status ? status : launcher.exitStatus();
}
