#pragma once
// The Endless board: the shared board without targets or undo. After every removal the
// empty cells refill from the top, so the board stays full; the time bar drains every
// frame by 1 + 0.1·level units and each removed star adds its flying points to it; the
// level rises as the score counter climbs past 1000·(level + 1); the game ends when the
// time runs out or no move is left, and then the remaining stars are blown away one per
// frame before the delegate hears gameOver.
//
// Timing: besides the shared gameLoop and labelUpdate, alert runs every 1.0 s and, from
// game over, gameOverLoop every frame (it ignores the pause flag, as labelUpdate keeps
// draining). Main thread only.

// STD
#include <cstdint>

// Glintor
#include "game/board/BoardLayer.h"

class ProcessBar;

class EndlessBoardLayer : public BoardLayer {
    VX_CLASS(EndlessBoardLayer)

public:
    /// Tag of the game-over text ("Time up" or "No More Move").
    static constexpr int64_t kGameOverLabelTag = 10100;

    static EndlessBoardLayer* node() { return vxCreate<EndlessBoardLayer>(); }

    /// Score, selection, best-score and level labels, the time bar at the status's time,
    /// then the start-up message.
    void createLabel() override;
    /// "gameStart.png" at the centre, fading out over 4.0 s.
    void drawStartupMessage() override;
    /// The shared start, and alert every 1.0 s.
    void gameStart() override;
    /// Every frame unless paused: drain the bar into the status's time (game over at 0),
    /// then the counter's climb, raising the level while it climbs.
    void labelUpdate(double dt) override;
    /// Always gameOver to the delegate.
    void gameEnd() override;

    /// Stage 30: fills the empty cells from the top, each star falling in.
    void addMoreStar();
    /// Every 1.0 s unless paused: the bar flashes when time is short.
    void alert(double dt);
    /// Starts the end of the game once: delegate calls, the stage machine and the alert
    /// stop where they are, touches are refused, and gameOverLoop runs.
    void gameover();
    /// Every frame after game over: the text, then one star blown away per frame, then
    /// gameEnd 1.5 s after the board is empty.
    void gameOverLoop(double dt);

    bool isGameOver() const { return _isGameOver; }
    ProcessBar* bar() const { return _bar.get(); }
    VXLabelTTF* levelLabel() const { return _levelLabel.get(); }
    int32_t gameoverDelay() const { return _gameoverDelay; }

protected:
    // Out of line: the owned fields' classes are only forward-declared here.
    EndlessBoardLayer();
    ~EndlessBoardLayer() override;

    /// Stage 30 refills, stage 40 checks for a move.
    void runModeStage(int32_t stage) override;
    /// Each removed star tops the bar up by its points.
    void willScoreStar(int32_t i) override;

private:
    bool _isGameOver = false;
    Ref<VXLabelTTF> _levelLabel;
    Ref<ProcessBar> _bar;
};
