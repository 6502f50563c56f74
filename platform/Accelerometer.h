#pragma once
// The device's accelerometer. A desktop has no such sensor: this stand-in keeps the update
// interval it is asked for and delivers no readings. Main thread only.

namespace platform {

class Accelerometer {
public:
    /// The process's one accelerometer.
    static Accelerometer& sharedAccelerometer() {
        static Accelerometer accelerometer;
        return accelerometer;
    }

    /// Seconds between readings; 0 (as often as the sensor can) until set.
    double updateInterval() const { return updateInterval_; }
    void setUpdateInterval(double seconds) { updateInterval_ = seconds; }

private:
    double updateInterval_ = 0;
};

}  // namespace platform
