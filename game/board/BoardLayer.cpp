/*
 * Holds the gameplay that both modes share: the star board, taps, removal, falling and column
 * shifts, and the score counter. init builds the star batch and the effect layer. createGame
 * resets the lists and geometry, then chains delayed calls: the deal, then gameStart. A tap
 * selects a flood-fill group, and a second tap on it confirms the removal. From then on gameLoop
 * walks _gameStage through remove, drop plan, hop, drop, shift plan and shift, and hands stage 30
 * and above to runModeStage. labelUpdate moves the shown counter toward the status score.
 * setStatus must come before createGame, which reads _status at once.
 */
#include "game/board/BoardLayer.h"

// STD
#include <array>
#include <cstdio>
#include <algorithm>
#include <cstdlib>

// Platform
#include "platform/MainScreen.h"

// Vexel
#include "engine/actions/VXFadeOut.h"
#include "engine/actions/VXMoveBy.h"
#include "engine/graphics/VXLabelBMFont.h"
#include "engine/graphics/VXLabelTTF.h"
#include "engine/graphics/VXParticleSystemQuad.h"
#include "engine/graphics/VXSprite.h"
#include "engine/graphics/VXSpriteBatchNode.h"
#include "engine/graphics/VXTextureAtlas.h"
#include "engine/graphics/VXSpriteFrame.h"
#include "engine/graphics/VXSpriteFrameCache.h"
#include "engine/runtime/VXDirector.h"

// Glintor
#include "game/board/Firework.h"
#include "game/board/FlyingScore.h"
#include "game/board/GameControl.h"
#include "game/board/GameStatus.h"
#include "game/board/ParticlePool.h"
#include "game/board/SoundEffect.h"
#include "game/board/StarPosition.h"

namespace {
/// random() / 2³¹ in single precision: [0, 1).
float unitRandom() { return float(random()) / 2147483648.0f; }

/// Seconds between the deal and the start, and between createGame and the deal.
constexpr double kDealDelay = 1.0;
/// The start-up message layer goes after this many seconds.
constexpr double kStartupMessageSeconds = 4.0;
/// Removal: a star whenever the frame counter stood above this (every third frame).
constexpr int32_t kRemovalFrameGap = 1;
/// The counter waits until its frame count stood above this before climbing.
constexpr int32_t kCounterWaitFrames = 29;
/// The explosions' z on the effect layer, below the fireworks (Firework::kHeadZ, kBurstZ).
constexpr int64_t kExplosionZ = 1;
}  // namespace

BoardLayer::BoardLayer() = default;

BoardLayer::~BoardLayer() {
    // init may fail before the group exists. Pending calls capture this, so they must not outlive
    // the layer.
    if (_delayedCalls) _delayedCalls->cancelAll();
}

bool BoardLayer::init() {
    if (!VXLayer::init()) return false;
    const CGSize design = VXDirector::sharedDirector()->winSize();
    _centerPoint = {design.width / 2, design.height / 2};
    _sound = SoundEffect::sharedSoundEffect();
    _delayedCalls = DelayedCalls::group();
    // The batch draws every star with this frame's texture, so star frames must come from the same
    // texture.
    VXSpriteFrame* starFrame = VXSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("star-10-0.png");
    if (starFrame) _displayLayer = VXSpriteBatchNode::batchNodeWithTexture(starFrame->texture());
    if (_displayLayer) addChild(_displayLayer.get());
    _effectLayer = VXLayer::node();
    addChild(_effectLayer.get());
    _explosions = ParticlePool::poolWithFile("destoryEffect.plist", kExplosionZ);
    _fireworkHeads = Firework::headPool();
    _fireworkBursts = Firework::burstPool();
    return true;
}

// Replaces the pools that init made, so call it after init and before any explosion or firework.
void BoardLayer::shareEffectsOf(const BoardLayer& previous) {
    _explosions = previous._explosions;
    _fireworkHeads = previous._fireworkHeads;
    _fireworkBursts = previous._fireworkBursts;
}

