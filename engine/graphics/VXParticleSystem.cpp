/*
 * Builds particle emitters from code or from a property list, and runs them once per frame. A list
 * is read through a small cache keyed by full path, checked, and copied into the system's
 * parameters. Its texture comes from a named file or, failing that, from an embedded image that is
 * base64-encoded and deflated. update emits at _emissionRate, ages every living particle, moves it
 * in gravity or radius mode and hands it to updateQuadWithParticle. removeParticle keeps the
 * living records packed at the front. The texture and blend setters keep _blendFunc and
 * _opacityModifyRGB consistent, and joining a batch fixes the capacity and numbers the atlas
 * indices.
 */
#include "engine/graphics/VXParticleSystem.h"

// STD
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <optional>

// Vexel
#include "engine/graphics/VXParticleBatchNode.h"
#include "engine/graphics/VXTexture2D.h"
#include "engine/graphics/VXTextureCache.h"
#include "engine/base/VXConfiguration.h"
#include "engine/base/VXFileStamp.h"
#include "engine/base/VXFileUtils.h"
#include "engine/base/vxBase64.h"
#include "engine/base/vxZipUtils.h"
#include "platform/ImageDecoder.h"
#include "platform/Log.h"
#include "platform/PropertyList.h"

namespace {

// Degrees to radians (π/180). The system keeps angles and rotation rates in degrees and converts
// them once at each birth.
constexpr float kDegreesToRadians = 0.017453292f;
/// After the action manager and every ordinary update, so moved emitters emit from where they now are.
constexpr int64_t kUpdatePriority = 1;
/// An embedded image is a compressed image file; nothing sane inflates past this.
constexpr size_t kMaxEmbeddedImageBytes = 16u * 1024 * 1024;

/// One variation draw in [−1, 1]: random() × 2^−30 − 1 in single precision.
float randomMinus1To1() { return float(random()) * (1.0f / 1073741824.0f) - 1.0f; }

/// x ± v with a fresh draw.
float vary(float x, float v) { return x + v * randomMinus1To1(); }

// Each channel takes its own draw, in r, g, b, a order, and is then clamped. Base 0.9 with
// variance 0.3 spans 0.6 .. 1.2, so every draw above 1 becomes exactly 1.
_vxColor4F clampedColor(_vxColor4F base, _vxColor4F variance) {
    return {std::clamp(vary(base.r, variance.r), 0.0f, 1.0f), std::clamp(vary(base.g, variance.g), 0.0f, 1.0f),
            std::clamp(vary(base.b, variance.b), 0.0f, 1.0f), std::clamp(vary(base.a, variance.a), 0.0f, 1.0f)};
}

/// Change per second from start to end over life; a particle without life does not change.
float perSecond(float start, float end, double life) { return life > 0 ? float((end - start) / life) : 0.0f; }

// "fx/boom.plist" gives "fx". A name with no slash gives the empty string, which callers treat as
// "no directory".
std::string directoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Every numeric list parameter passes through here, narrowed from the list's real value to float.
float readFloat(const platform::PropertyList& dictionary, const char* key) {
    return float(dictionary[key].asReal());
}

_vxColor4F readColor(const platform::PropertyList& dictionary, const char* prefix) {
    // Keys are built on the stack: a system made from a cached list allocates nothing here.
    const auto channel = [&](const char* name) {
        // The longest key built here, "finishColorVarianceAlpha", is 24 characters, well inside
        // the buffer.
        char key[64];
        std::snprintf(key, sizeof key, "%s%s", prefix, name);
        return readFloat(dictionary, key);
    };
    // Produces keys such as "startColorRed" or "finishColorVarianceAlpha".
    return {channel("Red"), channel("Green"), channel("Blue"), channel("Alpha")};
}

/// Particle lists by full path, parsed once: the game makes a system from the same few
/// lists for every explosion. A list that cannot be read is remembered as such until its
/// file changes, so it is parsed and logged once. Bounded; a full cache simply starts again.
struct CachedList {
    // Compared for equality only: a different stamp means the entry is stale and the file is
    // parsed again.
    VXFileStamp stamp;
    std::shared_ptr<const platform::PropertyList> dictionary;  ///< null: the file is not a list
};
// Reaching this many distinct paths empties the whole cache before the next entry is added.
constexpr size_t kMaxCachedLists = 32;

/// The parsed list at fullPath (named plistFile), read again when the file changed; nullptr
/// when unreadable.
std::shared_ptr<const platform::PropertyList> parsedList(const std::string& plistFile, const std::string& fullPath) {
    // One cache shared by every system in the process.
    static std::map<std::string, CachedList> lists;
    const std::optional<VXFileStamp> stamp = VXFileStamp::of(fullPath);
    // A file with no stamp (absent) is never looked up, so it can never be served from the cache.
    const auto cached = stamp ? lists.find(fullPath) : lists.end();
    // Also returns a remembered null, so an unreadable but unchanged file is neither parsed nor
    // logged again.
    if (cached != lists.end() && cached->second.stamp == *stamp) return cached->second.dictionary;
    std::shared_ptr<const platform::PropertyList> dictionary;
    if (stamp) {
        auto parsed = std::make_shared<const platform::PropertyList>(platform::PropertyList::fromFile(fullPath));
        // A parse that does not yield a dictionary leaves dictionary null and counts as
        // unreadable.
        if (parsed->isDictionary()) dictionary = std::move(parsed);
    }
    if (!dictionary) logLine("VXParticleSystem: cannot read particle list '%s'", plistFile.c_str());
    // Missing files are not stored, so each request for one is looked up and logged again.
    if (!stamp) return nullptr;
    // The stale entry is erased before the size test. With 32 entries, re-reading a changed file
    // drops to 31 and avoids clearing the cache.
    if (cached != lists.end()) lists.erase(cached);
    if (lists.size() >= kMaxCachedLists) lists.clear();
    // Null dictionaries are stored too; that is what makes the failure log happen once per file
    // version.
    lists.emplace(fullPath, CachedList{*stamp, dictionary});
    return dictionary;
}

}  // namespace

