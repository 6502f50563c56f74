#pragma once
// Receives acceleration readings (in g, device axes) from the acceleration source.

/// One reading.
struct VXAcceleration {
    double x = 0, y = 0, z = 0;
    double timestamp = 0;
};

class VXAccelerometerDelegate {
public:
    virtual ~VXAccelerometerDelegate() = default;
    virtual void accelerometerDidAccelerate(const VXAcceleration&) {}
};
