#pragma once
// The in-game scene layer: the background and its drifting particles, the board of the
// chosen mode (Classic or Endless) as whose delegate it acts, the mode's music, the option
// button and the panels over the board (option panel, new-game confirmation, game over,
// next level). It owns the game's status and its save file (GameSaveFile), one per mode,
// board size and colour count.
// Main thread only.
//
// Saving is consistent at any moment. A removal adds its points when it starts while the
// board's stars go one by one, so the board and the score agree only while the board is
// settled (started, idle, not ending). The scene keeps a copy of the status taken each
// time the board tells it has settled, and a save while it is not settled (the window closed during a
// removal, an undo, a drop or the level-end count) writes that copy: the game as before
// the move. When no move is left the finished board is written and becomes that copy
// before the level end adds its bonus: a resumed board with no move left runs its level
// end at once, so whenever the game is left during the level end, the next launch plays
// that level end again from its start (the last move kept, the bonus counted once). A game
// found lost is saved as no game to resume. The option button is ignored while the board
// is not settled, so "Main Menu" always saves a settled board.
//
// Besides our save points (deal, next level, game over, "Main Menu", "YES") the
// game is written each time the board settles after a move, atomically and in the same
// format, so a killed process loses at most the move in flight.
//
// While ads are on the scene shows the banner, arms a full-screen ad for the title scene
// whenever the option panel opens or the game is about to end, and takes the banner away
// when it leaves.
//
// The 0.5 s start is a run-loop delayed call (pausing does not delay it) that the scene's
// clean-up cancels, so it never runs for a scene that was replaced.

// STD
#include <cstdint>
#include <memory>
#include <string>

// Platform
#include "platform/CGGeometry.h"

// Vexel
#include "engine/runtime/VXLayer.h"

// Glintor
#include "game/board/BoardLayerDelegate.h"
#include "game/services/AdManager.h"
#include "game/ui/OptionButton.h"

class BoardLayer;
class DelayedCalls;
class GameControl;
class GameSaveFile;
class GameStatus;
class SoundEffect;
class VXScene;

class GameScene : public VXLayer, public BoardLayerDelegate, public OptionButtonDelegate, public AdManagerDelegate {
    VX_CLASS(GameScene)

public:
    /// z-orders: the background, its particles and the option button at 0.
    static constexpr int64_t kBoardZ = 10;
    static constexpr int64_t kPanelZ = 100;

    /// A new scene holding one new game scene layer of the settings' mode.
    static VXScene* scene();
    static GameScene* node() { return vxCreate<GameScene>(); }
    bool init() override;

    /// The game scene on stage (between onEnter and onExit), or null: termination saves it.
    static GameScene* sceneOnStage();

    /// 0.5 s after construction: deals a new game unless one is resumed, then starts the board.
    void startGame();
    void createOptionMenu();
    void createNewGameMenu();

    /// Writes the game: the board's stars when it is settled, else the last settled copy.
    void saveGame();
    /// Writes the status as it is, without asking the board.
    void saveInitGame();
    /// Replaces the status by the saved game of the settings' slot; false when there is none.
    bool loadFile(const std::string& baseName);
    /// Writes the status under baseName (GameSaveFile: atomically, a failure logged).
    void saveFile(const std::string& baseName);

    // Implements OptionButtonDelegate.
    /// Opens the option panel, pausing the board; ignored while the board is not settled.
    void onClickOptionButton() override;

    // Implements BoardLayerDelegate.
    void beginGameOver() override;
    /// Classic: writes the finished board, resumable, before its level end.
    void gameCompleted() override;
    void gameOver() override;
    void nextLevel() override;
    /// Takes the settled copy, and writes the game after a move or an undo.
    void boardDidSettle() override;

    // Implements AdManagerDelegate: the board waits under a full-screen ad.
    void AdBannerWillPresentFullScreen() override;
    void AdBannerDidDismissFullScreen() override;

    void onEnter() override;
    void onExit() override;
    /// Cancels the pending start.
    void cleanup() override;

    BoardLayer* currentGame() const { return currentGame_.get(); }
    GameStatus* status() const { return status_.get(); }
    OptionButton* optionButton() const { return optionButton_; }
    /// The panel on show (the newest), or null.
    VXLayer* panel() const;
    /// Started, idle and not ending: its stars and the score agree.
    bool isBoardSettled() const;
    /// The board has told that no move is left: its level end or game over runs.
    bool isLevelEnding() const { return levelEnding_; }

protected:
    // Out of line: the owned fields' classes are only forward-declared here.
    GameScene();
    ~GameScene() override;

private:
    /// The board of the status's mode (none for an unknown mode).
    static BoardLayer* boardOfMode(int32_t mode);
    /// Drops the old board (its delegate cleared) and adds a new one of the mode on the status.
    void replaceBoard();
    /// A new map (random unless fixed colours), written, then the board deals it.
    void dealNewBoard();
    /// A panel layer at z 100 holding image at position with the given opacity.
    VXLayer* addPanel(const char* image, CGPoint position, uint8_t opacity);
    /// Stops the music and cross-fades to the title scene.
    void leaveToTitle();

    SoundEffect* sound = nullptr;    // the singleton
    GameControl* control = nullptr;  // the singleton
    Ref<BoardLayer> currentGame_;
    CGPoint centerPoint;
    Ref<GameStatus> status_;
    /// The save file of the slot this scene loaded from, kept so a save allocates nothing.
    std::unique_ptr<GameSaveFile> savedGame_;
    OptionButton* optionButton_ = nullptr;  // a child
    Ref<DelayedCalls> delayedCalls_;
    /// The status as the board last settled, valid once the current board has settled.
    Ref<GameStatus> settled_;
    bool hasSettled_ = false;
    /// The board told that the game is lost: a save then offers no game to resume.
    bool gameLost_ = false;
    /// The board told that no move is left: its level end or game over runs.
    bool levelEnding_ = false;
    /// The ad facade while ads are on, else null.
    Ref<AdManager> adManager_;
};
