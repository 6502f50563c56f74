#pragma once
// The particle emitter: a node that, once per frame (its scheduled update, priority 1),
// emits particles at a fixed rate, ages and moves the living ones in gravity or radius
// mode, interpolates their colour, size and spin over their life, and hands each living
// particle with its screen position to updateQuadWithParticle, which a drawing subclass
// fills in (VXParticleSystemQuad). Every parameter has a base value and a variance drawn
// with the C library's random() when a particle is born, so a seeded run replays.
//
// Systems are built in code or from a particle property list (52 keys, absent = 0,
// numbers also as numeric strings). Data from a file is checked: a capacity of 0,
// below 0 or above kVXParticleMaxCapacity, or a list that cannot be read, fails the
// creation (an empty system would never finish and never auto-remove); the embedded
// image is capped in size and cached under the list's own path. A list file is parsed
// once and kept (parsed again when the file changes).
//
// Living particles occupy records 0 .. particleCount−1; a dead one is replaced by the
// last. The records are one zero-filled block made at creation: update does not allocate.
// Main thread only.

// STD
#include <cstdint>
#include <string>

// Vexel
#include "engine/graphics/VXTexture2D.h"
#include "engine/graphics/VXTextureProtocol.h"
#include "engine/runtime/VXNode.h"
#include "engine/base/VXTypes.h"
#include "platform/CGGeometry.h"

namespace platform {
class PropertyList;
}
class VXParticleBatchNode;

/// Duration of a system that emits for ever.
inline constexpr float kVXParticleDurationInfinity = -1;
/// End size meaning "keep the start size".
inline constexpr float kVXParticleStartSizeEqualToEndSize = -1;
/// End radius meaning "keep the start radius".
inline constexpr float kVXParticleStartRadiusEqualToEndRadius = -1;
/// 16-bit vertex indices address at most this many quads, so no system holds more particles.
inline constexpr uint64_t kVXParticleMaxCapacity = 16384;

/// Emitter modes: gravity (0) or radius (any other value; lists use 1).
enum : int64_t { kVXParticleModeGravity = 0, kVXParticleModeRadius = 1 };

/// Where particles live when the emitter moves.
enum VXPositionType : int32_t {
    /// In the world: particles stay where they were born.
    kVXPositionTypeFree = 0,
    /// In the parent's space: particles follow the parent, not the emitter.
    kVXPositionTypeRelative = 1,
    /// In the emitter's space: particles move with it.
    kVXPositionTypeGrouped = 2,
};

/// One particle: 120 bytes. Positions, directions and the time to live in double
/// precision, the rest in single.
struct sVXParticle {
    CGPoint pos;
    CGPoint startPos;
    _vxColor4F color;
    _vxColor4F deltaColor;
    float size, deltaSize;
    float rotation, deltaRotation;
    double timeToLive;
    /// This particle's quad within its system's range of a batch atlas.
    uint64_t atlasIndex;
    union {
        struct {
            CGPoint dir;  // points per second
            float radialAccel;
            float tangentialAccel;
        } A;  // gravity mode
        struct {
            float angle;             // radians
            float degreesPerSecond;  // radians per second despite the name
            float radius;
            float deltaRadius;
        } B;  // radius mode
    } mode;
};
static_assert(sizeof(sVXParticle) == 120);

class VXParticleSystem : public VXNode, public VXTextureProtocol {
    VX_CLASS(VXParticleSystem)

public:
    /// From a particle property list (resolved by the file utilities); nullptr when unreadable or refused.
    static VXParticleSystem* particleWithFile(const std::string& plistFile);
    static VXParticleSystem* particleWithTotalParticles(uint64_t numberOfParticles);

    /// initWithTotalParticles(150).
    bool init() override;
    /// Capacity 1 .. kVXParticleMaxCapacity (others fail); active, gravity mode, free positions,
    /// blend {ONE, ONE_MINUS_SRC_ALPHA}, update scheduled with priority 1.
    virtual bool initWithTotalParticles(uint64_t numberOfParticles);
    /// Reads the list at the file's full path; textures are looked up beside the name as given.
    bool initWithFile(const std::string& plistFile);
    /// initWithDictionary(dictionary, "").
    bool initWithDictionary(const platform::PropertyList& dictionary);
    /// Reads the 52 keys; dirname prefixes the texture file name. False for a list that is
    /// not a dictionary or a "maxParticles" outside 1 .. kVXParticleMaxCapacity.
    bool initWithDictionary(const platform::PropertyList& dictionary, const std::string& dirname);
    std::string description() const override;

