// Particle lists: an emitter made from the list, run for a few updates and drawn.

// Vexel
#include "engine/graphics/VXParticleSystemQuad.h"
#include "engine/graphics/VXTextureCache.h"
#include "engine/base/VXAutoreleasePool.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzSetUp();
    if (!fuzzMakeGLCurrent()) return 0;
    VXAutoreleasePool pool;
    fuzzWriteFile("input.plist", data, size);
    VXParticleSystemQuad* emitter = VXParticleSystemQuad::particleWithFile("input.plist");
    if (emitter) {
        for (double dt : {0.0, 1.0 / 60, 0.5, 1.0 / 60}) {
            emitter->update(dt);
            emitter->visit();
        }
    }
    // An embedded texture is cached under its name; each input starts afresh.
    VXTextureCache::sharedTextureCache()->removeAllTextures();
    return 0;
}