void BoardLayer::cleanup() {
    // Cancelled before the base cleanup so that no deal, start or burst runs on a layer that has
    // left the scene.
    _delayedCalls->cancelAll();
    VXLayer::cleanup();
}

bool BoardLayer::isTablet() const { return platform::MainScreen::idiom() != platform::DeviceIdiom::Phone; }

VXSprite* BoardLayer::frameSprite(const char* frameName) { return VXSprite::spriteWithSpriteFrameName(frameName); }

void BoardLayer::playSound(int n) { _sound->playSound(n); }

void BoardLayer::createGame() {
    _control = GameControl::sharedGameControl();
    _boardSize = _status->boardSize();
    _starBoard = StarBoard(_boardSize);
    _selectedGroup.clear();
    _undoGroup.clear();
    _movingGroup.clear();
    _scoreGroup.clear();
    _scoresShown = 0;
    _fireworkGroup.clear();
    // A removal touches at most every cell once: no list grows during play.
    const size_t cells = size_t(_boardSize) * size_t(_boardSize);
    for (StarList* list : {&_selectedGroup, &_undoGroup, &_movingGroup}) list->reserve(cells);
    _scoreGroup.reserve(cells);
    _fireworkGroup.reserve(cells);
    _board = StarPosition::positionWithBoardSize(_boardSize);
    _status->calculateTargetScore();

    createLabel();
    // The stars appear 1.0 s after createGame and play starts 1.0 s later, because createGameBoard
    // schedules gameStart with the same delay.
    _delayedCalls->perform(kDealDelay, [this] { createGameBoard(); });
}

void BoardLayer::createGameBoard() {
    for (int32_t x = 0; x < _boardSize; ++x) {
        for (int32_t y = _boardSize - 1; y >= 0; --y) {
            const int color = _status->colorOf({x, y});
            // A byte outside the palette's colour numbers (a damaged save) is an empty cell.
            if (color < 1 || color > 9) continue;
            Ref<StarBlock> star = StarBlock::starAt({x, y}, _board.get(), _displayLayer.get());
            star->setDelayedCalls(_delayedCalls.get());
            star->setIsInit(true);
            // unitRandom is in [0, 1), so each star falls for 0.5 to just under 1.3 s.
            star->setInitFallingTime(float(double(unitRandom()) * 0.8 + 0.5));
            star->updateColor(color);
            _starBoard.setStar({x, y}, star.get());
        }
    }
    _delayedCalls->perform(kDealDelay, [this] { gameStart(); });
}

void BoardLayer::gameStart() {
    // An interval of 0 fires on every tick, which makes each stage below last whole frames.
    schedule(vx_selector(BoardLayer, gameLoop), 0);
    schedule(vx_selector(BoardLayer, labelUpdate), 0);
    setTouchPriority(0);
    setTouchEnabled(true);
    // A board resumed with no move left (a finished board saved as resumable) goes
    // through the check as after a move, to its level end or game over, instead of
    // waiting for a tap that cannot come.
    if (checkGameComplete())
        _gameStage = kStageCheck;
    else if (_delegate)
        _delegate->boardDidSettle();
}

void BoardLayer::settle() {
    _gameStage = kStageIdle;
    if (_delegate) _delegate->boardDidSettle();
}

void BoardLayer::saveGame() {
    std::array<uint8_t, GameStatus::kMapCapacity> map{};
    _starBoard.fillMap(map.data());
    _status->updataMap(map.data());
}

void BoardLayer::pause(bool pause) { _isPause = pause; }

void BoardLayer::vxTouchesBegan(const platform::TouchSet& touches, const platform::TouchEvent*) {
    // Taps during any other stage are dropped. The empty check guards front().
    if (_gameStage != kStageIdle || _isPause || touches.empty()) return;
    const CGPoint point = VXDirector::sharedDirector()->convertToGL(touches.front()->locationInView());
    if (_board->isInsideBoard(point)) selectGroupAt(_board->findIndex(point));
}

