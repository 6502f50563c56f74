#pragma once
// The Classic board: the shared board with a level target, the bottom banner (level,
// target, best score), the completed banner once the target is reached, a one-step
// undo through the UndoButton, and the level end that removes the remaining stars
// every 0.1 s while counting the bonus, then tells the delegate nextLevel or gameOver.

// Glintor
#include "game/board/BoardLayer.h"
#include "game/board/UndoButton.h"

class NormalBoardLayer : public BoardLayer, public UndoButtonDelegate {
    VX_CLASS(NormalBoardLayer)

public:
    static constexpr int64_t kLevelEndOverlayTag = 10100;

    static NormalBoardLayer* node();
    /// The base, then the undo button (enabled) as a child.
    bool init() override;

    void pause(bool pause) override;
    void createLabel() override;
    void drawStartupMessage() override;
    /// New record, then the completed banner when the score reaches the target.
    void updateLowerLabel() override;
    /// gameOver below the target, else nextLevel.
    void gameEnd() override;

    /// Undo requested (only while idle): sound 103, the button goes, stage 101.
    void onClickUndoButton() override;
    /// Stage 101: clears the selection, takes the points back, moves stars back.
    void undoAction();
    /// 0.2 s after undoAction: the removed stars come back.
    void undestoryStar(double dt);
    /// The level end, every 0.1 s.
    void gameCompleteLoop(double dt);
    void lowerBannerShow();
    void lowerBannerHide();

    UndoButton* undoButton() const { return _undoButton.get(); }
    /// The completed banner and the bottom banner with the level, target and best score.
    VXSprite* targetCompletedSprite() const { return _targetCompletedSprite.get(); }
    VXLayer* bottomBannerLayer() const { return _bottomBannerLayer.get(); }
    bool isShowedLevelCompleted() const { return _isShowedLevelCompleted; }
    int32_t remainCount() const { return _remainCount; }
    int32_t bonus() const { return _bonus; }

protected:
    // Out of line: the owned fields' classes are only forward-declared here.
    NormalBoardLayer();
    ~NormalBoardLayer() override;

    void runModeStage(int32_t stage) override;

private:
    /// Stage 30: record and target banners, then the level end or idle.
    void checkStage();

    int32_t _remainCount = 0;
    int32_t _bonus = 0;
    Ref<VXLayer> _bottomBannerLayer;
    Ref<VXSprite> _targetCompletedSprite;
    bool _isShowedLevelCompleted = false;
    Ref<UndoButton> _undoButton;
};
