#pragma once
// The layer on which a game is played: the star dictionary and lists, the sprite
// batch of every star, the effect layer above it, the geometry and the game's status.
// It holds the whole family both modes share: touch handling (a standard handler at
// priority 0 once the game starts), flood-fill selection and confirmation, the
// frame-stepped stage machine gameLoop (a star every third frame with sound,
// explosion, flying points and fireworks from the fifth star; hop, drop, column shift),
// the score counter labelUpdate, the deal and the start-up message.
//
// The modes derive from it (NormalBoardLayer for Classic, EndlessBoardLayer for
// Endless) and fill in the virtual hooks below: their labels and start-up message,
// the stages after the column shift (30 and up), what happens as each star goes, the
// check run at the end of a removal and the end of a game. Endless also replaces
// labelUpdate: its bar drains first, and its level is checked after the counter's step.
//
// Timing: gameLoop and labelUpdate are zero-interval scheduler timers (each fires at
// every tick from the second tick after gameStart); the deal, the start, the message
// removal, the highlight hop and the fireworks' bursts are run-loop delayed calls
// (delayedCalls()), which pausing does not stop and cleanup cancels. Main thread only.

// STD
#include <cstdint>
#include <string>
#include <vector>

// Vexel
#include "engine/runtime/VXLayer.h"

// Glintor
#include "game/board/BoardLayerDelegate.h"
#include "game/board/DelayedCalls.h"
#include "game/board/StarBoard.h"

class Firework;
class FlyingScore;
class ParticlePool;
class VXAction;
class GameControl;
class GameStatus;
class SoundEffect;
class StarPosition;
class VXSprite;
class VXLabelBMFont;
class VXLabelTTF;
class VXSpriteBatchNode;

/// Stages of gameLoop.
enum BoardStage : int32_t {
    kStageIdle = 0,           ///< taps are accepted
    kStageRemove = 1,         ///< a star every third frame
    kStageDropPlan = 10,
    kStageHopUp = 11,
    kStageHopDown = 12,
    kStageDrop = 13,          ///< one drop step per frame
    kStageShiftPlan = 20,
    kStageShift = 21,         ///< one shift step per frame
    kStageCheck = 30,         ///< Classic move check; Endless refill
    kStageEndlessCheck = 40,  ///< Endless move check
    kStageUndoRequested = 101,
    kStageUndoRunning = 200,
};

class BoardLayer : public VXLayer {
    VX_CLASS(BoardLayer)

public:
    /// Tag of the start-up message layer.
    static constexpr int64_t kStartupMessageTag = 101;
    /// Points the board's pills and banners keep clear of the screen's edges where their
    /// places would put them against or across one: flush with an edge, art reads as cut.
    /// (The stars' cells span the width edge to edge.)
    static constexpr double kScreenEdgeGap = 4;

    /// centerPoint, the sound singleton, the star batch ("star-10-0.png"'s texture) and the effect layer.
    bool init() override;

    /// Base part: settings, board size, a fresh dictionary and lists, the geometry and the
    /// level target. The full createGame then makes the labels (createLabel) and deals the
    /// stars 1.0 s later (createGameBoard), which starts the game 1.0 s after that.
    virtual void createGame();
    /// Writes every star's colour into the status's map.
    void saveGame();
    /// Stops touch handling, gameLoop's work and labelUpdate.
    virtual void pause(bool pause);
    bool isPause() const { return _isPause; }

    GameStatus* status() const { return _status.get(); }
    void setStatus(GameStatus* status) { _status = status; }
    BoardLayerDelegate* delegate() const { return _delegate; }
    void setDelegate(BoardLayerDelegate* delegate) { _delegate = delegate; }
    /// Takes the particle systems of the board this one replaces (the next level), so its
    /// explosions and fireworks reuse them instead of making new ones from the files.
    void shareEffectsOf(const BoardLayer& previous);

    // The shared family.
    static std::string getKey(Location cell) { return StarBoard::getKey(cell); }
    static std::string stringOf(int64_t value) { return std::to_string(value); }
    /// Taps: only while idle and not paused; the first touch's cell is selected.
    void vxTouchesBegan(const platform::TouchSet& touches, const platform::TouchEvent* event) override;
    /// Confirms a tap on the selected group, else selects the group at cell (sound 101, label).
    void selectGroupAt(Location cell);
    /// Removes the next star of the selection (the first at confirmation, then from stage 1).
    void destoryStar();
    void starExplosionAt(Location cell);
    /// A firework rising from point: one that has burst launched again, else a new one.
    void launchFirework(CGPoint from);
    /// Flying points from cell to the score label (score:FlyFrom:).
    void score(int points, Location cell);
    void parpareDropToEmptySpace();
    void starMoveUpEffect();
    void starMoveDownEffect();
    void starsDropDown();
    void parpareMoveToLeftEmptySpace();
    void starsMoveLeft();
    bool checkGameComplete() const { return _starBoard.checkGameComplete(); }
    /// The new-record banner check (once per board); modes add theirs.
    virtual void updateLowerLabel();
    /// The stage machine, every frame while the game runs.
    void gameLoop(double dt);
    /// The score counter, every frame.
    virtual void labelUpdate(double dt);
    /// Schedules gameLoop and labelUpdate and turns touch handling on.
    virtual void gameStart();
    virtual void createLabel() = 0;
    virtual void drawStartupMessage() = 0;
    void removeStartupMessage();
    /// Deals the status's map, then gameStart 1.0 s later.
    void createGameBoard();
    /// The end callback to the delegate, 1.5 s after the board was cleared.
    virtual void gameEnd() = 0;

