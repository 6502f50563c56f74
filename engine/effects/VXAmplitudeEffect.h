#pragma once
// What the effects with a strength share: an amplitude and an amplitude rate (1 until an
// amplitude action drives it); the strength in their formulas is amplitude × rate.

// STD
#include <cmath>
#include <cstdint>

// Vexel
#include "engine/runtime/VXAction.h"
#include "platform/CGGeometry.h"

/// Base: VXGrid3DAction or VXTiledGrid3DAction.
template <class Base>
class VXAmplitudeEffect : public Base {
public:
    float amplitude() const { return _amplitude; }
    void setAmplitude(float amplitude) { _amplitude = amplitude; }
    float amplitudeRate() const { return _amplitudeRate; }
    void setAmplitudeRate(float rate) override { _amplitudeRate = rate; }
    float getAmplitudeRate() const override { return _amplitudeRate; }

protected:
    VXAmplitudeEffect() = default;
    /// Sets the duration, grid size and amplitude; the rate starts at 1.
    bool initWithAmplitude(double duration, CGSize gridSize, float amplitude) {
        if (!Base::initWithDuration(duration, gridSize)) return false;
        _amplitude = amplitude;
        _amplitudeRate = 1.0f;
        return true;
    }
    float strength() const { return _amplitude * _amplitudeRate; }

    float _amplitude = 0;
    float _amplitudeRate = 1.0f;
};

/// Effects made of a count of waves (or jumps) and an amplitude: their constructors and copy.
/// A: the effect class; Base: VXGrid3DAction or VXTiledGrid3DAction.
template <class A, class Base>
class VXWaveEffect : public VXAmplitudeEffect<Base> {
public:
    static A* actionWithDuration(double duration, CGSize gridSize, uint64_t waves, float amplitude) {
        return vxCreate<A>([&](A& a) { return a.initWithDuration(duration, gridSize, waves, amplitude); });
    }
    bool initWithDuration(double duration, CGSize gridSize, uint64_t waves, float amplitude) {
        if (!this->initWithAmplitude(duration, gridSize, amplitude)) return false;
        _waves = waves;
        return true;
    }
    /// Older argument order.
    static A* actionWithWaves(int32_t waves, float amplitude, CGSize gridSize, double duration) {
        return actionWithDuration(duration, gridSize, static_cast<uint64_t>(waves), amplitude);
    }
    bool initWithWaves(int32_t waves, float amplitude, CGSize gridSize, double duration) {
        return initWithDuration(duration, gridSize, static_cast<uint64_t>(waves), amplitude);
    }

    /// Same duration, grid size, count and amplitude; the rate back at 1.
    VXActionInterval* copy() const override {
        return actionWithDuration(this->_duration, this->_gridSize, _waves, this->_amplitude);
    }

protected:
    VXWaveEffect() = default;

    uint64_t _waves = 0;
};

/// sin(2π·t·count + phase): the argument formed in double, rounded to single precision.
inline float vxWaveSine(double t, uint64_t count, float phase) {
    return std::sin(static_cast<float>(2 * M_PI * t * static_cast<double>(count) + static_cast<double>(phase)));
}
