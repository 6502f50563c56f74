/*
 * Turns the program's arguments into a CommandLine, builds its help text and checks the files it
 * names. kFlags maps each option without a value to the bool member it sets, and kOptions lists
 * every option for the help text and marks which ones take a value. parse checks each argument
 * against both tables in turn and checks how options combine only after the last argument, so
 * their order never matters; when an option repeats, the last one wins. checkFiles runs after a
 * successful parse and is given the resource folder to check.
 */
#include "game/app/CommandLine.h"

// STD
#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string_view>

// Glintor
#include "game/app/ResourceFolder.h"

namespace {

/// The options that take no value, and the field each sets.
struct Flag {
    std::string_view name;
    // A pointer to a bool member, so parse sets any flag with `result.*field = true` and needs no
    // branch per flag.
    bool CommandLine::*field;
};
// Flags are looked up before kOptions, so "-h" works although kOptions never lists it.
constexpr Flag kFlags[] = {
    {"--help", &CommandLine::help},
    {"-h", &CommandLine::help},
    {"--headless", &CommandLine::headless},
    {"--stats", &CommandLine::stats},
    {"--log-scenes", &CommandLine::logScenes},
    {"--fixed-step", &CommandLine::fixedStep},
    {"--timing", &CommandLine::timing},
};

/// Every option, its value's name (empty: none) and one line on what it does and its default.
struct OptionHelp {
    std::string_view name;
    std::string_view value;
    std::string_view what;
};
// The table order is the help order. A non-empty value name is what makes parse read a value. An
// entry without one that kFlags does not also list is reported as an unknown option.
constexpr OptionHelp kOptions[] = {
    {"--help", "", "print this help and exit (-h too)"},
    {"--device", "KIND", "the device to pretend to be, its screen and layout (default: tall-phone)"},
    {"--headless", "", "no visible window, drawn off screen (default: a window on the desktop)"},
    {"--stats", "", "show frame rate, frame time and draw calls (default: off)"},
    {"--log-scenes", "", "print \"glintor: frame N: CLASS\" each time a scene takes the stage (default: off)"},
    {"--fixed-step", "", "with --headless: every frame is 1/60 s and chance has a fixed seed (default: real time)"},
    {"--frames", "N", "quit after N presented frames (default: play until the window closes)"},
    {"--timing", "", "print the start-up's wall and CPU time until the first frame, in shares (default: off)"},
    {"--measure-from", "N", "print the CPU and wall time from frame N to the last at exit (default: off)"},
    {"--screenshot", "PATH", "write the last presented frame to PATH as a PNG at exit (default: none)"},
    {"--script", "FILE", "play the touches of FILE, one \"FRAME down|move|up X Y\" a line (default: none)"},
    {"--resources", "DIR", "the game's resource files (default: "},
    {"--data-dir", "DIR", "saves and settings (default: saves in ~/.local/share/glintor, settings in ~/.config/glintor)"},
};

}  // namespace

std::string CommandLine::helpText(const std::string& defaultResources) {
    std::string text = std::string(usage()) + "\n\noptions:\n";
    constexpr size_t kColumn = 22;
    for (const OptionHelp& option : kOptions) {
        std::string left = "  " + std::string(option.name);
        if (!option.value.empty()) left += " " + std::string(option.value);
        // Pads to the 22-character column, or adds one space when the text is already that long: "
        // --frames N" (12 characters) gets 10 spaces.
        left.resize(std::max(left.size() + 1, kColumn), ' ');
        text += left + std::string(option.what);
        // The one default known only at run time: where this copy of the program finds its files.
        if (option.name == "--resources") text += defaultResources + ")";
        text += "\n";
    }
    text += "\ndevices:";
    for (const platform::DeviceProfile& device : platform::DeviceProfile::all()) text += " " + std::string(device.name);
    text += "\na value follows its option or joins it with '=': --device tablet, --device=tablet";
    text += "\nthe mode (Classic or Endless) is chosen in the title menu.\n";
    return text;
}

const char* CommandLine::usage() {
    return "usage: glintor [--help] [--device phone|phone-retina|tall-phone|long-phone|tablet|tablet-retina] [--headless] "
           "[--stats] [--log-scenes] [--fixed-step] [--frames N] [--timing] [--measure-from N] [--screenshot PATH] [--script FILE] [--resources DIR] [--data-dir DIR]";
}