    // Read by the owner and the tests.
    int32_t gameStage() const { return _gameStage; }
    int32_t currentScore() const { return _currentScore; }
    int32_t addedScore() const { return _addedScore; }
    const StarBoard& starBoard() const { return _starBoard; }
    const StarList& selectedGroup() const { return _selectedGroup; }
    const StarList& undoGroup() const { return _undoGroup; }
    StarPosition* geometry() const { return _board.get(); }
    CGPoint centerPoint() const { return _centerPoint; }
    VXSpriteBatchNode* displayLayer() const { return _displayLayer.get(); }
    VXLayer* effectLayer() const { return _effectLayer.get(); }
    VXLabelBMFont* scoreLabel() const { return _scoreLabel.get(); }
    VXLabelBMFont* selectedScoreLabel() const { return _selectedScoreLabel.get(); }
    VXLabelTTF* highestScoreLabel() const { return _highestScoreLabel.get(); }
    DelayedCalls* delayedCalls() const { return _delayedCalls.get(); }

    /// Cancels the pending delayed calls (deal, start, message, hops, bursts, end) first.
    void cleanup() override;

protected:
    // Out of line: the owned fields' classes are only forward-declared here.
    BoardLayer();
    ~BoardLayer() override;

    // Hooks for the modes.
    /// Stages the base does not run: 30 and up.
    virtual void runModeStage(int32_t stage) = 0;
    /// Star i (from 1) of the removal is going, before its flying points start (Endless adds time).
    virtual void willScoreStar(int32_t i) {}

    // Helpers for the modes.
    /// Back to idle after a move or an undo; the delegate hears that the board settled.
    void settle();
    /// scoreLabel, selectedScoreLabel, the "score.png" image and earnedScore, placed (not added).
    void createCommonLabels();
    /// Adds the tag-101 message layer holding children, fades each over fadeSeconds, removes it after 4.0 s.
    void showStartupMessage(const std::vector<VXNode*>& children, double fadeSeconds);
    /// One frame of the counter: count-down after an undo, else the climb; the best score follows.
    void stepScoreCounter();
    /// Removes one remaining star at the end of a game (undo records, explosion, key).
    void blowAwayStar(StarBlock* star);
    /// Sound n through the sound singleton.
    void playSound(int n);
    bool isTablet() const;
    /// The board's image of the frame name from the sprite-frame cache, or null.
    static VXSprite* frameSprite(const char* frameName);

    Ref<GameStatus> _status;
    BoardLayerDelegate* _delegate = nullptr;  // not owned
    StarBoard _starBoard;
    StarList _selectedGroup;
    StarList _undoGroup;
    StarList _movingGroup;
    // Flying points and fireworks are reused: the points of a removal's i-th star go on
    // the i-th label again (the same text, so nothing is drawn again), and a firework
    // launches again once it has burst.
    std::vector<Ref<FlyingScore>> _scoreGroup;
    size_t _scoresShown = 0;  // the first labels of _scoreGroup, on the board
    std::vector<Ref<Firework>> _fireworkGroup;
    Ref<ParticlePool> _explosions;
    Ref<ParticlePool> _fireworkHeads;
    Ref<ParticlePool> _fireworkBursts;
    Ref<VXSpriteBatchNode> _displayLayer;
    Ref<VXLayer> _effectLayer;
    GameControl* _control = nullptr;  // the singleton
    int32_t _boardSize = 0;
    Ref<StarPosition> _board;
    CGPoint _centerPoint;
    bool _isPause = false;
    SoundEffect* _sound = nullptr;  // the singleton
    Ref<DelayedCalls> _delayedCalls;

    // The shared family's fields.
    int32_t _timer = 0;
    int32_t _gameStage = kStageIdle;
    int32_t _destoryCount = 0;
    int32_t _gameoverDelay = 0;
    Ref<VXLabelTTF> _earnedScore;
    // Run again at each selection and removal (the labels' actions are stopped first).
    Ref<VXAction> _selectedFade;
    Ref<VXAction> _earnedFade;
    Ref<VXAction> _earnedRise;
    std::string _selectedText;  // its storage serves every selection's text
    Ref<VXLabelBMFont> _selectedScoreLabel;
    Ref<VXLabelBMFont> _scoreLabel;
    Ref<VXSprite> _scoreImage;
    int32_t _addedScore = 0;
    int32_t _currentScore = 0;
    int32_t _scoreLabelTimer = 0;
    Ref<VXLabelTTF> _highestScoreLabel;
    bool _isShowHighestScore = false;
};
