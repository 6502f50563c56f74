#include "game/board/ParticlePool.h"

// Vexel
#include "engine/graphics/VXParticleSystemQuad.h"

Ref<ParticlePool> ParticlePool::poolWithFile(const std::string& file) {
    return vxNew<ParticlePool>([&](ParticlePool& pool) { return pool.initWithFile(file); });
}

ParticlePool::ParticlePool() = default;
ParticlePool::~ParticlePool() = default;

bool ParticlePool::initWithFile(const std::string& file) {
    _file = file;
    return true;
}

VXParticleSystemQuad* ParticlePool::systemOn(VXNode* parent, CGPoint position) {
    VXParticleSystemQuad* system = vxFirstUnshared(_systems);
    if (system) {
        system->restartSystem();
    } else {
        system = VXParticleSystemQuad::particleWithFile(_file);
        if (!system) return nullptr;
        _systems.emplace_back(system);
    }
    system->setPosition(position);
    if (parent) parent->addChild(system);
    return system;
}