VXParticleSystem* VXParticleSystem::particleWithFile(const std::string& plistFile) {
    return vxCreate<VXParticleSystem>([&](VXParticleSystem& system) { return system.initWithFile(plistFile); });
}

VXParticleSystem* VXParticleSystem::particleWithTotalParticles(uint64_t numberOfParticles) {
    return vxCreate<VXParticleSystem>(
        [&](VXParticleSystem& system) { return system.initWithTotalParticles(numberOfParticles); });
}

// A default capacity of 150 particles.
bool VXParticleSystem::init() { return initWithTotalParticles(150); }

bool VXParticleSystem::initWithTotalParticles(uint64_t numberOfParticles) {
    if (!VXNode::init()) return false;
    // Checked before calloc, so the capacity (and therefore the allocation) never exceeds 16384 ×
    // 120 bytes.
    if (numberOfParticles == 0 || numberOfParticles > kVXParticleMaxCapacity) {
        logLine("VXParticleSystem: refusing a capacity of %llu particles (1 .. %llu)",
                static_cast<unsigned long long>(numberOfParticles),
                static_cast<unsigned long long>(kVXParticleMaxCapacity));
        return false;
    }
    // calloc zero-fills the block, so records never born hold zeros, including atlasIndex.
    _particles = static_cast<sVXParticle*>(std::calloc(numberOfParticles, sizeof(sVXParticle)));
    if (!_particles) return false;
    // _allocatedParticles remembers the block's size, so setTotalParticles can move the capacity
    // within it without reallocating.
    _totalParticles = _allocatedParticles = numberOfParticles;
    _active = true;
    // Defaults are set here, so initWithDictionary, which calls this first, starts from them and
    // then overwrites what the list holds.
    _blendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    _positionType = kVXPositionTypeFree;
    _emitterMode = kVXParticleModeGravity;
    _autoRemoveOnFinish = false;
    scheduleUpdateWithPriority(kUpdatePriority);
    return true;
}

bool VXParticleSystem::initWithFile(const std::string& plistFile) {
    const std::string fullPath = VXFileUtils::sharedFileUtils()->fullPathForFilename(plistFile);
    // Held while the system is made: a nested load may replace the cache entry.
    const std::shared_ptr<const platform::PropertyList> dictionary = parsedList(plistFile, fullPath);
    if (!dictionary) return false;
    // Set before initWithDictionary so loadTexture can cache an embedded image under the list's
    // own full path.
    _plistFile = fullPath;
    // The directory comes from the name as given: "fx/boom.plist" makes textures resolve under
    // "fx".
    return initWithDictionary(*dictionary, directoryOf(plistFile));
}

