#include "game/board/EndlessBoardLayer.h"

// STD
#include <algorithm>
#include <cstdlib>

// Vexel
#include "engine/actions/VXFadeOut.h"
#include "engine/graphics/VXLabelBMFont.h"
#include "engine/graphics/VXLabelTTF.h"
#include "engine/graphics/VXSprite.h"

// Glintor
#include "game/board/EndlessRules.h"
#include "game/board/GameStatus.h"
#include "game/board/ProcessBar.h"
#include "game/board/StarBlock.h"

namespace {
/// The start-up image fades over the whole time the message layer stays.
constexpr double kStartupFadeSeconds = 4.0;
/// The time alert's interval.
constexpr double kAlertSeconds = 1.0;
/// The game-over text's fade, and the wait from the emptied board to gameEnd.
constexpr double kGameOverFadeSeconds = 1.5;

/// random() / 2³¹ in single precision: [0, 1).
float unitRandom() { return float(random()) / 2147483648.0f; }
}  // namespace

EndlessBoardLayer::EndlessBoardLayer() = default;
EndlessBoardLayer::~EndlessBoardLayer() = default;

void EndlessBoardLayer::createLabel() {
    const bool tablet = isTablet();
    const double cx = _centerPoint.x, cy = _centerPoint.y;
    createCommonLabels();

    // The best score and the level stand to the right of the score, each above its value;
    // the small labels' font size is also their distance below the image. A phone's 320
    // points would put the pills flush against the right edge: they keep clear of it.
    VXSprite* highest = frameSprite("highest.png");
    VXSprite* level = frameSprite("level.png");
    const double pillHalfWidth = std::max(highest->contentSize().width, level->contentSize().width) / 2;
    const double sideX = std::min(cx + (tablet ? 310 : 125), 2 * cx - pillHalfWidth - kScreenEdgeGap);
    const double small = tablet ? 25 : 13;
    highest->setPosition({sideX, cy + (tablet ? 405 : 180)});
    _highestScoreLabel = VXLabelTTF::labelWithString(stringOf(_status->highestScore()), "Helvetica", small);
    if (_highestScoreLabel) _highestScoreLabel->setPosition({sideX, highest->position().y - small});
    level->setPosition({sideX, cy + (tablet ? 355 : 145)});
    _levelLabel = VXLabelTTF::labelWithString(stringOf(_status->shownLevel()), "Helvetica", small);
    if (_levelLabel) _levelLabel->setPosition({sideX, level->position().y - small});

    _bar = ProcessBar::node();
    _bar->setPosition({cx, cy - (tablet ? 479.5 : 220)});
    _bar->setRangeFrom(0, GameStatus::kFullTime);
    _bar->setCurrentValue(_status->time());

    VXNode* children[] = {_scoreLabel.get(), _selectedScoreLabel.get(), _scoreImage.get(), _earnedScore.get(), highest,
                          _highestScoreLabel.get(), level, _levelLabel.get(), _bar.get()};
    for (VXNode* child : children)
        if (child) addChild(child);
    drawStartupMessage();
}

void EndlessBoardLayer::drawStartupMessage() {
    VXSprite* start = frameSprite("gameStart.png");
    start->setPosition(_centerPoint);
    showStartupMessage({start}, kStartupFadeSeconds);
}

void EndlessBoardLayer::gameStart() {
    BoardLayer::gameStart();
    schedule(vx_selector(EndlessBoardLayer, alert), kAlertSeconds);
}

void EndlessBoardLayer::labelUpdate(double) {
    if (_isPause) return;
    _bar->setCurrentValue(EndlessRules::drained(_bar->currentValue(), _status->level()));
    _status->setTime(_bar->currentValue());
    if (_status->time() == 0) gameover();

    // The level is checked after the counter's step, not before it: a step that lands on the
    // score past a threshold raises the level on that frame. Checked before the step, only a
    // counter still below the score would be checked, and such a level would wait for the
    // next removal's climb while the label showed the old one.
    const bool climbing = _currentScore < _status->score();
    stepScoreCounter();
    if (climbing && EndlessRules::levelRises(_status->level(), _currentScore)) {
        _status->advanceLevel();
        if (_levelLabel) _levelLabel->setString(stringOf(_status->shownLevel()));
    }
}

void EndlessBoardLayer::willScoreStar(int32_t i) {
    _bar->setCurrentValue(_bar->currentValue() + float(EndlessRules::timeOfStar(i)));
}

void EndlessBoardLayer::runModeStage(int32_t stage) {
    switch (stage) {
        case kStageCheck:
            addMoreStar();
            _gameStage = kStageEndlessCheck;
            break;
        case kStageEndlessCheck:
            // The refilled stars are already in their cells while they fall.
            updateLowerLabel();
            if (checkGameComplete())
                gameover();
            else
                settle();
            break;
        default: break;
    }
}

void EndlessBoardLayer::addMoreStar() {
    EndlessRules::forEachRefillCell(_starBoard, [this](Location cell) {
        const int color = _status->getRandomColor();
        // A status without a palette (a damaged save) has no colour to give: leave the cell empty.
        if (color < 1 || color > 9) return;
        Ref<StarBlock> star = StarBlock::starAt(cell, _board.get(), _displayLayer.get());
        star->setDelayedCalls(_delayedCalls.get());
        star->setIsInit(true);
        star->setInitFallingTime(EndlessRules::refillFallingTime(cell.y));
        star->updateColor(color);
        _starBoard.setStar(cell, star.get());
    });
}

void EndlessBoardLayer::alert(double) {
    if (_isPause) return;
    if (_bar->currentValue() < EndlessRules::kAlertThreshold) _bar->alertOn();
}

void EndlessBoardLayer::gameover() {
    if (_isGameOver) return;
    // Set first: a delegate that reacts by ending the game again finds it ended.
    _isGameOver = true;
    if (_delegate) _delegate->beginGameOver();
    if (_delegate) _delegate->gameCompleted();
    unschedule(vx_selector(BoardLayer, gameLoop));
    unschedule(vx_selector(EndlessBoardLayer, alert));
    // A group confirmed now would score after the game ended.
    setTouchEnabled(false);
    _gameoverDelay = EndlessRules::kGameOverDelayFrames;
    schedule(vx_selector(EndlessBoardLayer, gameOverLoop), 0);
}

void EndlessBoardLayer::gameOverLoop(double) {
    if (_gameoverDelay >= 1) {
        if (_gameoverDelay == EndlessRules::kGameOverDelayFrames) {
            if (VXLabelTTF* text = VXLabelTTF::labelWithString(EndlessRules::gameOverText(_status->time()), "Helvetica", 30)) {
                text->setPosition({_centerPoint.x, _centerPoint.y + 40});
                addChild(text, 0, kGameOverLabelTag);
            }
        }
        --_gameoverDelay;
        return;
    }
    if (StarBlock* star = _starBoard.lastStar()) {
        blowAwayStar(star);
        playSound(EndlessRules::clearingSound(unitRandom()));
        return;
    }
    unschedule(vx_selector(EndlessBoardLayer, gameOverLoop));
    if (VXNode* text = getChildByTag(kGameOverLabelTag)) text->runAction(VXFadeOut::actionWithDuration(kGameOverFadeSeconds));
    _delayedCalls->perform(kGameOverFadeSeconds, [this] { gameEnd(); });
}

void EndlessBoardLayer::gameEnd() {
    if (_delegate) _delegate->gameOver();
}