void BoardLayer::selectGroupAt(Location cell) {
    StarBlock* star = _starBoard.starAt(cell);
    // A tap on a star of the highlighted group confirms it. The first star goes at once and the
    // rest follow from gameLoop.
    if (star && star->isGrouped()) {
        playSound(101);
        if (_selectedScoreLabel) _selectedScoreLabel->setString("");
        _gameStage = kStageRemove;
        // Zeroing the count makes destoryStar take its first-call branch and score the whole
        // group.
        _destoryCount = 0;
        _timer = 0;
        destoryStar();
        return;
    }
    for (const Ref<StarBlock>& selected : _selectedGroup) {
        selected->setIsGrouped(false);
        selected->unHightLight();
    }
    if (_selectedScoreLabel) _selectedScoreLabel->setString("");
    _selectedGroup.clear();
    if (!star) return;

    _starBoard.selectGroupFrom(star, _selectedGroup);
    // One star alone is no group. Its grouped flag is cleared so that a later tap on it selects
    // afresh instead of confirming.
    if (_selectedGroup.size() < 2) {
        star->setIsGrouped(false);
        _selectedGroup.clear();
        return;
    }
    playSound(101);
    for (const Ref<StarBlock>& selected : _selectedGroup) selected->highLight();
    const int k = int(_selectedGroup.size());
    if (_selectedScoreLabel) {
        char text[64];
        std::snprintf(text, sizeof text, "%i stars = %i points", k, _status->calculuateScore(k));
        _selectedText.assign(text);
        _selectedScoreLabel->setString(_selectedText);
        _selectedScoreLabel->setOpacity(255);
        // The same fade object runs at every selection, so any running copy is stopped before it
        // restarts.
        _selectedScoreLabel->stopAllActions();
        _selectedScoreLabel->runAction(_selectedFade.get());
    }
}

void BoardLayer::destoryStar() {
    // The first call clears the previous removal's flying labels and adds the whole group's points
    // to the status. The counter then catches up frame by frame in labelUpdate.
    if (_destoryCount == 0) {
        for (size_t k = 0; k < _scoresShown; ++k)
            if (VXLabelTTF* image = _scoreGroup[k]->image()) removeChild(image, true);
        _scoresShown = 0;
        _addedScore = _status->calculuateScore(int(_selectedGroup.size()));
        _status->addScore(_addedScore);
        if (_earnedScore) {
            _earnedScore->stopAllActions();
            _earnedScore->setOpacity(0);
            _earnedScore->setPosition(_selectedGroup.front()->getPosition());
            _earnedScore->setString(stringOf(_addedScore));
            _earnedScore->runAction(_earnedFade.get());
            _earnedScore->runAction(_earnedRise.get());
        }
    }
    if (size_t(_destoryCount) >= _selectedGroup.size()) return;
    StarBlock* star = _selectedGroup[size_t(_destoryCount)].get();
    // i counts from 1. For example, the fifth and every later star of a removal launches a
    // firework.
    const int32_t i = ++_destoryCount;
    const Location cell = star->position();

    if (i >= 5) launchFirework(star->getPosition());
    // Colour and cell are recorded before the colour is set to 0, for undo.
    star->saveColor();
    star->savePosition();
    star->updateColor(0);
    star->unHightLight();
    starExplosionAt(cell);
    playSound(StarBoard::soundOfStar(i));
    willScoreStar(i);
    score(StarBoard::pointsOfStar(i), cell);
    _starBoard.removeStar(cell);

    // After the last star the selection becomes the undo group and the drop is planned on the next
    // frame.
    if (_destoryCount == int32_t(_selectedGroup.size())) {
        _undoGroup = _selectedGroup;
        _gameStage = kStageDropPlan;
    }
}

void BoardLayer::launchFirework(CGPoint from) {
    // Only the board holds a firework that has burst: its pending burst held it until then.
    Firework* firework = vxFirstUnshared(_fireworkGroup);
    // When no firework is free, a new one is made and kept for reuse.
    if (!firework) {
        _fireworkGroup.push_back(
            Firework::fireworkOn(_effectLayer.get(), _delayedCalls.get(), _fireworkHeads.get(), _fireworkBursts.get()));
        firework = _fireworkGroup.back().get();
    }
    firework->startAt(from);
}