bool VXParticleSystem::initWithDictionary(const platform::PropertyList& dictionary) {
    // _plistFile stays empty unless initWithFile set it, so an embedded image is keyed by the
    // texture name instead.
    return initWithDictionary(dictionary, "");
}

bool VXParticleSystem::initWithDictionary(const platform::PropertyList& dictionary, const std::string& dirname) {
    if (!dictionary.isDictionary()) {
        logLine("VXParticleSystem: particle list is not a dictionary");
        return false;
    }
    // The capacity sizes the allocation, so it is checked before anything is made of it.
    const int64_t maxParticles = dictionary["maxParticles"].asInteger();
    // The sign is tested before the unsigned cast, so −1 is refused rather than becoming a huge
    // capacity.
    if (maxParticles <= 0 || uint64_t(maxParticles) > kVXParticleMaxCapacity) {
        logLine("VXParticleSystem: refusing maxParticles %lld (1 .. %llu)", static_cast<long long>(maxParticles),
                static_cast<unsigned long long>(kVXParticleMaxCapacity));
        return false;
    }
    // Allocates the records, schedules the update and restores every default before the list's
    // values are read.
    if (!initWithTotalParticles(uint64_t(maxParticles))) return false;

    _angle = readFloat(dictionary, "angle");
    _angleVar = readFloat(dictionary, "angleVariance");
    _duration = readFloat(dictionary, "duration");
    // These overwrite the default pair with whatever integers the list holds.
    _blendFunc.src = GLenum(dictionary["blendFuncSource"].asInteger());
    _blendFunc.dst = GLenum(dictionary["blendFuncDestination"].asInteger());
    _startColor = readColor(dictionary, "startColor");
    _startColorVar = readColor(dictionary, "startColorVariance");
    _endColor = readColor(dictionary, "finishColor");
    _endColorVar = readColor(dictionary, "finishColorVariance");
    _startSize = readFloat(dictionary, "startParticleSize");
    _startSizeVar = readFloat(dictionary, "startParticleSizeVariance");
    _endSize = readFloat(dictionary, "finishParticleSize");
    _endSizeVar = readFloat(dictionary, "finishParticleSizeVariance");
    // The list's source position becomes the node's position. _sourcePosition stays zero, so
    // births spread only by posVar around the node's origin.
    setPosition(CGPointMake(readFloat(dictionary, "sourcePositionx"), readFloat(dictionary, "sourcePositiony")));
    _posVar = CGPointMake(readFloat(dictionary, "sourcePositionVariancex"),
                          readFloat(dictionary, "sourcePositionVariancey"));
    _startSpin = readFloat(dictionary, "rotationStart");
    _startSpinVar = readFloat(dictionary, "rotationStartVariance");
    _endSpin = readFloat(dictionary, "rotationEnd");
    _endSpinVar = readFloat(dictionary, "rotationEndVariance");
    // A value other than 0 or 1 reads neither group and leaves _mode zeroed. initParticle and
    // update then run the radius branch, because they only test for gravity.
    _emitterMode = dictionary["emitterType"].asInteger();
    if (_emitterMode == kVXParticleModeGravity) {
        _mode.A.gravity = CGPointMake(readFloat(dictionary, "gravityx"), readFloat(dictionary, "gravityy"));
        _mode.A.speed = readFloat(dictionary, "speed");
        _mode.A.speedVar = readFloat(dictionary, "speedVariance");
        _mode.A.radialAccel = readFloat(dictionary, "radialAcceleration");
        _mode.A.radialAccelVar = readFloat(dictionary, "radialAccelVariance");
        _mode.A.tangentialAccel = readFloat(dictionary, "tangentialAcceleration");
        _mode.A.tangentialAccelVar = readFloat(dictionary, "tangentialAccelVariance");
    } else if (_emitterMode == kVXParticleModeRadius) {
        // maxRadius is the start and minRadius the end, so particles travel from the larger radius
        // toward the smaller.
        _mode.B.startRadius = readFloat(dictionary, "maxRadius");
        _mode.B.startRadiusVar = readFloat(dictionary, "maxRadiusVariance");
        _mode.B.endRadius = readFloat(dictionary, "minRadius");
        // The list has no key for this, so the end radius never varies.
        _mode.B.endRadiusVar = 0;
        _mode.B.rotatePerSecond = readFloat(dictionary, "rotatePerSecond");
        _mode.B.rotatePerSecondVar = readFloat(dictionary, "rotatePerSecondVariance");
    }
    _life = readFloat(dictionary, "particleLifespan");
    _lifeVar = readFloat(dictionary, "particleLifespanVariance");
    // A life of 0 means an unbounded rate: every update fills the system (and its particles die at once).
    _emissionRate = _life != 0 ? float(_totalParticles) / _life : std::numeric_limits<float>::infinity();

    // Only standalone systems load a texture. _opacityModifyRGB is reset first so a list with no
    // usable texture ends with it false.
    if (!_batchNode) {
        _opacityModifyRGB = false;
        loadTexture(dictionary, dirname, _plistFile);
    }
    return true;
}