std::optional<CommandLine> CommandLine::parse(std::span<const char* const> arguments, std::string& error) {
    CommandLine result;
    for (size_t i = 0; i < arguments.size(); ++i) {
        // "--option=value" joins the value to its option.
        const std::string_view argument = arguments[i];
        // Only arguments that start with "--" split at '=', so "-h=x" stays whole and is refused
        // as unknown.
        const size_t equals = argument.starts_with("--") ? argument.find('=') : std::string_view::npos;
        const std::string_view option = argument.substr(0, equals);
        if (const auto flag = std::ranges::find(kFlags, option, &Flag::name); flag != std::end(kFlags)) {
            if (equals != std::string_view::npos) {
                error = "glintor: option " + std::string(option) + " takes no value";
                return std::nullopt;
            }
            result.*(flag->field) = true;
            continue;
        }
        const auto known = std::ranges::find(kOptions, option, &OptionHelp::name);
        // Reached only by names that kFlags does not hold, so a flag written as "--stats=1" is
        // caught earlier, as taking no value.
        if (known == std::end(kOptions) || known->value.empty()) {
            error = "glintor: unknown option '" + std::string(option) + "'";
            return std::nullopt;
        }
        std::string_view value;
        if (equals != std::string_view::npos)
            value = argument.substr(equals + 1);
        else if (i + 1 < arguments.size())
            value = arguments[++i];
        // Covers "--device=" and a valued option given as the last argument.
        if (value.empty()) {
            error = "glintor: option " + std::string(option) + " needs a value";
            return std::nullopt;
        }
        if (option == "--device") {
            const auto device = platform::DeviceProfile::named(value);
            if (!device) {
                error = "glintor: unknown device '" + std::string(value) + "'";
                return std::nullopt;
            }
            result.device = *device;
        } else if (option == "--frames" || option == "--measure-from") {
            uint64_t frames = 0;
            const auto [end, status] = std::from_chars(value.data(), value.data() + value.size(), frames);
            // from_chars reads every digit of a number too large for uint64_t and reports
            // result_out_of_range. When the whole text was digits, it is refused as too large.
            if (end == value.data() + value.size() && status == std::errc::result_out_of_range) {
                error = "glintor: " + std::string(option) + " '" + std::string(value) + "' is too large (the largest is " +
                        std::to_string(std::numeric_limits<uint64_t>::max()) + ")";
                return std::nullopt;
            }
            // Anything else that is not a plain positive decimal is refused here: "12x" leaves
            // text unread, "-5" and "+5" fail to parse, and "0" is caught by the zero test.
            if (status != std::errc() || end != value.data() + value.size() || frames == 0) {
                error = "glintor: " + std::string(option) + " needs a positive whole number, not '" + std::string(value) + "'";
                return std::nullopt;
            }
            (option == "--frames" ? result.frames : result.measureFrom) = frames;
        } else if (option == "--screenshot") {
            result.screenshotPath = value;
        } else if (option == "--script") {
            result.scriptPath = value;
        } else if (option == "--resources") {
            result.resourceDir = value;
        } else {
            // "--data-dir" is the only valued option left, so a new valued option needs its own
            // branch above or it will set dataDir.
            result.dataDir = value;
        }
    }
    if (result.fixedStep && !result.headless) {
        error = "glintor: --fixed-step needs --headless";
        return std::nullopt;
    }
    // Checked only when both are given: "--measure-from 10 --frames 10" is refused, while
    // "--measure-from 10" on its own passes.
    if (result.measureFrom && result.frames && *result.measureFrom >= *result.frames) {
        error = "glintor: --measure-from needs a frame before --frames";
        return std::nullopt;
    }
    return result;
}


// Returns an empty string when the files are usable, otherwise the one message to print. The
// script is checked before the resource folder.
std::string CommandLine::checkFiles(const std::string& resourceFolder) const {
    namespace fs = std::filesystem;
    std::error_code ignored;
    if (!scriptPath.empty()) {
        // A directory opens as a stream on Linux, so the kind is checked before the read.
        if (!fs::is_regular_file(scriptPath, ignored) || !std::ifstream(scriptPath))
            return "glintor: cannot read script '" + scriptPath + "'";
    }
    // The folder passes if holdsGameFiles accepts it; the message says it holds none of the game's
    // files.
    if (holdsGameFiles(resourceFolder)) return {};
    return "glintor: --resources '" + resourceFolder + "' holds none of the game's files";
}
