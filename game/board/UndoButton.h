#pragma once
// The Classic undo control: a pulsing moon that slides in when the last removal can
// be undone and out when it cannot, and calls its delegate when tapped within its
// radius. A standard touch handler at priority 0.

// Vexel
#include "engine/runtime/VXLayer.h"

class VXSprite;

class UndoButtonDelegate {
public:
    virtual ~UndoButtonDelegate() = default;
    virtual void onClickUndoButton() = 0;
};

class UndoButton : public VXLayer {
    VX_CLASS(UndoButton)

public:
    static UndoButton* node();
    /// Places by device, hidden at startPoint, pulse running, touches on.
    bool init() override;

    /// On a change: store, then raise (YES) or down (NO).
    void canUndo(bool can);
    bool canUndoNow() const { return _canUndo; }
    /// Jump to startPoint, then slide to endPoint in 0.5 s.
    void raise();
    /// Slide to startPoint in 0.5 s.
    void down();
    /// A spare flag, never set: always false.
    bool isDark() const { return _isDark; }
    bool isEnable() const { return _isEnable; }
    void setIsEnable(bool enable) { _isEnable = enable; }
    void enable() { _isEnable = true; }
    UndoButtonDelegate* delegate() const { return _delegate; }
    void setDelegate(UndoButtonDelegate* delegate) { _delegate = delegate; }
    CGPoint startPoint() const { return _startPoint; }
    CGPoint endPoint() const { return _endPoint; }
    int32_t touchDistance() const { return _touchDistance; }

    /// A tap closer than touchDistance to the button calls the delegate (when enabled and undoable).
    void vxTouchesBegan(const platform::TouchSet& touches, const platform::TouchEvent* event) override;

protected:
    // Out of line: the owned fields' classes are only forward-declared here.
    UndoButton();
    ~UndoButton() override;

private:
    UndoButtonDelegate* _delegate = nullptr;  // not retained
    CGPoint _centerPoint;
    CGPoint _startPoint;
    CGPoint _endPoint;
    Ref<VXSprite> _image;
    Ref<VXSprite> _actionImage;
    bool _isDark = false;
    bool _isEnable = false;
    bool _canUndo = false;
    int32_t _touchDistance = 0;
};
