/*
 * Runs the level-target board on top of BoardLayer. createLabel builds the bottom banner (level,
 * target, best score) and the completed banner, and runModeStage drives the check after each move
 * and the undo steps through _gameStage. Each check raises the completed banner the first time the
 * score reaches the target. Once checkGameComplete holds, the check swaps the base gameLoop for
 * gameCompleteLoop, which waits ten ticks, builds the bonus overlay, blows away one remaining star
 * per tick while recounting the bonus, and calls gameEnd 1.5 s after the count settles. An undo
 * goes idle → requested (click) → running (undoAction), and undestoryStar returns the removed
 * stars 0.2 s later.
 */
#include "game/board/NormalBoardLayer.h"

// STD
#include <algorithm>

// Vexel
#include "engine/actions/VXFadeOut.h"
#include "engine/actions/VXMoveBy.h"
#include "engine/graphics/VXLabelBMFont.h"
#include "engine/graphics/VXLabelTTF.h"
#include "engine/graphics/VXSprite.h"
#include "engine/runtime/ScreenInfo.h"

// Glintor
#include "game/board/GameControl.h"
#include "game/board/GameStatus.h"

namespace {
/// Tags of the level-end overlay's bonus and remaining-stars labels.
constexpr int64_t kBonusLabelTag = 1;
constexpr int64_t kRemainLabelTag = 2;
/// Ticks of the level end before the first star goes (the overlay is built at the first).
constexpr int32_t kLevelEndDelayTicks = 10;
/// Seconds between the level end's count and the delegate's callback.
constexpr double kGameEndDelay = 1.5;

// Only a VXLabelTTF gets the text. A null node or a node of any other type is skipped, so a
// missing overlay child does nothing.
void setLabelText(VXNode* node, const std::string& text) {
    if (auto* label = dynamic_cast<VXLabelTTF*>(node)) label->setString(text);
}
}  // namespace

NormalBoardLayer* NormalBoardLayer::node() { return vxCreate<NormalBoardLayer>(); }

NormalBoardLayer::NormalBoardLayer() = default;
NormalBoardLayer::~NormalBoardLayer() = default;

bool NormalBoardLayer::init() {
    if (!BoardLayer::init()) return false;
    _undoButton = UndoButton::node();
    _undoButton->setDelegate(this);
    _undoButton->setIsEnable(true);
    addChild(_undoButton.get());
    return true;
}

void NormalBoardLayer::pause(bool pause) {
    BoardLayer::pause(pause);
    // Enabling follows the pause state inversely: pausing disables the button and unpausing
    // enables it.
    _undoButton->setIsEnable(!pause);
}

void NormalBoardLayer::createLabel() {
    const bool tablet = isTablet();
    const double cx = _centerPoint.x, cy = _centerPoint.y;
    const char* const images[] = {"level.png", "target.png", "highest.png"};
    // The order matches images: level, target, best score.
    const int32_t values[] = {_status->shownLevel(), _status->targetScore(), _status->highestScore()};
    VXSprite* bannerImages[3] = {};
    VXLabelTTF* bannerLabels[3] = {};
    for (int i = 0; i < 3; ++i) {
        bannerImages[i] = frameSprite(images[i]);
        bannerLabels[i] = VXLabelTTF::labelWithString(stringOf(values[i]), "Helvetica", tablet ? 25 : 13);
    }
    // Only the best-score label is kept in a field; the level and target labels are reachable only
    // through the banner layer.
    _highestScoreLabel = bannerLabels[2];
    createCommonLabels();

    // Puts the three entries at x = cx + step·(i − 1), with step = 0.75·cx. For cx 160 this gives
    // x = 40, 160 and 280.
    const float step = 0.75f * float(cx);
    // The images sit 212 points (467 on a tablet) below the centre, and each label sits labelDrop
    // below its image.
    const double imageY = cy - (tablet ? 467 : 212);
    const double labelDrop = tablet ? 28 : 18;
    for (int i = 0; i < 3; ++i) {
        const double x = cx + double(step * float(i - 1));
        if (bannerImages[i]) bannerImages[i]->setPosition({x, imageY});
        if (bannerLabels[i]) bannerLabels[i]->setPosition({x, imageY - labelDrop});
    }

    // These labels come from createCommonLabels and go straight into the layer, so they do not
    // move with the bottom banner.
    VXNode* const common[] = {_earnedScore.get(), _scoreLabel.get(), _selectedScoreLabel.get(), _scoreImage.get()};
    for (VXNode* node : common)
        if (node) addChild(node);
    // The banner's entries live in their own layer so lowerBannerShow and lowerBannerHide can move
    // them with one action.
    _bottomBannerLayer = VXLayer::node();
    // Images, then the labels under them (they do not overlap): two draws, not six.
    for (VXSprite* image : bannerImages)
        if (image) _bottomBannerLayer->addChild(image);
    for (VXLabelTTF* label : bannerLabels)
        if (label) _bottomBannerLayer->addChild(label);
    addChild(_bottomBannerLayer.get());
    _targetCompletedSprite = VXSprite::spriteWithFile("completed.png");
    if (_targetCompletedSprite) {
        // The banner starts at y −50, below the visible area, until lowerBannerShow moves it up.
        _targetCompletedSprite->setPosition({cx, -50});
        addChild(_targetCompletedSprite.get());
    }

    drawStartupMessage();
    // A board that starts at or above the target shows the banner at once. This path does not play
    // sound 108, unlike updateLowerLabel.
    if (_status->score() >= _status->targetScore()) {
        _isShowedLevelCompleted = true;
        lowerBannerShow();
    }
}

