#pragma once
// A scene that writes its lifecycle calls, as "Name.call", into a log the test owns.

// STD
#include <string>
#include <vector>

// Vexel
#include "engine/runtime/VXScene.h"

class RecordingScene : public VXScene {
    VX_CLASS(RecordingScene)

public:
    static RecordingScene* sceneNamed(std::string name, std::vector<std::string>* log) {
        return vxCreate<RecordingScene>([&](RecordingScene& scene) {
            scene.name_ = std::move(name);
            scene.log_ = log;
            return scene.init();
        });
    }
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
};