    // Running.
    /// False when full; otherwise births record particleCount.
    bool addParticle();
    /// Draws a new particle's values (random() order is fixed: life, position, colours, size, spin, angle, mode).
    void initParticle(sVXParticle* particle);
    /// Ends emission; living particles live out their lives.
    void stopSystem();
    /// Emits again from elapsed 0; every living particle dies at the next update.
    void resetSystem();
    /// Starts again as a system just made from the same values: no particles, emission and
    /// duration from the start, its update scheduled again (removing with cleanup took it
    /// away). For a system reused instead of made again; standalone systems only.
    void restartSystem();
    bool isFull() const { return _particleCount == _totalParticles; }
    /// The frame step: emission, then ageing and moving, then postStep. dt in seconds.
    void update(double dt) override;
    /// update(0): refills the quads without ageing (after a batch reorder).
    void updateWithNoTime() { update(0); }
    /// Per-particle hook: fills the drawing data of particle at newPosition (points). Nothing here.
    virtual void updateQuadWithParticle(sVXParticle* particle, CGPoint newPosition) {}
    /// Called after the frame step when not batched (upload). Nothing here.
    virtual void postStep() {}

    // Texture and blending (VXTextureProtocol).
    VXTexture2D* texture() const override { return _texture.get(); }
    /// Retains a different texture, then updateBlendFunc.
    void setTexture(VXTexture2D* texture) override;
    _vxBlendFunc blendFunc() const override { return _blendFunc; }
    /// Stores the pair; updateBlendFunc only on a change.
    void setBlendFunc(_vxBlendFunc blendFunc) override;
    /// Premultiplied textures send premultiplied colours; others switch {ONE, …} to {SRC_ALPHA, …}.
    void updateBlendFunc();
    /// YES: {SRC_ALPHA, ONE}; NO: the normal pair for the texture.
    void setBlendAdditive(bool additive);
    bool blendAdditive() const;
    bool doesOpacityModifyRGB() const { return _opacityModifyRGB; }
    void setOpacityModifyRGB(bool modify) { _opacityModifyRGB = modify; }

    // Batching.
    VXParticleBatchNode* batchNode() const { return _batchNode; }
    /// Not owned. Joining a batch numbers the records' atlas indices 0 .. capacity−1.
    virtual void setBatchNode(VXParticleBatchNode* batchNode);
    uint64_t atlasIndex() const { return _atlasIndex; }
    void setAtlasIndex(uint64_t index) { _atlasIndex = index; }

    // Gravity-mode parameters (they share storage with the radius group; no mode check).
    CGPoint gravity() const { return _mode.A.gravity; }
    void setGravity(CGPoint gravity) { _mode.A.gravity = gravity; }
    float speed() const { return _mode.A.speed; }
    void setSpeed(float speed) { _mode.A.speed = speed; }
    float speedVar() const { return _mode.A.speedVar; }
    void setSpeedVar(float speedVar) { _mode.A.speedVar = speedVar; }
    float tangentialAccel() const { return _mode.A.tangentialAccel; }
    void setTangentialAccel(float accel) { _mode.A.tangentialAccel = accel; }
    float tangentialAccelVar() const { return _mode.A.tangentialAccelVar; }
    void setTangentialAccelVar(float accelVar) { _mode.A.tangentialAccelVar = accelVar; }
    float radialAccel() const { return _mode.A.radialAccel; }
    void setRadialAccel(float accel) { _mode.A.radialAccel = accel; }
    float radialAccelVar() const { return _mode.A.radialAccelVar; }
    void setRadialAccelVar(float accelVar) { _mode.A.radialAccelVar = accelVar; }

    // Radius-mode parameters (radii in points, rotation in degrees per second).
    float startRadius() const { return _mode.B.startRadius; }
    void setStartRadius(float radius) { _mode.B.startRadius = radius; }
    float startRadiusVar() const { return _mode.B.startRadiusVar; }
    void setStartRadiusVar(float radiusVar) { _mode.B.startRadiusVar = radiusVar; }
    float endRadius() const { return _mode.B.endRadius; }
    void setEndRadius(float radius) { _mode.B.endRadius = radius; }
    float endRadiusVar() const { return _mode.B.endRadiusVar; }
    void setEndRadiusVar(float radiusVar) { _mode.B.endRadiusVar = radiusVar; }
    float rotatePerSecond() const { return _mode.B.rotatePerSecond; }
    void setRotatePerSecond(float degrees) { _mode.B.rotatePerSecond = degrees; }
    float rotatePerSecondVar() const { return _mode.B.rotatePerSecondVar; }
    void setRotatePerSecondVar(float degrees) { _mode.B.rotatePerSecondVar = degrees; }