void BoardLayer::starExplosionAt(Location cell) {
    if (VXParticleSystemQuad* explosion = _explosions->systemOn(_effectLayer.get(), _board->getPosition(cell)))
        explosion->setAutoRemoveOnFinish(true);
}

void BoardLayer::score(int points, Location cell) {
    // The list grows only when every label is in use. For example, with 5 labels a 3-star removal
    // reuses labels 0 to 2.
    if (_scoresShown == _scoreGroup.size()) _scoreGroup.push_back(FlyingScore::flyingScore());
    FlyingScore* flying = _scoreGroup[_scoresShown++].get();
    flying->setStart(_board->getPosition(cell));
    // Without a score label the points fly to the centre.
    flying->setEnd(_scoreLabel ? _scoreLabel->position() : _centerPoint);
    if (VXLabelTTF* label = flying->createScore(points)) addChild(label);
}

void BoardLayer::parpareDropToEmptySpace() { _starBoard.parpareDropToEmptySpace(_movingGroup); }

void BoardLayer::starMoveUpEffect() {
    for (const Ref<StarBlock>& star : _movingGroup) star->shiftUp();
}

void BoardLayer::starMoveDownEffect() {
    for (const Ref<StarBlock>& star : _movingGroup) star->shiftDown();
}

void BoardLayer::starsDropDown() {
    // Each frame that still moves a star plays sound 105. When nothing moves, the column shift is
    // planned.
    if (StarBoard::stepMoves(_movingGroup))
        playSound(105);
    else
        _gameStage = kStageShiftPlan;
}

void BoardLayer::parpareMoveToLeftEmptySpace() {
    const int32_t columns = _starBoard.parpareMoveToLeftEmptySpace(_movingGroup);
    // One sound per column that shifts.
    for (int32_t c = 0; c < columns; ++c) playSound(105);
}

void BoardLayer::starsMoveLeft() {
    if (!StarBoard::stepMoves(_movingGroup)) _gameStage = kStageCheck;
}

void BoardLayer::gameLoop(double) {
    // Pausing freezes the stage where it stands, so the removal or drop resumes afterwards.
    if (_isPause) return;
    switch (_gameStage) {
        case kStageIdle: break;
        case kStageRemove:
            // The timer goes 0 and 1 without firing, fires at 2 and resets, so one star goes every
            // third frame.
            if (_timer++ > kRemovalFrameGap) {
                destoryStar();
                _timer = 0;
            }
            break;
        case kStageDropPlan:
            // The plan and hop stages last one frame each before the drop starts.
            parpareDropToEmptySpace();
            _gameStage = kStageHopUp;
            break;
        case kStageHopUp:
            starMoveUpEffect();
            _gameStage = kStageHopDown;
            break;
        case kStageHopDown:
            starMoveDownEffect();
            _gameStage = kStageDrop;
            break;
        case kStageDrop: starsDropDown(); break;
        case kStageShiftPlan:
            parpareMoveToLeftEmptySpace();
            _gameStage = kStageShift;
            break;
        case kStageShift: starsMoveLeft(); break;
        // Stages 30 and up, and the undo stages, belong to the mode.
        default: runModeStage(_gameStage); break;
    }
}

void BoardLayer::labelUpdate(double) {
    if (_isPause) return;
    stepScoreCounter();
}