void VXParticleSystem::loadTexture(const platform::PropertyList& dictionary, const std::string& dirname,
                                   const std::string& textureKey) {
    std::string textureName = dictionary["textureFileName"].asString();
    // With dirname "fx", "spark.png" becomes "fx/spark.png", while "fx/spark.png" is left as is.
    if (!textureName.empty() && !dirname.empty() && directoryOf(textureName) != dirname)
        textureName = dirname + "/" + textureName;
    VXTextureCache* cache = VXTextureCache::sharedTextureCache();
    if (!textureName.empty()) {
        // Names from data stay inside the resources.
        if (!VXFileUtils::isSafeResourceName(textureName)) {
            logLine("VXParticleSystem: refusing texture file name '%s'", textureName.c_str());
        } else if (VXTexture2D* texture = cache->addImage(textureName)) {
            setTexture(texture);
            return;
        }
    }
    const std::string encoded = dictionary["textureImageData"].asString();
    if (encoded.empty()) return;

    // The embedded image belongs to this list: cached under the list's path (or the texture
    // name for a list from memory; not cached when it has neither).
    const std::string key = !textureKey.empty() ? textureKey : textureName;
    if (!key.empty()) {
        // A list loaded again reuses the texture decoded the first time and skips all decoding.
        if (VXTexture2D* cached = cache->textureForKey(key)) {
            setTexture(cached);
            return;
        }
    }
    uint8_t* compressed = nullptr;
    // base64Decode allocates the buffer; it is freed unconditionally just below, whatever the
    // inflate result.
    const size_t compressedLength = base64Decode(encoded.data(), encoded.size(), &compressed);
    uint8_t* bytes = nullptr;
    // A decoded length of 0 skips inflation, and an inflated length of 0 skips decoding; both end
    // in the log below.
    const size_t length = compressedLength
                              ? inflateMemoryWithHint(compressed, compressedLength, &bytes, kVXInflateDefaultHint,
                                                      kMaxEmbeddedImageBytes)
                              : 0;
    std::free(compressed);
    std::optional<platform::CGImage> image;
    if (length) {
        // A negative reported size is clamped to 0 before the unsigned conversion instead of
        // wrapping to a huge limit.
        const auto maxDimension = uint32_t(std::max(VXConfiguration::sharedConfiguration()->maxTextureSize(), 0));
        image = platform::decodeImageData(bytes, length, maxDimension, "textureImageData");
    }
    // The decoder has returned, so the inflated bytes are no longer needed on either path.
    std::free(bytes);
    if (!image) {
        logLine("VXParticleSystem: cannot decode the embedded texture of '%s'",
                key.empty() ? "particle list" : key.c_str());
        return;
    }
    // If the cache returns nothing, the system keeps its previous texture with no log.
    if (VXTexture2D* texture = cache->addCGImage(&*image, key)) setTexture(texture);
}

// The block comes from calloc; free(nullptr) also covers an init that failed before allocating.
VXParticleSystem::~VXParticleSystem() { std::free(_particles); }

std::string VXParticleSystem::description() const {
    char text[128];
    std::snprintf(text, sizeof text, "<%s = %p | Tag = %lld>", className(), static_cast<const void*>(this),
                  static_cast<long long>(_tag));
    return text;
}

// Running.

bool VXParticleSystem::addParticle() {
    // The new particle takes the first free record, directly after the living ones.
    if (isFull()) return false;
    initParticle(&_particles[_particleCount]);
    ++_particleCount;
    return true;
}

