/*
 * Keeps each thread's innermost pool in a thread_local pointer. Each pool remembers the pool it
 * was opened over and restores it on closing, so pools on a thread form a stack.
 */
#include "engine/base/VXAutoreleasePool.h"

// STD
#include <cassert>

// Vexel
#include "engine/base/VXObject.h"

namespace {
thread_local VXAutoreleasePool* innermostPool = nullptr;
}

VXAutoreleasePool::VXAutoreleasePool() : _outer(innermostPool) {
    _objects.reserve(256);
    innermostPool = this;
}

VXAutoreleasePool::~VXAutoreleasePool() {
    assert(innermostPool == this && "autorelease pools must close in reverse order");
    drain();
    // Restored only after the drain, so objects autoreleased while draining still land in this
    // pool and are released by it.
    innermostPool = _outer;
}

void VXAutoreleasePool::drain() {
    // A release may autorelease more objects into this pool: index, never iterate.
    for (size_t i = 0; i < _objects.size(); ++i) _objects[i]->release();
    _objects.clear();
}

void VXAutoreleasePool::addObject(VXObject* object) {
    assert(innermostPool && "autorelease with no pool open on this thread");
    // With asserts off and no pool open, the object is not recorded, so no pool releases it.
    if (innermostPool) innermostPool->_objects.push_back(object);
}

VXAutoreleasePool* VXAutoreleasePool::current() { return innermostPool; }