void BoardLayer::stepScoreCounter() {
    const int32_t score = _status->score();
    // The counter stands above the score only after an undo. It counts down by 500 when the gap is
    // 551 or more, by 100 from 151, by 10 from 16, else by 1. For example, a gap of 600 becomes
    // 100.
    if (_currentScore > score) {
        const int32_t gap = _currentScore - score;
        _currentScore -= gap >= 551 ? 500 : gap >= 151 ? 100 : gap >= 16 ? 10 : 1;
        playSound(102);
        if (_scoreLabel) _scoreLabel->setString(stringOf(_currentScore));
        return;
    }
    if (_currentScore < score) {
        // Nothing climbs during the first 30 frames; from the 31st frame on, the counter climbs
        // every frame until it meets the score.
        if (_scoreLabelTimer++ > kCounterWaitFrames) {
            const float r = unitRandom();
            const int32_t gap = score - _currentScore;
            // For example, with a gap of 40 and r = 0.5 the step is 1 + 12 = 13. The min keeps the
            // counter from passing the score.
            const int32_t step = gap >= 300 ? 1 + int32_t(r * 100) : gap < 30 ? 1 : 1 + int32_t(r * 25);
            _currentScore += std::min(step, gap);
            playSound(102);
            if (_scoreLabel) _scoreLabel->setString(stringOf(_currentScore));
        }
    } else {
        // Resetting here makes the next climb wait its 30 frames again.
        _scoreLabelTimer = 0;
    }
    // The best score follows the shown counter, not the status score, so it rises as the counter
    // climbs.
    if (_status->highestScore() < _currentScore) {
        _status->setHighestScore(_currentScore);
        if (_highestScoreLabel) _highestScoreLabel->setString(stringOf(_currentScore));
    }
}

void BoardLayer::updateLowerLabel() {
    // This shows at most once per board, and only while the status score is above the stored best.
    if (_status->score() <= _status->highestScore() || _isShowHighestScore) return;
    _isShowHighestScore = true;
    if (VXSprite* record = VXSprite::spriteWithFile("newRecord.png")) {
        record->setPosition({_centerPoint.x, _centerPoint.y + 50});
        record->runAction(VXFadeOut::actionWithDuration(5.0));
        addChild(record, 10);
    }
    playSound(109);
}

void BoardLayer::createCommonLabels() {
    const bool tablet = isTablet();
    const double cx = _centerPoint.x, cy = _centerPoint.y;
    _currentScore = _status->score();
    // A board that starts with the score equal to the best never shows the banner.
    _isShowHighestScore = _status->score() == _status->highestScore();
    // These labels are only made and placed here; each mode's createLabel adds them.
    _scoreLabel = VXLabelBMFont::labelWithString(stringOf(_status->score()), "scoreFont.fnt");
    if (_scoreLabel) _scoreLabel->setPosition({cx, cy + (tablet ? 360 : 153)});
    _selectedScoreLabel = VXLabelBMFont::labelWithString("", "labelFont.fnt");
    if (_selectedScoreLabel) _selectedScoreLabel->setPosition({cx, cy + (tablet ? 335 : 133)});
    _scoreImage = frameSprite("score.png");
    if (_scoreImage) _scoreImage->setPosition({cx, cy + (tablet ? 400 : 175)});
    _earnedScore = VXLabelTTF::labelWithString("", "Helvetica", tablet ? 50 : 35);
    // The actions are made once and rerun at each selection and removal.
    _selectedFade = VXFadeOut::actionWithDuration(5.0);
    _earnedFade = VXFadeOut::actionWithDuration(2.0);
    _earnedRise = VXMoveBy::actionWithDuration(2.0, {0, 30});
}

void BoardLayer::showStartupMessage(const std::vector<VXNode*>& children, double fadeSeconds) {
    VXLayer* message = VXLayer::node();
    for (VXNode* child : children) {
        if (!child) continue;
        message->addChild(child);
        child->runAction(VXFadeOut::actionWithDuration(fadeSeconds));
    }
    // The tag lets removeStartupMessage find the layer.
    addChild(message, 0, kStartupMessageTag);
    // The layer goes after 4.0 s whatever the children's fade times are.
    _delayedCalls->perform(kStartupMessageSeconds, [this] { removeStartupMessage(); });
}

void BoardLayer::removeStartupMessage() { removeChildByTag(kStartupMessageTag, true); }

void BoardLayer::blowAwayStar(StarBlock* star) {
    // Keeps the star alive until this returns, whatever removeStar releases.
    Ref<StarBlock> keep(star);
    const Location cell = star->position();
    star->saveColor();
    star->savePosition();
    star->updateColor(0);
    star->unHightLight();
    starExplosionAt(cell);
    _starBoard.removeStar(cell);
}
