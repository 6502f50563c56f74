#include "fuzz/support/FuzzSupport.h"

// STD
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// Platform
#include "platform/Documents.h"
#include "platform/GL.h"
#include "platform/GLWindow.h"
#include "platform/UserDefaults.h"

// Vexel
#include "engine/base/VXFileUtils.h"
#include "engine/runtime/VXGLStateCache.h"

namespace {

std::string& scratch() {
    static std::string directory;
    return directory;
}

}  // namespace

void fuzzSetUp() {
    if (!scratch().empty()) return;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("glintor-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(directory);
    scratch() = directory.string();
    // Files the seeds name (a font's atlas image) sit beside the input.
    for (const auto& entry : std::filesystem::directory_iterator(GLINTOR_FUZZ_DATA_DIR))
        std::filesystem::copy_file(entry.path(), directory / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    // Removed at exit so that long runs leave nothing behind.
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(scratch(), ignored);
    });
    // Names in the input may reach things that are no files: each must fail like a missing file.
    std::filesystem::create_directory(directory / "folder.png");
    mkfifo((directory / "fifo.png").c_str(), 0600);
    VXFileUtils::setResourceRoot(scratch());
    platform::setDocumentsDirectory(scratch());
    platform::UserDefaults::setDirectory(scratch());
}

const std::string& fuzzDirectory() { return scratch(); }

std::string fuzzWriteFile(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = scratch() + "/" + name;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return path;
}

bool fuzzMakeGLCurrent() {
    static std::unique_ptr<platform::GLWindow> window;
    if (!window) {
        window = platform::GLWindow::create({.title = "fuzz", .width = 64, .height = 64, .hidden = true});
        if (!window) return false;
        window->makeCurrent();
        glStateInvalidate();
        glViewport(0, 0, 64, 64);
    }
    return true;
}
