#pragma once
// A plain scene that holds, over the game's background, the board of the settings' mode
// (Classic, or Endless when GameControl's mode is 1) and stands in for the game scene as its delegate until the
// title and game scenes exist: it resumes the mode's saved game when there is one, else
// deals a new game; nextLevel deals the next level and gameOver starts a new game. The
// status is saved through GameSaveFile at each new game and level, at game over, and
// when the scene is left, which stands in for leaving through "Main Menu". Main thread only.

// STD
#include <string>

// Vexel
#include "engine/runtime/VXScene.h"

// Glintor
#include "game/board/BoardLayerDelegate.h"

class GameStatus;
class BoardLayer;

class StandInGameScene : public VXScene, public BoardLayerDelegate {
    VX_CLASS(StandInGameScene)

public:
    static StandInGameScene* scene() { return vxCreate<StandInGameScene>(); }
    /// Resumes or deals, then starts the board and the mode's song (1 Classic, 2 Endless).
    bool init() override;

    /// Where the game of the current mode, board size and colour count is saved.
    static std::string saveFilePath();

    BoardLayer* board() const { return _board.get(); }
    GameStatus* status() const { return _status.get(); }

    // Implements BoardLayerDelegate.
    /// The game is ending: saved at once with the resume flag cleared, so leaving while the
    /// board clears never resumes a finished game.
    void beginGameOver() override;
    void gameCompleted() override {}
    /// The game is lost: saved with the resume flag cleared, then a new game.
    void gameOver() override;
    /// The next level: level + 1, a new deal, saved.
    void nextLevel() override;

    /// Saves the game in progress (a game that is ending keeps its cleared resume flag).
    void onExit() override;

protected:
    // Out of line: the owned fields' classes are only forward-declared here.
    StandInGameScene();
    ~StandInGameScene() override;

private:
    /// The saved status when it holds a game to resume, else null.
    static Ref<GameStatus> loadSavedGame();
    /// Reset, a new deal, the resume flag set, saved.
    void dealNewGame();
    /// A new map for the status's level.
    void dealLevel();
    /// The screen's background image and its drifting particles, under the board.
    void addBackground();
    /// Replaces the board with a new one on the status and starts it.
    void startBoard();
    void saveGame();

    Ref<GameStatus> _status;
    Ref<BoardLayer> _board;
};