void NormalBoardLayer::drawStartupMessage() {
    const double cx = _centerPoint.x, cy = _centerPoint.y;
    VXSprite* level = VXSprite::spriteWithFile("bigLevel.png");
    VXLabelTTF* levelLabel = VXLabelTTF::labelWithString(stringOf(_status->shownLevel()), "Helvetica", 30);
    VXSprite* target = VXSprite::spriteWithFile("bigTarget.png");
    VXLabelTTF* targetLabel = VXLabelTTF::labelWithString(stringOf(_status->targetScore()), "Helvetica", 30);
    // Places the level image 70 above the centre and its number 40 above, the target image 40
    // below and its number 70 below. Any node that failed to load is left out of children.
    const std::pair<VXNode*, CGPoint> placed[] = {
        {level, {cx, cy + 70}}, {levelLabel, {cx, cy + 40}}, {target, {cx, cy - 40}}, {targetLabel, {cx, cy - 70}}};
    std::vector<VXNode*> children;
    for (const auto& [node, at] : placed) {
        if (!node) continue;
        node->setPosition(at);
        children.push_back(node);
    }
    showStartupMessage(children, 3.0);
}

void NormalBoardLayer::runModeStage(int32_t stage) {
    switch (stage) {
        case kStageCheck: checkStage(); break;
        case kStageUndoRequested:
            undoAction();
            // Moving straight to the running stage means a later pass does not call undoAction
            // again while the 0.2 s restore timer is pending.
            _gameStage = kStageUndoRunning;
            break;
        default: break;  // 200: the undo's completion comes from its timer
    }
}

void NormalBoardLayer::updateLowerLabel() {
    BoardLayer::updateLowerLabel();
    // _isShowedLevelCompleted latches the banner and sound 108 (complete.mp3 in SoundEffect's
    // table) to once per crossing. undoAction clears it when the score drops back below the
    // target.
    if (_isShowedLevelCompleted || _status->score() < _status->targetScore()) return;
    _isShowedLevelCompleted = true;
    playSound(108);
    lowerBannerShow();
}

void NormalBoardLayer::checkStage() {
    updateLowerLabel();
    // If the level is not over, undo is offered again and the board settles.
    if (!checkGameComplete()) {
        _undoButton->canUndo(true);
        settle();
        return;
    }
    if (_delegate) _delegate->gameCompleted();
    _undoButton->canUndo(false);
    // Stops the base loop so no further stages run, then drives the level end every 0.1 s.
    unschedule(vx_selector(BoardLayer, gameLoop));
    // Ten ticks at 0.1 s give about one second before the first star goes.
    _gameoverDelay = kLevelEndDelayTicks;
    schedule(vx_selector(NormalBoardLayer, gameCompleteLoop), 0.1);
}

void NormalBoardLayer::gameCompleteLoop(double) {
    VXNode* overlay = getChildByTag(kLevelEndOverlayTag);
    if (_gameoverDelay >= 1) {
        // On the first tick, with the delay still at 10, the overlay is built once with a
        // remaining count of 0 and the bonus for 0.
        if (_gameoverDelay == kLevelEndDelayTicks) {
            const double cx = _centerPoint.x, cy = _centerPoint.y;
            VXLayer* layer = VXLayer::node();
            _remainCount = 0;
            _bonus = _status->calculateBonus(0);
            if (VXSprite* image = VXSprite::spriteWithFile("bonus.png")) {
                image->setPosition({cx, cy + 70});
                layer->addChild(image);
            }
            if (VXLabelTTF* label = VXLabelTTF::labelWithString(stringOf(_bonus), "Helvetica", 30)) {
                label->setPosition({cx, cy + 40});
                layer->addChild(label, 0, kBonusLabelTag);
            }
            if (VXSprite* image = VXSprite::spriteWithFile("remains.png")) {
                image->setPosition({cx, cy - 40});
                layer->addChild(image);
            }
            if (VXLabelTTF* label = VXLabelTTF::labelWithString(stringOf(_remainCount), "Helvetica", 30)) {
                label->setPosition({cx, cy - 70});
                layer->addChild(label, 0, kRemainLabelTag);
            }
            addChild(layer, 0, kLevelEndOverlayTag);
            // If no stars are left, the bonus is added now, because the star branch below, which
            // otherwise adds it, never runs.
            if (_starBoard.count() == 0) _status->addScore(_bonus);
        }
        --_gameoverDelay;
        return;
    }
    // Each tick removes the last star and recomputes the bonus for the count removed so far. Only
    // when the board empties is the final bonus added, and only once.
    if (_starBoard.count() > 0) {
        blowAwayStar(_starBoard.lastStar());
        ++_remainCount;
        _bonus = _status->calculateBonus(_remainCount);
        if (overlay) {
            setLabelText(overlay->getChildByTag(kBonusLabelTag), stringOf(_bonus));
            setLabelText(overlay->getChildByTag(kRemainLabelTag), stringOf(_remainCount));
        }
        playSound(12);
        if (_starBoard.count() == 0) _status->addScore(_bonus);
        return;
    }
    // While _currentScore still differs from the status score, the bonus label shows the remaining
    // difference and the loop waits.
    if (_currentScore != _status->score()) {
        // The score is widened to 64 bits before the subtraction.
        if (overlay) setLabelText(overlay->getChildByTag(kBonusLabelTag), stringOf(int64_t{_status->score()} - _currentScore));
        return;
    }
    unschedule(vx_selector(NormalBoardLayer, gameCompleteLoop));
    if (overlay) {
        setLabelText(overlay->getChildByTag(kBonusLabelTag), "0");
        // Every overlay child fades over 1.5 s; the overlay itself stays in the layer under
        // kLevelEndOverlayTag.
        if (VXArray* children = overlay->children())
            for (uint64_t i = 0; i < children->count(); ++i)
                static_cast<VXNode*>(children->objectAtIndex(i))->runAction(VXFadeOut::actionWithDuration(1.5));
    }
    // beginGameOver is only sent below the target, and 1.5 s before gameEnd sends gameOver.
    if (_status->score() < _status->targetScore() && _delegate) _delegate->beginGameOver();
    _delayedCalls->perform(kGameEndDelay, [this] { gameEnd(); });
}

