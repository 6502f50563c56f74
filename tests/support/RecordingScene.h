#pragma once
// A scene that writes its lifecycle calls, as "Name.call", into a log the test owns; it can
// also pose as a transition to the director.

// STD
#include <string>
#include <vector>

// Vexel
#include "engine/runtime/VXScene.h"

class RecordingScene : public VXScene {
    VX_CLASS(RecordingScene)

public:
    static RecordingScene* sceneNamed(std::string name, std::vector<std::string>* log, bool transition = false) {
        return vxCreate<RecordingScene>([&](RecordingScene& scene) {
            scene.name_ = std::move(name);
            scene.log_ = log;
            scene.transition_ = transition;
            return scene.init();
        });
    }
    bool isTransitionScene() const override { return transition_; }
    void onEnter() override { record("onEnter"); VXScene::onEnter(); }
    void onEnterTransitionDidFinish() override { record("onEnterTransitionDidFinish"); VXScene::onEnterTransitionDidFinish(); }
    void onExitTransitionDidStart() override { record("onExitTransitionDidStart"); VXScene::onExitTransitionDidStart(); }
    void onExit() override { record("onExit"); VXScene::onExit(); }
    void cleanup() override { record("cleanup"); VXScene::cleanup(); }

    const std::string& name() const { return name_; }

protected:
    RecordingScene() = default;

private:
    void record(const char* call) { log_->push_back(name_ + "." + call); }
    std::string name_;
    std::vector<std::string>* log_ = nullptr;
    bool transition_ = false;
};
