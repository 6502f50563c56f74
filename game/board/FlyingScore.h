#pragma once
// The points of one removed star, flying from its cell to the score label while they
// fade and shrink. The board adds the label and removes it at the next removal; a
// flying score may be shown again, with its label and its actions reused.

// Vexel
#include "engine/base/VXObject.h"
#include "platform/CGGeometry.h"

class VXAction;
class VXLabelTTF;
class VXMoveTo;

class FlyingScore : public VXObject {
    VX_CLASS(FlyingScore)

public:
    static Ref<FlyingScore> flyingScore();
    bool init() { return true; }

    /// A "%i" label of points at start, moving to end in 1.0 s, fading out over 1.3 s and
    /// scaling to 0.5 in 1.0 s; null when no label could be made. Called again, it answers
    /// the same label, shown from the start with the new points (drawn again only when they differ).
    VXLabelTTF* createScore(int points);

    CGPoint start() const { return _start; }
    void setStart(CGPoint start) { _start = start; }
    CGPoint end() const { return _end; }
    void setEnd(CGPoint end) { _end = end; }
    VXLabelTTF* image() const { return _image.get(); }

protected:
    // Out of line: the owned fields' classes are only forward-declared here.
    FlyingScore();
    ~FlyingScore() override;

private:
    Ref<VXLabelTTF> _image;
    Ref<VXMoveTo> _move;     // set to the end again at each showing
    Ref<VXAction> _flight;   // the move, fade and shrink together
    CGPoint _start;
    CGPoint _end;
};
