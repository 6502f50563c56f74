/*
 * Builds a scene that resumes or deals a game, puts the background under the board, and keeps the
 * save file in step with play. init loads a resumable save or makes a fresh status, copies the
 * mode, board size and colour count from GameControl, and deals only when nothing was resumed. The
 * board reports back through the delegate methods, and each one saves before a fresh board is
 * started on the same status.
 */
#include "game/app/StandInGameScene.h"

// Vexel
#include "engine/graphics/VXParticleSystemQuad.h"
#include "engine/graphics/VXSprite.h"
#include "engine/runtime/ScreenInfo.h"
#include "engine/runtime/VXDirector.h"

// Glintor
#include "game/board/EndlessBoardLayer.h"
#include "game/board/GameControl.h"
#include "game/board/GameStatus.h"
#include "game/board/NormalBoardLayer.h"
#include "game/board/SoundEffect.h"
#include "game/services/GameSaveFile.h"

namespace {
constexpr int32_t kEndless = 1;
/// The background and its drifting particles sit under the board.
constexpr int64_t kBackgroundZ = 0;
constexpr int64_t kBoardZ = 10;
}  // namespace

StandInGameScene::StandInGameScene() = default;
StandInGameScene::~StandInGameScene() = default;

std::string StandInGameScene::saveFilePath() {
    return GameSaveFile::dataFilePath(GameSaveFile::kBaseName) + ".plist";
}

bool StandInGameScene::init() {
    if (!VXScene::init()) return false;
    const GameControl* control = GameControl::sharedGameControl();
    // loadSavedGame answers null for a save whose resume flag is off, so a finished game is
    // replaced by a fresh status.
    _status = loadSavedGame();
    if (!_status) _status = vxNew<GameStatus>();
    // These are set even on a resumed status, so the current settings and not the save decide the
    // mode, size and colours.
    _status->setMode(control->mode());
    _status->setBoardSize(control->boardSize());
    _status->setNumberOfColor(control->numberOfColor());
    if (!_status->isResume()) dealNewGame();
    addBackground();
    startBoard();
    SoundEffect::sharedSoundEffect()->playMusic(control->mode() == kEndless ? 2 : 1);
    return true;
}

Ref<GameStatus> StandInGameScene::loadSavedGame() {
    Ref<GameStatus> status = GameSaveFile::loadFile(GameSaveFile::kBaseName);
    return status && status->isResume() ? status : nullptr;
}

void StandInGameScene::dealNewGame() {
    _status->reset();
    dealLevel();
    // The flag is set after dealing, so the save that follows marks the new game as resumable.
    _status->setIsResume(true);
    saveGame();
}

void StandInGameScene::dealLevel() {
    // The argument is inverted: a fixed-colour setting passes false.
    _status->generateBoardMapWithRandomColor(!GameControl::sharedGameControl()->isFixedColor());
}

void StandInGameScene::addBackground() {
    const CGSize size = VXDirector::sharedDirector()->winSize();
    const CGPoint centre = CGPointMake(size.width * 0.5, size.height * 0.5);
    // If the image or the particle file fails to load, the scene goes on without it.
    if (VXSprite* background = VXSprite::spriteWithFile(ScreenInfo::isPhoneX() ? "backgroundA.jpg" : "background.jpg")) {
        background->setPosition(centre);
        addChild(background, kBackgroundZ);
    }
    if (VXParticleSystemQuad* drift = VXParticleSystemQuad::particleWithFile("backgroundEffect.plist")) {
        drift->setPosition(centre);
        addChild(drift, kBackgroundZ);
    }
}

void StandInGameScene::startBoard() {
    // The old board may be the caller (its end callback): keep it alive until this returns.
    Ref<BoardLayer> old = _board;
    if (old) old->removeFromParentAndCleanup(true);
    if (_status->mode() == kEndless)
        _board = EndlessBoardLayer::node();
    else
        _board = NormalBoardLayer::node();
    _board->setStatus(_status.get());
    _board->setDelegate(this);
    addChild(_board.get(), kBoardZ);
    _board->createGame();
}

void StandInGameScene::beginGameOver() {
    _status->setIsResume(false);
    saveGame();
}

void StandInGameScene::gameOver() {
    _status->setIsResume(false);
    saveGame();
    // The save above writes the lost game with its flag cleared; dealNewGame then resets, deals,
    // sets the flag and saves again, so the file ends up holding the new game.
    dealNewGame();
    startBoard();
}

void StandInGameScene::nextLevel() {
    // For example, level 3 becomes 4, a map is dealt for level 4, and it is saved before the new
    // board starts.
    _status->setLevel(_status->level() + 1);
    dealLevel();
    saveGame();
    startBoard();
}

void StandInGameScene::onExit() {
    // Before the game starts the board holds no stars yet: the dealt map stands.
    if (_status->isResume() && _board && _board->isTouchEnabled()) _board->saveGame();
    saveGame();
    VXScene::onExit();
}

void StandInGameScene::saveGame() { GameSaveFile::saveFile(*_status, GameSaveFile::kBaseName); }
