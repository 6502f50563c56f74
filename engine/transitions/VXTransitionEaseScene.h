#pragma once
// Adopted by transitions whose main action runs through an ease: they name the ease once
// and every subclass that changes the action keeps it.

class VXActionInterval;

class VXTransitionEaseScene {
public:
    virtual ~VXTransitionEaseScene() = default;

    /// A new autoreleased action: action (retained) in the transition's ease.
    virtual VXActionInterval* easeActionWithAction(VXActionInterval* action) = 0;
};
