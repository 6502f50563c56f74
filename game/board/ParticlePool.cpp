/*
 * Keeps the particle systems made from one file and hands out a free one, restarted, before making
 * a new one. systemOn then places the system and adds it to the parent at the pool's z.
 */
#include "game/board/ParticlePool.h"

// Vexel
#include "engine/graphics/VXParticleSystemQuad.h"

Ref<ParticlePool> ParticlePool::poolWithFile(const std::string& file, int64_t z) {
    return vxNew<ParticlePool>([&](ParticlePool& pool) { return pool.initWithFile(file, z); });
}

ParticlePool::ParticlePool() = default;
ParticlePool::~ParticlePool() = default;

bool ParticlePool::initWithFile(const std::string& file, int64_t z) {
    _file = file;
    _z = z;
    return true;
}

VXParticleSystemQuad* ParticlePool::systemOn(VXNode* parent, CGPoint position) {
    // A stored system no one else shares is reused. When none is free, a new one is loaded and
    // kept, and since nothing is ever removed the pool only grows.
    VXParticleSystemQuad* system = vxFirstUnshared(_systems);
    if (system) {
        system->restartSystem();
    } else {
        system = VXParticleSystemQuad::particleWithFile(_file);
        if (!system) return nullptr;
        _systems.emplace_back(system);
    }
    system->setPosition(position);
    // With a null parent the system is positioned and returned but not attached.
    if (parent) parent->addChild(system, _z);
    return system;
}
