#pragma once
// A scripted session of the real glintor program on one device profile: taps given at
// presented-frame counts in points of the screen's design size (origin bottom left, as the game places
// its buttons), a data directory of its own, a screenshot of the last frame and the
// saved games it leaves. Frames are 1/60 s at most, so a tap planned at a frame count
// never comes before the delays it waits for. The player starts signed in to the
// leaderboards: the sign-in screen of a signed-out launch swallows every tap. For the same
// reason the player has answered the tracking prompt and has just seen a full-screen ad.

// STD
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Platform
#include "platform/AtomicFile.h"
#include "platform/DeviceProfile.h"
#include "platform/ImageDecoder.h"
#include "platform/KeyedArchive.h"

// Glintor
#include "game/board/GameStatus.h"
#include "game/scenes/MainScene.h"
#include "tests/support/AdPromptsAnswered.h"
#include "tests/support/Paths.h"
#include "tests/support/SignedInPlayer.h"

/// Left of their labels, the wide buttons ("button1.png") are this blue and the small ones
/// ("button2.png") this violet.
inline constexpr std::array<int, 3> kWideButton = {57, 44, 156}, kSmallButton = {118, 44, 152};

inline bool isButton(const std::array<int, 3>& rgb, const std::array<int, 3>& colour = kWideButton) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(rgb[i] - colour[i]) > 20) return false;
    return true;
}

class GlintorSession {
public:
    GlintorSession(std::string dataDir, const char* device = "phone")
        : dataDir_(std::move(dataDir)), profile_(*platform::DeviceProfile::named(device)) {
        signInPlayer(dataDir_);
    }

    /// Forgets the sign-in: the next launch shows the sign-in screen.
    void signOut() const {
        std::error_code ignored;
        std::filesystem::remove(dataDir_ + "/" + platform::LeaderboardService::kFileName, ignored);
    }

    /// The director's design size: 320 points wide on phones, 768 on tablets, the screen's aspect.
    CGSize design() const {
        const double width = isTablet() ? 768 : 320;
        return {width, profile_.points.height * width / profile_.points.width};
    }
    CGPoint center() const { return {design().width / 2, design().height / 2}; }
    bool isTablet() const { return profile_.idiom == platform::DeviceIdiom::Tablet; }
    /// The step between the rows of the title menus (60 points on a phone, scaled on a tablet).
    double menuRowGap() const { return MainScene::menuSize(isTablet()).rowGap; }
    /// From a title menu button's centre to a point of it left of any label: a label keeps a
    /// twentieth of the button's width (180 points on a phone, scaled with the rows) clear at either end.
    double menuButtonLeftOfLabel() const { return -0.465 * 180 * menuRowGap() / 60; }

    /// A finger down at frame and up the next frame, at a design point.
    void tap(uint64_t frame, CGPoint at) {
        const double k = viewPerDesign(), x = at.x * k, y = (design().height - at.y) * k;
        script_ << frame << " down " << x << " " << y << "\n" << frame + 1 << " up " << x << " " << y << "\n";
    }

    /// Runs to frames and answers the exit status; the screenshot is then at screenshot().
    int run(uint64_t frames) { return runOn(dataDir_, frames); }

    /// Runs to frames on dataFolder, another session's, as a second copy of the game launched
    /// there; the script, standard error and screenshot stay in this session's folder.
    int runOn(const std::string& dataFolder, uint64_t frames) {
        const int raw = std::system(command(frames, dataFolder).c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    /// Starts the program for frames without waiting; answers its process id (-1: not started).
    pid_t start(uint64_t frames) {
        const std::string line = command(frames, dataDir_);
        const pid_t pid = fork();
        if (pid == 0) {
            execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        return pid;
    }

    std::string screenshot() const { return dataDir_ + "/screen.png"; }
    std::string savePath(int mode) const { return dataDir_ + "/SavedGame-" + std::to_string(mode) + "-10-5.plist"; }

    /// The screenshot's RGB at a design point (the drawable may have fewer pixels than the screen).
    std::array<int, 3> pixelAt(const platform::Image& image, CGPoint at) const {
        const double k = image.width / design().width;
        const size_t x = size_t(at.x * k), y = size_t((design().height - at.y) * k);
        const uint8_t* p = &image.pixels[(std::min<size_t>(y, image.height - 1) * image.width + std::min<size_t>(x, image.width - 1)) * 4];
        return {p[0], p[1], p[2]};
    }

    /// The saved game of mode, or null.
    Ref<GameStatus> readSave(int mode) const {
        std::ifstream file(savePath(mode), std::ios::binary);
        const std::vector<uint8_t> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        auto top = platform::KeyedUnarchiver::forReadingWithData(data, savePath(mode));
        if (!top) return nullptr;
        auto fields = top->decoderForObject("SavedGame", "GameStatus");
        if (!fields) return nullptr;
        return vxNew<GameStatus>([&](GameStatus& s) { return s.initWithCoder(*fields); });
    }

    /// Writes a game of mode to resume; map (row by row from the bottom) replaces the deal when
    /// given, and edit changes the status before it is written.
    Ref<GameStatus> saveGame(int mode, unsigned seed, const std::vector<uint8_t>& map = {},
                             const std::function<void(GameStatus&)>& edit = {}) const {
        srandom(seed);
        Ref<GameStatus> status = vxNew<GameStatus>();
        status->setBoardSize(10);
        status->setNumberOfColor(5);
        status->reset();
        status->generateBoardMapWithRandomColor(true);
        if (!map.empty()) status->updataMap(map.data());
        status->setIsResume(true);
        if (edit) edit(*status);
        platform::KeyedArchiver archiver;
        archiver.encodeObject(status.get(), "SavedGame");
        const std::vector<uint8_t> data = archiver.encodedData();
        platform::writeFileAtomically(savePath(mode), data.data(), data.size());
        return status;
    }

private:
    /// The shell line of a run on dataFolder to frames with the taps so far (then forgotten);
    /// the shell execs the program, so its process is the program's.
    std::string command(uint64_t frames, const std::string& dataFolder) {
        answerAdPrompts(dataDir_);
        const std::string scriptPath = dataDir_ + "/script.txt";
        std::ofstream(scriptPath) << script_.str();
        script_.str("");
        // The leak checker's list of suppressions is no line of the program's.
        return std::string("ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen LSAN_OPTIONS=\"$LSAN_OPTIONS:print_suppressions=0\" exec '") +
               glintorBinary() +
               "' --headless --device " + std::string(profile_.name) + " --frames " + std::to_string(frames) +
               " --data-dir '" + dataFolder + "' --screenshot '" + screenshot() + "' --script '" + scriptPath + "' 2>'" +
               dataDir_ + "/stderr.txt'";
    }

    double viewPerDesign() const { return profile_.points.width / design().width; }

    std::string dataDir_;
    platform::DeviceProfile profile_;
    std::ostringstream script_;
};

inline std::optional<platform::Image> screenOf(const GlintorSession& session) {
    return platform::decodeImageFile(session.screenshot(), 4096);
}
