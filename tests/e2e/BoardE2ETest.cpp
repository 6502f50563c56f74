// The real glintor program playing a Classic board: a game dealt from a fixed seed is
// saved for the program to resume, a scripted finger taps a known group twice, and
// the screenshot and the status saved on leaving show the group gone and its points.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

// Platform
#include "platform/AtomicFile.h"
#include "platform/ImageDecoder.h"
#include "platform/KeyedArchive.h"

// Vexel
#include "engine/runtime/VXFileUtils.h"

// Glintor
#include "game/board/GameStatus.h"
#include "game/board/StarBoard.h"
#include "tests/support/Paths.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

constexpr int kSize = 10;
/// The phone board: 32-point cells from (0, 40), on a 320 × 480 view of scale 1.
constexpr double kCell = 32, kBoardBottom = 40, kViewHeight = 480;

std::string savePath(const std::string& dataDir) { return dataDir + "/SavedGame-0-10-5.plist"; }

/// A star board of the map's colours (stars without sprites).
StarBoard boardOf(const uint8_t* map) {
    StarBoard board(kSize);
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x) {
            Ref<StarBlock> star = StarBlock::starAt({x, y}, nullptr, nullptr);
            star->updateColor(map[y * kSize + x]);
            board.setStar({x, y}, star.get());
        }
    return board;
}

/// The first cell (row by row from the bottom) whose group has two or more stars.
Location firstGroupCell(const StarBoard& board, size_t& groupSize) {
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x) {
            StarBoard scratch = board;
            StarList group;
            scratch.selectGroupFrom(scratch.starAt({x, y}), group);
            for (const Ref<StarBlock>& star : group) star->setIsGrouped(false);
            if (group.size() >= 2) {
                groupSize = group.size();
                return {x, y};
            }
        }
    return {-1, -1};
}

/// The map after the group at cell is removed, the stars fall and the columns close.
std::vector<uint8_t> mapAfterRemoving(const uint8_t* map, Location cell) {
    StarBoard board = boardOf(map);
    StarList group;
    board.selectGroupFrom(board.starAt(cell), group);
    for (const Ref<StarBlock>& star : group) board.removeStar(star->position());
    StarList moving;
    board.parpareDropToEmptySpace(moving);
    board.parpareMoveToLeftEmptySpace(moving);
    std::vector<uint8_t> after(kSize * kSize);
    board.fillMap(after.data());
    return after;
}

Ref<GameStatus> readSave(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto top = platform::KeyedUnarchiver::forReadingWithData(data, path);
    if (!top) return nullptr;
    auto fields = top->decoderForObject("SavedGame", "GameStatus");
    if (!fields) return nullptr;
    return vxNew<GameStatus>([&](GameStatus& s) { return s.initWithCoder(*fields); });
}

/// Runs glintor on the phone with the given data directory and optional script.
int runGlintor(const std::string& dataDir, const std::string& script, const std::string& screenshot) {
    std::string command = std::string("ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen '") + glintorBinary() +
                          "' --headless --device phone --frames 420 --data-dir '" + dataDir + "' --screenshot '" +
                          screenshot + "'";
    if (!script.empty()) command += " --script '" + script + "'";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

/// Writes a resumable Classic game dealt from seed into dataDir.
Ref<GameStatus> saveSeededGame(const std::string& dataDir, unsigned seed) {
    srandom(seed);
    Ref<GameStatus> status = vxNew<GameStatus>();
    status->setBoardSize(kSize);
    status->setNumberOfColor(5);
    status->reset();
    status->generateBoardMapWithRandomColor(true);
    status->setIsResume(true);
    platform::KeyedArchiver archiver;
    archiver.encodeObject(status.get(), "SavedGame");
    const std::vector<uint8_t> data = archiver.encodedData();
    EXPECT_TRUE(platform::writeFileAtomically(savePath(dataDir), data.data(), data.size()));
    return status;
}

/// The screenshot's RGB at a board cell's centre.
std::array<uint8_t, 3> pixelAtCell(const platform::Image& image, Location cell) {
    const size_t x = size_t(kCell * cell.x + kCell / 2);
    const size_t yFromTop = size_t(kViewHeight - (kBoardBottom + kCell * cell.y + kCell / 2));
    const uint8_t* p = &image.pixels[(yFromTop * image.width + x) * 4];
    return {p[0], p[1], p[2]};
}

}  // namespace

TEST(BoardE2ETest, TappingAGroupTwiceRemovesItAndTheSavedStatusHasItsPoints) {
    // Its own directory: checkouts and runs side by side must not share the saves.
    const TemporaryDirectory temporary;
    const std::string& root = temporary.path();
    const std::string played = root + "/played", idle = root + "/idle";
    for (const std::string& dir : {played, idle}) mkdir(dir.c_str(), 0700);

    const Ref<GameStatus> dealt = saveSeededGame(played, 2026);
    saveSeededGame(idle, 2026);
    size_t groupSize = 0;
    const Location cell = firstGroupCell(boardOf(dealt->starList()), groupSize);
    ASSERT_GE(cell.x, 0) << "the seeded deal has a group";
    const std::vector<uint8_t> expected = mapAfterRemoving(dealt->starList(), cell);

    // Touches in view points (origin top left); the game accepts taps 2.0 s after launch.
    const double tapX = kCell * cell.x + kCell / 2;
    const double tapY = kViewHeight - (kBoardBottom + kCell * cell.y + kCell / 2);
    const std::string script = root + "/taps.txt";
    std::ofstream(script) << "150 down " << tapX << " " << tapY << "\n151 up " << tapX << " " << tapY << "\n"
                          << "160 down " << tapX << " " << tapY << "\n161 up " << tapX << " " << tapY << "\n";
    ASSERT_EQ(runGlintor(played, script, root + "/played.png"), 0);
    ASSERT_EQ(runGlintor(idle, "", root + "/idle.png"), 0);

    const Ref<GameStatus> saved = readSave(savePath(played));
    ASSERT_NE(saved, nullptr);
    const int points = 5 * int(groupSize * groupSize);
    EXPECT_EQ(saved->score(), points);
    EXPECT_TRUE(saved->isResume());
    EXPECT_EQ(std::vector<uint8_t>(saved->starList(), saved->starList() + kSize * kSize), expected);
    const Ref<GameStatus> untouched = readSave(savePath(idle));
    ASSERT_NE(untouched, nullptr);
    EXPECT_EQ(untouched->score(), 0);

    // On screen: a cell emptied at the top of the board shows the background where a star was.
    const auto playedImage = platform::decodeImageFile(root + "/played.png", 4096);
    const auto idleImage = platform::decodeImageFile(root + "/idle.png", 4096);
    ASSERT_TRUE(playedImage && idleImage);
    ASSERT_EQ(playedImage->width, 320u);
    int emptied = 0;
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
            if (dealt->starList()[y * kSize + x] != 0 && expected[size_t(y * kSize + x)] == 0) {
                ++emptied;
                EXPECT_NE(pixelAtCell(*playedImage, {x, y}), pixelAtCell(*idleImage, {x, y})) << x << "x" << y;
            }
    EXPECT_EQ(emptied, int(groupSize));
}