void VXParticleSystem::initParticle(sVXParticle* particle) {
    // Life never goes below 0. A zero life makes every per-second delta 0, and the particle is
    // removed at the next update.
    particle->timeToLive = std::max(0.0f, vary(_life, _lifeVar));
    const double life = particle->timeToLive;

    // Births sit around the source, in the emitter's space. startPos below records where the
    // emitter was at birth.
    particle->pos.x = vary(float(_sourcePosition.x), float(_posVar.x));
    particle->pos.y = vary(float(_sourcePosition.y), float(_posVar.y));

    const _vxColor4F start = clampedColor(_startColor, _startColorVar);
    const _vxColor4F end = clampedColor(_endColor, _endColorVar);
    particle->color = start;
    particle->deltaColor = {perSecond(start.r, end.r, life), perSecond(start.g, end.g, life),
                            perSecond(start.b, end.b, life), perSecond(start.a, end.a, life)};

    const float startSize = std::max(0.0f, vary(_startSize, _startSizeVar));
    particle->size = startSize;
    // The sentinel is compared with the base end size, and then no end-size draw happens. A
    // sentinel list therefore shifts every later draw by two.
    if (_endSize == kVXParticleStartSizeEqualToEndSize) {
        particle->deltaSize = 0;
    } else {
        const float endSize = std::max(0.0f, vary(_endSize, _endSizeVar));
        particle->deltaSize = perSecond(startSize, endSize, life);
    }

    const float startSpin = vary(_startSpin, _startSpinVar);
    const float endSpin = vary(_endSpin, _endSpinVar);
    particle->rotation = startSpin;
    particle->deltaRotation = perSecond(startSpin, endSpin, life);

    // For grouped systems startPos is left as the record already held it; update reads it only for
    // free and relative systems.
    if (_positionType == kVXPositionTypeFree)
        particle->startPos = convertToWorldSpace(CGPointZero);
    else if (_positionType == kVXPositionTypeRelative)
        particle->startPos = _position;

    // One angle, in radians, serves both modes: a launch direction in gravity mode, a starting
    // angle on the circle in radius mode.
    const float a = vary(_angle, _angleVar) * kDegreesToRadians;
    if (_emitterMode == kVXParticleModeGravity) {
        const float speed = vary(_mode.A.speed, _mode.A.speedVar);
        // The velocity is speed times the unit vector at angle a: angle 90 with speed 100 gives
        // about (0, 100) points per second.
        particle->mode.A.dir = CGPointMake(std::cos(a) * speed, std::sin(a) * speed);
        particle->mode.A.radialAccel = vary(_mode.A.radialAccel, _mode.A.radialAccelVar);
        particle->mode.A.tangentialAccel = vary(_mode.A.tangentialAccel, _mode.A.tangentialAccelVar);
    } else {
        const float startRadius = vary(_mode.B.startRadius, _mode.B.startRadiusVar);
        const float endRadius = vary(_mode.B.endRadius, _mode.B.endRadiusVar);
        particle->mode.B.radius = startRadius;
        // Unlike size, the end radius is drawn even with the sentinel, so the number of draws is
        // the same either way.
        particle->mode.B.deltaRadius = _mode.B.endRadius == kVXParticleStartRadiusEqualToEndRadius
                                           ? 0.0f
                                           : perSecond(startRadius, endRadius, life);
        particle->mode.B.angle = a;
        particle->mode.B.degreesPerSecond = vary(_mode.B.rotatePerSecond, _mode.B.rotatePerSecondVar) * kDegreesToRadians;
    }
}

void VXParticleSystem::stopSystem() {
    _active = false;
    // Elapsed is set to the duration so the system reads as finished. Zeroing the counter keeps
    // leftover time from bursting when emission resumes.
    _elapsed = _duration;
    _emitCounter = 0;
}

void VXParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0;
    // A zero life fails the ≤ 0 test at the next update, so every particle is removed there even
    // with dt 0. The count itself changes only then.
    for (uint64_t i = 0; i < _particleCount; ++i) _particles[i].timeToLive = 0;
}

void VXParticleSystem::restartSystem() {
    assert(!_batchNode && "a batched system's particles are counted by its batch");
    // Zeroing the count reuses the records from 0. Their old atlas indices matter only in a batch,
    // which the assertion excludes.
    _particleCount = 0;
    _particleIdx = 0;
    _emitCounter = 0;
    resetSystem();
    scheduleUpdateWithPriority(kUpdatePriority);
}

