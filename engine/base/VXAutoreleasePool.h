#pragma once
// Per-thread stack of autorelease pools. The run loop drains the outermost pool
// after each pass; tests and worker threads open a VXAutoreleasePool scope.
// Draining keeps the pool's storage, so a steady frame does not allocate.

// STD
#include <vector>

class VXObject;

class VXAutoreleasePool {
public:
    /// Opens a pool on the current thread; it becomes the innermost one.
    VXAutoreleasePool();
    /// Drains and closes the pool. Pools close in reverse order of opening.
    ~VXAutoreleasePool();
    VXAutoreleasePool(const VXAutoreleasePool&) = delete;
    VXAutoreleasePool& operator=(const VXAutoreleasePool&) = delete;

    /// Releases every object added since the last drain, including those added while draining.
    void drain();
    /// Adds one reference to the current thread's innermost pool; asserts that one is open.
    static void addObject(VXObject* object);
    /// The innermost pool of this thread, or nullptr.
    static VXAutoreleasePool* current();

private:
    std::vector<VXObject*> _objects;
    VXAutoreleasePool* _outer;
};
