#pragma once
// The director with the touch dispatcher, the view-controller hooks and the geometry:
// the design size (320 points wide on phones, 768 on tablets, height by the screen's
// aspect), the fixed-width long-screen size of screens longer than 2:1, the
// projection matrices, the content scale (retina) and point conversion.

// Vexel
#include "engine/runtime/VXDirector.h"

namespace platform { class Touch; }

class VXDirectorIOS : public VXDirector {
public:
    bool init();
    const char* className() const override { return "VXDirectorIOS"; }

    VXTouchDispatcher* touchDispatcher() const override { return _touchDispatcher.get(); }
    void setTouchDispatcher(VXTouchDispatcher* dispatcher) override;

    void runWithScene(VXScene* scene) override;
    /// Removes every touch handler, then the generic end.
    void end() override;
    /// The frame, in its thirteen steps.
    void drawScene() override;
    void setView(VXGLView* view) override;
    /// The 512 × 64 glyph images on retina phones and on retina tablets (heavier strokes).
    void getFPSImageData(const uint8_t** data, size_t* length) const override;

    // Geometry.
    /// winSizePhoneX in long-screen mode, else the design size.
    CGSize winSize() const override;
    void setProjection(int32_t projection) override;
    void setPhoneXProjection(int32_t projection);
    void detectPhoneXConfig();
    uint8_t isPhoneX() const { return _isPhoneX; }
    /// The view's size at each layout: sizes from the view, projection again, delegate told.
    void reshapeProjection(CGSize newWindowSize) override;
    /// The whole drawable, in pixels.
    void setViewport() override;
    float getZEye() const;
    double contentScaleFactor() const;
    void setContentScaleFactor(double factor);
    void updateContentScaleFactor();
    /// Factor 2 (on) or 1 (off); NO when the view or the screen cannot take it.
    bool enableRetinaDisplay(bool enabled);
    /// View point (origin top left) to GL point (design space, y up).
    CGPoint convertToGL(CGPoint point) const override;
    CGPoint convertToUI(CGPoint point) const override;
    CGPoint convertTouchToGL(const platform::Touch* touch) const;

    // View-controller events, sent by the application as its window is created, shown,
    // hidden and destroyed. The desktop window has no view-controller handling of its own to
    // call first, so the events that only call it do nothing here.
    void viewDidLoad() {}
    void viewWillAppear(bool animated);
    void viewDidAppear(bool /*animated*/) {}
    void viewWillDisappear(bool /*animated*/) {}
    void viewDidDisappear(bool animated);
    void viewDidUnload() {}
    void didReceiveMemoryWarning();
    bool shouldAutorotateToInterfaceOrientation(int orientation);
    /// Does nothing: the director asks its delegate (shouldAutorotateToInterfaceOrientation).
    void setInterfaceOrientationDelegate(VXObject* /*delegate*/) {}

protected:
    VXDirectorIOS();
    ~VXDirectorIOS() override;

    bool _isContentScaleSupported = false;
    uint8_t _isPhoneX = 0;
    CGSize _winSizePhoneX;
    Ref<VXTouchDispatcher> _touchDispatcher;
};