void NormalBoardLayer::gameEnd() {
    // The choice uses the score at the time of the call, after all bonuses have been added.
    if (!_delegate) return;
    if (_status->score() < _status->targetScore())
        _delegate->gameOver();
    else
        _delegate->nextLevel();
}

void NormalBoardLayer::lowerBannerShow() {
    const float bottomShift = ScreenInfo::bottomShift();
    const bool tablet = isTablet();
    if (_targetCompletedSprite) {
        // Without a bottom shift the banner's art, taller than that rise, would hang off the bottom.
        const double rise = double(int32_t(bottomShift + (tablet ? 32.0f : 20.0f)));
        const double wholeInSight = _targetCompletedSprite->contentSize().height / 2 + kScreenEdgeGap;
        _targetCompletedSprite->runAction(VXMoveTo::actionWithDuration(1.0, {_centerPoint.x, std::max(rise, wholeInSight)}));
    }
    // The bottom banner moves down to y −70 − bottomShift only when the screen is not long;
    // otherwise it stays put.
    if (!GameControl::sharedGameControl()->isLongScreen())
        _bottomBannerLayer->runAction(VXMoveTo::actionWithDuration(0.5, {0, -70.0 - bottomShift}));
}

// Reverses lowerBannerShow with the durations swapped. The completed sprite goes to −50 −
// bottomShift, not to the −50 it was created at.
void NormalBoardLayer::lowerBannerHide() {
    const float bottomShift = ScreenInfo::bottomShift();
    if (!GameControl::sharedGameControl()->isLongScreen())
        _bottomBannerLayer->runAction(VXMoveTo::actionWithDuration(1.0, {0, 0}));
    if (_targetCompletedSprite)
        _targetCompletedSprite->runAction(VXMoveTo::actionWithDuration(0.5, {_centerPoint.x, -50.0 - bottomShift}));
}

void NormalBoardLayer::onClickUndoButton() {
    // Only an idle board accepts undo. canUndo(false) blocks a second request until checkStage
    // offers undo again.
    if (_gameStage != kStageIdle) return;
    playSound(103);
    _undoButton->canUndo(false);
    _gameStage = kStageUndoRequested;
}

void NormalBoardLayer::undoAction() {
    // Any selection in progress is ungrouped and unlit before the board is restored.
    for (const Ref<StarBlock>& star : _selectedGroup) {
        star->setIsGrouped(false);
        star->unHightLight();
    }
    _selectedGroup.clear();
    // Takes back _addedScore and zeroes it, so a repeated undo would subtract nothing.
    _status->addScore(-int64_t{_addedScore});
    _addedScore = 0;
    // Dropping below the target hides the banner and clears the latch, so reaching the target
    // again replays the banner and sound 108.
    if (_isShowedLevelCompleted && _status->score() < _status->targetScore()) {
        _isShowedLevelCompleted = false;
        lowerBannerHide();
    }
    // Stars slide back first; the removed ones reappear 0.2 s later in undestoryStar.
    _starBoard.restoreOldPositions();
    schedule(vx_selector(NormalBoardLayer, undestoryStar), 0.2);
}

void NormalBoardLayer::undestoryStar(double) {
    // Each star of _undoGroup gets its colour sprite back and is put back into the board at its
    // own cell.
    for (const Ref<StarBlock>& star : _undoGroup) {
        star->reloadColor();
        _starBoard.setStar(star->position(), star.get());
    }
    // Unschedules itself, so the restore runs once.
    unschedule(vx_selector(NormalBoardLayer, undestoryStar));
    settle();
}
