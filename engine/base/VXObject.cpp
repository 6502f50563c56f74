/*
 * Implements the engine object's reference count: retain and release adjust an atomic counter,
 * release deletes at zero, and autorelease passes one reference to the thread's pool.
 */
#include "engine/base/VXObject.h"

// STD
#include <cassert>
#include <cstdio>

// Vexel
#include "engine/base/VXAutoreleasePool.h"

void VXObject::retain() {
    assert(_referenceCount.load(std::memory_order_relaxed) > 0 && "retain of a freed object");
    _referenceCount.fetch_add(1, std::memory_order_relaxed);
}

void VXObject::release() {
    // acq_rel makes every other thread's earlier writes visible to the release that reaches zero,
    // before it deletes.
    const uint32_t before = _referenceCount.fetch_sub(1, std::memory_order_acq_rel);
    assert(before > 0 && "release of a freed object");
    if (before == 1) delete this;
}

VXObject* VXObject::autorelease() {
    VXAutoreleasePool::addObject(this);
    return this;
}

uint32_t VXObject::retainCount() const { return _referenceCount.load(std::memory_order_relaxed); }

std::string VXObject::description() const {
    char text[128];
    std::snprintf(text, sizeof text, "<%s = %p>", className(), static_cast<const void*>(this));
    return text;
}
