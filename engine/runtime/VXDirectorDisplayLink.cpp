/*
 * Drives frames from a platform display link on the main run loop. startAnimation creates the link
 * with a callback into mainLoop, stopAnimation invalidates it and drops it, and calculateDeltaTime
 * takes dt from the difference between successive link timestamps.
 */
#include "engine/runtime/VXDirectorDisplayLink.h"

// STD
#include <algorithm>
#include <cmath>

// Platform
#include "platform/DisplayLink.h"
#include "platform/RunLoop.h"

VXDirectorDisplayLink::VXDirectorDisplayLink() = default;
VXDirectorDisplayLink::~VXDirectorDisplayLink() = default;

void VXDirectorDisplayLink::calculateDeltaTime() {
    const double timestamp = _displayLink ? _displayLink->timestamp() : 0;
    // The first frame (last time 0) or a requested zero gives dt 0.
    if (_nextDeltaTimeZero || _lastDisplayTime == 0) {
        _dt = 0;
        _nextDeltaTimeZero = false;
    } else {
        _dt = std::max(0.0, timestamp - _lastDisplayTime);
    }
    _lastDisplayTime = timestamp;
    // Wall time is recorded for calculateMPF only while statistics are shown.
    if (_displayStats) gettimeofday(&_lastUpdate, nullptr);
}

void VXDirectorDisplayLink::startAnimation() {
    VXDirector::startAnimation();
    // The base call sets the zero-delta flag even when a link is already running.
    if (_isAnimating) return;
    gettimeofday(&_lastUpdate, nullptr);
    _displayLink = std::make_unique<platform::DisplayLink>([this](double timestamp) { mainLoop(timestamp); });
    // 1 at 1/60 s, 15 at 0.25 s; the epsilon keeps 1/60 × 60 from flooring to 0.
    _displayLink->setFrameInterval(int(std::floor(_animationInterval * platform::DisplayLink::kRefreshRate + 1e-9)));
    _displayLink->addToRunLoop(platform::RunLoop::main());
    _isAnimating = true;
}

void VXDirectorDisplayLink::stopAnimation() {
    if (!_isAnimating) return;
    _displayLink->invalidate();
    _displayLink.reset();
    _isAnimating = false;
}

void VXDirectorDisplayLink::setAnimationInterval(double interval) {
    _animationInterval = interval;
    if (_displayLink) {
        // Restarts only when a link exists; otherwise the interval waits for the next start.
        stopAnimation();
        startAnimation();
    }
}

void VXDirectorDisplayLink::threadMainLoop() {
    if (!_displayLink) startAnimation();
    platform::RunLoop::main().run();
}
