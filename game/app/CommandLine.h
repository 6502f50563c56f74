#pragma once
// The glintor command line:
//   --help, -h          the usage and one line per option (helpText()) on standard output, then exit 0
//   --device KIND       phone|phone-retina|tall-phone|long-phone|tablet|tablet-retina
//   --headless          no visible window (the platform's headless application)
//   --stats             the director's statistics display (frame rate, frame time, draws)
//   --log-scenes        a line on standard output each time a scene takes the stage:
//                       "glintor: frame N: CLASS", CLASS its layer's (scripted runs follow the play)
//   --fixed-step        headless only: each frame is exactly 1/60 s of game time after the
//                       last and starts as soon as it ends, and chance starts from a fixed
//                       seed, so a scripted run does the same work on any machine (measurements)
//   --frames N          quit after N presented frames
//   --timing            one line on standard output once the first frame is presented: the
//                       start-up's shares, wall and CPU (StartupTiming.h)
//   --measure-from N    one line on standard output at exit: main-thread and process CPU and
//                       wall time from frame N to the last frame (FrameWindowTiming.h); below --frames
//   --screenshot PATH   PNG of the last presented frame at exit
//   --script FILE       scripted touches, one "FRAME down|move|up X Y" per line
//   --resources DIR     where the game's resource files are (default: ResourceFolder.h)
//   --data-dir DIR      where saves and settings go (default: the XDG directories)
// An option's value is the next argument or joined to it by '=' (--device=tablet), as GNU
// programs read them; an empty value, or '=' after an option that takes none, is an error.
// A bad option, a script that is not a readable file or a resource folder holding none of
// the game's files gives a one-line error and the usage line; the program then exits with status 2.

// STD
#include <cstdint>
#include <optional>
#include <span>
#include <string>

// Platform
#include "platform/DeviceProfile.h"

struct CommandLine {
    platform::DeviceProfile device = platform::DeviceProfile::defaultProfile();
    bool help = false;
    bool headless = false;
    bool stats = false;
    bool logScenes = false;
    bool fixedStep = false;
    bool timing = false;
    std::optional<uint64_t> frames;
    std::optional<uint64_t> measureFrom;
    std::string screenshotPath;  ///< empty: none
    std::string scriptPath;      ///< empty: none
    std::string resourceDir;     ///< empty: the build's resource folder
    std::string dataDir;         ///< empty: the XDG defaults

    /// Parses argv[1…]; on error answers nothing and sets error to one line without a newline.
    static std::optional<CommandLine> parse(std::span<const char* const> arguments, std::string& error);
    /// Checks what the options name on disk: the script is a readable regular file and
    /// resourceFolder (the one in use) holds at least one of the game's files.
    /// Answers the one-line error, or an empty string.
    std::string checkFiles(const std::string& resourceFolder) const;
    /// The usage line printed after an error.
    static const char* usage();
    /// What --help prints: the usage line, then one line per option with what it does and
    /// its default (defaultResources: the resource folder used without --resources), and the
    /// device names.
    static std::string helpText(const std::string& defaultResources);
};

