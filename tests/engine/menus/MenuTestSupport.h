#pragma once
// A running scene on the director's real GL view (phone, 320 × 480 points) and touches
// delivered through the view, as the player's fingers arrive.

// STD
#include <string>

// Platform
#include "platform/TouchTracker.h"

// Vexel
#include "engine/menus/VXMenu.h"
#include "engine/menus/VXMenuItem.h"
#include "engine/runtime/VXScene.h"
#include "tests/support/DirectorViewTest.h"

class MenuFixture : public DirectorViewTest {
protected:
    void SetUp() override {
        DirectorViewTest::SetUp();
        scene = VXScene::node();
        director->runWithScene(scene);
        frame();
    }

    /// A finger change at a GL point of the 320 × 480 design.
    void touch(uint64_t contact, platform::TouchPhase phase, CGPoint gl) {
        tracker.report(contact, phase, {gl.x, 480 - gl.y}, now);
    }
    void tapGL(CGPoint gl) {
        touch(1, platform::TouchPhase::Began, gl);
        touch(1, platform::TouchPhase::Ended, gl);
    }

    VXScene* scene = nullptr;
    platform::TouchTracker tracker{[this](platform::TouchPhase phase, const platform::TouchSet& touches,
                                          const platform::TouchEvent& event) {
        view->handleTouches(phase, touches, event);
    }};
};

/// A plain item of a given size that writes "+name" when selected, "-name" when unselected
/// and "!name" when activated into a shared log.
class RecordingItem : public VXMenuItem {
    VX_CLASS(RecordingItem)

public:
    static RecordingItem* item(const std::string& name, std::string* log, CGSize size = {40, 40}) {
        return vxCreate<RecordingItem>([&](RecordingItem& item) {
            if (!item.initWithBlock([log, name](VXMenuItem*) { *log += "!" + name + " "; })) return false;
            item._name = name;
            item._log = log;
            item.setContentSize(size);
            return true;
        });
    }
    void selected() override {
        VXMenuItem::selected();
        *_log += "+" + _name + " ";
    }
    void unselected() override {
        VXMenuItem::unselected();
        *_log += "-" + _name + " ";
    }

protected:
    RecordingItem() = default;

private:
    std::string _name;
    std::string* _log = nullptr;
};
