#pragma once
// Optional hooks of the director's delegate (not owned by the director).

class VXDirector;

class VXDirectorDelegate {
public:
    virtual ~VXDirectorDelegate() = default;

    /// Sets up a custom projection (projection kind 2).
    virtual void updateProjection() {}
    /// Whether the interface may turn to orientation (1 portrait … 4); the director asks here first.
    virtual bool shouldAutorotateToInterfaceOrientation(int orientation) { return true; }
    /// After every projection reshape, with the director.
    virtual void directorDidReshapeProjection(VXDirector* director) {}

    /// Which optional hooks are overridden: the director calls only those.
    virtual bool respondsToUpdateProjection() const { return false; }
    virtual bool respondsToShouldAutorotate() const { return false; }
    virtual bool respondsToDirectorDidReshapeProjection() const { return false; }
};