    // Common parameters (seconds, points, degrees, colour channels 0..1).
    float duration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    CGPoint sourcePosition() const { return _sourcePosition; }
    void setSourcePosition(CGPoint position) { _sourcePosition = position; }
    CGPoint posVar() const { return _posVar; }
    void setPosVar(CGPoint posVar) { _posVar = posVar; }
    float life() const { return _life; }
    void setLife(float life) { _life = life; }
    float lifeVar() const { return _lifeVar; }
    void setLifeVar(float lifeVar) { _lifeVar = lifeVar; }
    float angle() const { return _angle; }
    void setAngle(float angle) { _angle = angle; }
    float angleVar() const { return _angleVar; }
    void setAngleVar(float angleVar) { _angleVar = angleVar; }
    _vxColor4F startColor() const { return _startColor; }
    void setStartColor(_vxColor4F color) { _startColor = color; }
    _vxColor4F startColorVar() const { return _startColorVar; }
    void setStartColorVar(_vxColor4F color) { _startColorVar = color; }
    _vxColor4F endColor() const { return _endColor; }
    void setEndColor(_vxColor4F color) { _endColor = color; }
    _vxColor4F endColorVar() const { return _endColorVar; }
    void setEndColorVar(_vxColor4F color) { _endColorVar = color; }
    float startSpin() const { return _startSpin; }
    void setStartSpin(float spin) { _startSpin = spin; }
    float startSpinVar() const { return _startSpinVar; }
    void setStartSpinVar(float spinVar) { _startSpinVar = spinVar; }
    float endSpin() const { return _endSpin; }
    void setEndSpin(float spin) { _endSpin = spin; }
    float endSpinVar() const { return _endSpinVar; }
    void setEndSpinVar(float spinVar) { _endSpinVar = spinVar; }
    /// Particles per second; 0 never emits.
    float emissionRate() const { return _emissionRate; }
    void setEmissionRate(float rate) { _emissionRate = rate; }
    float startSize() const { return _startSize; }
    void setStartSize(float size) { _startSize = size; }
    float startSizeVar() const { return _startSizeVar; }
    void setStartSizeVar(float sizeVar) { _startSizeVar = sizeVar; }
    float endSize() const { return _endSize; }
    void setEndSize(float size) { _endSize = size; }
    float endSizeVar() const { return _endSizeVar; }
    void setEndSizeVar(float sizeVar) { _endSizeVar = sizeVar; }
    VXPositionType positionType() const { return _positionType; }
    void setPositionType(VXPositionType type) { _positionType = type; }
    /// Removes the system from its parent (with clean-up) when its last particle dies.
    bool autoRemoveOnFinish() const { return _autoRemoveOnFinish; }
    void setAutoRemoveOnFinish(bool autoRemove) { _autoRemoveOnFinish = autoRemove; }
    int64_t emitterMode() const { return _emitterMode; }
    void setEmitterMode(int64_t mode) { _emitterMode = mode; }
    bool active() const { return _active; }
    uint64_t particleCount() const { return _particleCount; }
    /// Particles handed to the hook by the last update (what the quad subclass draws).
    uint64_t particleIdx() const { return _particleIdx; }
    /// The living particles (records 0 .. particleCount−1).
    const sVXParticle* particles() const { return _particles; }

    /// The capacity: the most particles alive at once.
    uint64_t totalParticles() const { return _totalParticles; }
    /// Here only within the allocation (refused and logged above it, and while batched);
    /// the quad subclass reallocates.
    virtual void setTotalParticles(uint64_t total);

protected:
    VXParticleSystem() = default;
    ~VXParticleSystem() override;

    /// Whether the capacity may change now: not while batched (the batch's ranges are fixed).
    bool canChangeTotalParticles(uint64_t total) const;
    /// Gives every record i atlas index i (joining a batch, or after a reallocation).
    void numberParticlesForBatch();

    bool _active = false;
    float _duration = 0;
    float _elapsed = 0;
    CGPoint _sourcePosition{0, 0};
    CGPoint _posVar{0, 0};
    float _angle = 0, _angleVar = 0;
    int64_t _emitterMode = kVXParticleModeGravity;
    // The two groups share storage: setting one changes the other (a documented quirk of the list format).
    union {
        struct {
            CGPoint gravity;
            float speed, speedVar;
            float tangentialAccel, tangentialAccelVar;
            float radialAccel, radialAccelVar;
        } A;
        struct {
            float startRadius, startRadiusVar;
            float endRadius, endRadiusVar;
            float rotatePerSecond, rotatePerSecondVar;
        } B;
    } _mode{};
    float _startSize = 0, _startSizeVar = 0, _endSize = 0, _endSizeVar = 0;
    float _life = 0, _lifeVar = 0;
    _vxColor4F _startColor, _startColorVar, _endColor, _endColorVar;
    float _startSpin = 0, _startSpinVar = 0, _endSpin = 0, _endSpinVar = 0;
    sVXParticle* _particles = nullptr;
    uint64_t _totalParticles = 0;
    uint64_t _particleCount = 0;
    uint64_t _allocatedParticles = 0;
    float _emissionRate = 0;
    float _emitCounter = 0;
    Ref<VXTexture2D> _texture;
    _vxBlendFunc _blendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    bool _opacityModifyRGB = false;
    VXPositionType _positionType = kVXPositionTypeFree;
    bool _autoRemoveOnFinish = false;
    uint64_t _particleIdx = 0;
    VXParticleBatchNode* _batchNode = nullptr;
    uint64_t _atlasIndex = 0;

private:
    /// The list's texture: the named file, else the embedded image cached under textureKey.
    void loadTexture(const platform::PropertyList& dictionary, const std::string& dirname, const std::string& textureKey);
    /// Moves the last living record over dead record index (batch-aware).
    void removeParticle(uint64_t index);

    /// The list initWithFile is reading, so an embedded image is cached under its own path.
    std::string _plistFile;
};
