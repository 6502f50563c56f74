#include "game/app/CommandLine.h"

// STD
#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace {

/// The options that take no value, and the field each sets.
struct Flag {
    std::string_view name;
    bool CommandLine::*field;
};
constexpr Flag kFlags[] = {
    {"--help", &CommandLine::help},
    {"--headless", &CommandLine::headless},
    {"--stats", &CommandLine::stats},
    {"--log-scenes", &CommandLine::logScenes},
    {"--fixed-step", &CommandLine::fixedStep},
};

}  // namespace

const char* CommandLine::usage() {
    return "usage: glintor [--help] [--device phone|phone-retina|tall-phone|long-phone|tablet|tablet-retina] [--headless] "
           "[--stats] [--log-scenes] [--fixed-step] [--frames N] [--screenshot PATH] [--script FILE] [--resources DIR] [--data-dir DIR]";
}

std::optional<CommandLine> CommandLine::parse(std::span<const char* const> arguments, std::string& error) {
    CommandLine result;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view option = arguments[i];
        if (const auto flag = std::ranges::find(kFlags, option, &Flag::name); flag != std::end(kFlags)) {
            result.*(flag->field) = true;
            continue;
        }
        const bool takesValue = option == "--device" || option == "--frames" || option == "--screenshot" ||
                                option == "--script" || option == "--resources" || option == "--data-dir";
        if (!takesValue) {
            error = "glintor: unknown option '" + std::string(option) + "'";
            return std::nullopt;
        }
        if (i + 1 >= arguments.size() || arguments[i + 1][0] == '\0') {
            error = "glintor: option " + std::string(option) + " needs a value";
            return std::nullopt;
        }
        const std::string_view value = arguments[++i];
        if (option == "--device") {
            const auto device = platform::DeviceProfile::named(value);
            if (!device) {
                error = "glintor: unknown device '" + std::string(value) + "'";
                return std::nullopt;
            }
            result.device = *device;
        } else if (option == "--frames") {
            uint64_t frames = 0;
            const auto [end, status] = std::from_chars(value.data(), value.data() + value.size(), frames);
            if (status != std::errc() || end != value.data() + value.size() || frames == 0) {
                error = "glintor: --frames needs a positive whole number, not '" + std::string(value) + "'";
                return std::nullopt;
            }
            result.frames = frames;
        } else if (option == "--screenshot") {
            result.screenshotPath = value;
        } else if (option == "--script") {
            result.scriptPath = value;
        } else if (option == "--resources") {
            result.resourceDir = value;
        } else {
            result.dataDir = value;
        }
    }
    if (result.fixedStep && !result.headless) {
        error = "glintor: --fixed-step needs --headless";
        return std::nullopt;
    }
    return result;
}


namespace {

/// Files every launch loads; a folder holding none of them is not the game's resources.
constexpr const char* kGameFiles[] = {"element.plist", "element.png", "labelFont.fnt", "scoreFont.fnt", "services.plist"};

}  // namespace

std::string CommandLine::checkFiles(const std::string& resourceFolder) const {
    namespace fs = std::filesystem;
    std::error_code ignored;
    if (!scriptPath.empty()) {
        // A directory opens as a stream on Linux, so the kind is checked before the read.
        if (!fs::is_regular_file(scriptPath, ignored) || !std::ifstream(scriptPath))
            return "glintor: cannot read script '" + scriptPath + "'";
    }
    for (const char* name : kGameFiles)
        if (fs::is_regular_file(fs::path(resourceFolder) / name, ignored)) return {};
    return "glintor: --resources '" + resourceFolder + "' holds none of the game's files";
}