void VXParticleSystem::update(double dt) {
    if (_active && _emissionRate != 0) {
        // Seconds per particle. At 100 per second the rate is 0.01; a counter of 0 plus dt 0.035
        // births 3 particles and carries 0.005 over.
        const float rate = 1.0f / _emissionRate;
        // A full system accumulates no time, so freed records are refilled at the normal rate
        // rather than in a burst.
        if (_particleCount < _totalParticles) {
            _emitCounter += float(dt);
            while (_emitCounter > rate) {
                addParticle();
                _emitCounter -= rate;
                if (isFull()) break;
            }
        }
        _elapsed += float(dt);
        // Tested after this frame's emission, so the frame that crosses the duration still emits.
        if (_duration != kVXParticleDurationInfinity && _duration < _elapsed) stopSystem();
    }

    // After the loop this equals the number of particles passed to the hook this frame.
    _particleIdx = 0;
    CGPoint current = CGPointZero;
    // The emitter's reference point, chosen by the same rule that set each particle's startPos at
    // birth.
    if (_positionType == kVXPositionTypeFree)
        current = convertToWorldSpace(CGPointZero);
    else if (_positionType == kVXPositionTypeRelative)
        current = _position;

    // A hidden system neither ages nor removes its particles: they stay frozen until it is shown
    // again.
    if (_visible) {
        while (_particleIdx < _particleCount) {
            sVXParticle* p = &_particles[_particleIdx];
            p->timeToLive -= dt;
            if (p->timeToLive <= 0) {
                // The last record now sits at this index, so the index is not advanced and the
                // moved particle is aged in its turn.
                removeParticle(_particleIdx);
                if (_particleCount == 0 && _autoRemoveOnFinish) {
                    // Removal may drop the last owner; the system must outlive this update.
                    Ref<VXParticleSystem> keep(this);
                    unscheduleUpdate();
                    removeFromParentAndCleanup(true);
                    return;
                }
                continue;
            }
            if (_emitterMode == kVXParticleModeGravity) {
                CGPoint radial = CGPointZero;
                // A particle exactly at the origin keeps a zero radial vector, avoiding a division
                // by zero; its tangential vector is zero too.
                if (p->pos.x != 0 || p->pos.y != 0) {
                    const double length = std::hypot(p->pos.x, p->pos.y);
                    radial = CGPointMake(p->pos.x / length, p->pos.y / length);
                }
                // The radial unit vector rotated 90° counter-clockwise.
                const CGPoint tangential = CGPointMake(-radial.y, radial.x);
                const double radialAccel = p->mode.A.radialAccel, tangentialAccel = p->mode.A.tangentialAccel;
                const CGPoint accel = CGPointMake(
                    radial.x * radialAccel + tangential.x * tangentialAccel + _mode.A.gravity.x,
                    radial.y * radialAccel + tangential.y * tangentialAccel + _mode.A.gravity.y);
                // Velocity is updated before position, so the position step already uses this
                // frame's acceleration.
                p->mode.A.dir.x += accel.x * dt;
                p->mode.A.dir.y += accel.y * dt;
                p->pos.x += p->mode.A.dir.x * dt;
                p->pos.y += p->mode.A.dir.y * dt;
            } else {
                p->mode.B.angle = float(p->mode.B.angle + p->mode.B.degreesPerSecond * dt);
                p->mode.B.radius = float(p->mode.B.radius + p->mode.B.deltaRadius * dt);
                // The sign puts angle 0 at (−radius, 0), on the emitter's left.
                p->pos.x = -std::cos(double(p->mode.B.angle)) * p->mode.B.radius;
                p->pos.y = -std::sin(double(p->mode.B.angle)) * p->mode.B.radius;
            }
            p->color.r = float(p->color.r + p->deltaColor.r * dt);
            p->color.g = float(p->color.g + p->deltaColor.g * dt);
            p->color.b = float(p->color.b + p->deltaColor.b * dt);
            p->color.a = float(p->color.a + p->deltaColor.a * dt);
            // Size is floored at 0 while the colour channels may leave 0..1, which is why
            // particles born with a zero life get zero deltas.
            p->size = float(std::max(0.0, p->size + p->deltaSize * dt));
            p->rotation = float(p->rotation + p->deltaRotation * dt);

            CGPoint newPosition = p->pos;
            // The particle is shifted back by however far the reference point moved since its
            // birth. Born with the emitter at (100, 0) and drawn with it at (150, 0), x drops by
            // 50, so the particle stays put. Grouped particles get no shift and move with the
            // emitter.
            if (_positionType == kVXPositionTypeFree || _positionType == kVXPositionTypeRelative) {
                newPosition.x -= current.x - p->startPos.x;
                newPosition.y -= current.y - p->startPos.y;
            }
            // A batch draws in its own space, so the system's offset goes into each particle.
            if (_batchNode) {
                newPosition.x += _position.x;
                newPosition.y += _position.y;
            }
            updateQuadWithParticle(p, newPosition);
            ++_particleIdx;
        }
    }
    // A batched system's drawing is finished by its batch, so the hook runs only for standalone
    // systems.
    if (!_batchNode) postStep();
}

