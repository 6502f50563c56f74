#pragma once
// Test actions and targets that write what is done to them into one shared log, so a
// test states a whole frame-by-frame story as a list of lines.

// STD
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/runtime/VXAction.h"

inline std::vector<std::string>& actionLog() {
    static std::vector<std::string> log;
    return log;
}
inline void logAction(const std::string& line) { actionLog().push_back(line); }

/// Starts every test with an empty log (objects of an earlier test may log as they go).
template <class Base = ::testing::Test>
class ActionLogTest : public Base {
protected:
    void SetUp() override { actionLog().clear(); }
};

/// A target that logs "<name>.free" when it is destroyed.
class Probe : public VXObject {
    VX_CLASS(Probe)

public:
    static Probe* probe(std::string name) {
        return vxCreate<Probe>([&](Probe& p) { p.name = std::move(name); return true; });
    }
    std::string name;

protected:
    Probe() = default;
    ~Probe() override { logAction(name + ".free"); }
};

/// Done after a number of steps; onStep and onStop run inside step and stop (re-entry).
class StepAction : public VXAction {
    VX_CLASS(StepAction)

public:
    static StepAction* named(std::string name, int steps, std::function<void()> onStep = {},
                             std::function<void()> onStop = {}) {
        return vxCreate<StepAction>([&](StepAction& a) {
            a._name = std::move(name);
            a._steps = steps;
            a._onStep = std::move(onStep);
            a._onStop = std::move(onStop);
            return a.init();
        });
    }
    void startWithTarget(VXObject* target) override { VXAction::startWithTarget(target); logAction(_name + ".start"); }
    void step(double) override {
        ++_stepped;
        logAction(_name + ".step");
        if (_onStep) _onStep();
    }
    bool isDone() const override {
        logAction(_name + ".done?");
        return _stepped >= _steps;
    }
    void stop() override {
        logAction(_name + ".stop");
        if (_onStop) _onStop();
        VXAction::stop();
    }

protected:
    StepAction() = default;
    ~StepAction() override { logAction(_name + ".free"); }

private:
    std::string _name;
    int _steps = 1;
    int _stepped = 0;
    std::function<void()> _onStep;
    std::function<void()> _onStop;
};

/// An interval action that logs its start, every update ("a.t=0.50") and its stop.
/// Its reverse is named with a prime, so a reversed tree shows in the log.
class UpdateRecorder : public VXActionInterval {
    VX_CLASS(UpdateRecorder)

public:
    static UpdateRecorder* named(std::string name, double duration) {
        return vxCreate<UpdateRecorder>([&](UpdateRecorder& a) {
            a._name = std::move(name);
            return a.initWithDuration(duration);
        });
    }
    UpdateRecorder* copy() const override { return named(_name, _duration); }
    UpdateRecorder* reverse() const override { return named(_name + "'", _duration); }
    void startWithTarget(VXObject* target) override {
        VXActionInterval::startWithTarget(target);
        logAction(_name + ".start");
    }
    void update(double t) override {
        char text[64];
        std::snprintf(text, sizeof text, "%s.t=%.2f", _name.c_str(), t);
        logAction(text);
    }
    void stop() override {
        logAction(_name + ".stop");
        VXActionInterval::stop();
    }

protected:
    UpdateRecorder() = default;

private:
    std::string _name;
};