void VXParticleSystem::removeParticle(uint64_t index) {
    // Precondition: index < _particleCount, which is therefore at least 1.
    const uint64_t last = _particleCount - 1;
    // Read before the copy below overwrites the dead record's atlas index.
    const uint64_t deadAtlasIndex = _particles[index].atlasIndex;
    // Swap-remove: constant time, and the order of the living particles is not kept.
    if (index != last) _particles[index] = _particles[last];
    if (_batchNode) {
        // The records keep a permutation of the system's quads: the freed quad goes to the freed record.
        _batchNode->disableParticle(_atlasIndex + deadAtlasIndex);
        _particles[last].atlasIndex = deadAtlasIndex;
    }
    --_particleCount;
}

// Texture and blending.

void VXParticleSystem::setTexture(VXTexture2D* texture) {
    // Re-setting the same texture skips the assignment, but the blend is recomputed either way.
    if (_texture.get() != texture) _texture = texture;
    updateBlendFunc();
}

void VXParticleSystem::setBlendFunc(_vxBlendFunc blendFunc) {
    if (_blendFunc == blendFunc) return;
    _blendFunc = blendFunc;
    updateBlendFunc();
}

void VXParticleSystem::updateBlendFunc() {
    _opacityModifyRGB = false;
    // Only the default pair is adapted; any other pair, or no texture, leaves it alone with
    // _opacityModifyRGB false.
    if (!_texture || _blendFunc != _vxBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}) return;
    // Premultiplied texels keep {ONE, …} and colours are premultiplied instead; for plain texels
    // the source factor becomes SRC_ALPHA.
    if (_texture->hasPremultipliedAlpha())
        _opacityModifyRGB = true;
    else
        _blendFunc = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
}

// Unlike setBlendFunc, this never calls updateBlendFunc, so _opacityModifyRGB keeps its previous
// value.
void VXParticleSystem::setBlendAdditive(bool additive) {
    if (additive)
        _blendFunc = {GL_SRC_ALPHA, GL_ONE};
    else if (_texture && !_texture->hasPremultipliedAlpha())
        _blendFunc = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    else
        _blendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
}

bool VXParticleSystem::blendAdditive() const { return _blendFunc == _vxBlendFunc{GL_SRC_ALPHA, GL_ONE}; }

// Batching and capacity.

void VXParticleSystem::setBatchNode(VXParticleBatchNode* batchNode) {
    if (_batchNode == batchNode) return;
    _batchNode = batchNode;
    // Leaving a batch (null) keeps the records' current atlas indices.
    if (batchNode) numberParticlesForBatch();
}

void VXParticleSystem::numberParticlesForBatch() {
    // Every record up to the capacity is numbered, not only the living ones, so each quad in the
    // system's range has exactly one record.
    for (uint64_t i = 0; i < _totalParticles; ++i) _particles[i].atlasIndex = i;
}

bool VXParticleSystem::canChangeTotalParticles(uint64_t total) const {
    // Re-setting the current capacity is allowed while batched.
    if (_batchNode && total != _totalParticles) {
        logLine("VXParticleSystem: refusing to resize %s to %llu particles inside a batch", description().c_str(),
                static_cast<unsigned long long>(total));
        return false;
    }
    return true;
}

void VXParticleSystem::setTotalParticles(uint64_t total) {
    if (!canChangeTotalParticles(total)) return;
    if (total > _allocatedParticles) {
        logLine("VXParticleSystem: refusing %llu particles: only %llu are allocated",
                static_cast<unsigned long long>(total), static_cast<unsigned long long>(_allocatedParticles));
        return;
    }
    _totalParticles = total;
    // Particles past the new capacity would be drawn from quads the buffers no longer hold.
    _particleCount = std::min(_particleCount, total);
    _particleIdx = std::min(_particleIdx, total);
}
