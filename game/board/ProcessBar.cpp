/*
 * Builds the time bar's layers and maps a value in [min, max] onto the progress timer's
 * percentage. An alert image flashes over the bar with a tick sound when alertOn is called.
 */
#include "game/board/ProcessBar.h"

// Vexel
#include "engine/actions/VXFadeOut.h"
#include "engine/graphics/VXLabelTTF.h"
#include "engine/graphics/VXProgressTimer.h"
#include "engine/graphics/VXSprite.h"

// Glintor
#include "game/board/EndlessRules.h"
#include "game/board/SoundEffect.h"

namespace {
/// Opacity of the alert image at the start of a flash, and the flash's fade.
constexpr uint8_t kAlertOpacity = 100;
constexpr double kAlertFadeSeconds = 0.8;
/// The tick of a flash.
constexpr int kAlertSound = 12;
}  // namespace

ProcessBar::ProcessBar() = default;
ProcessBar::~ProcessBar() = default;

bool ProcessBar::init() {
    if (!VXLayer::init()) return false;
    _alertBar = VXSprite::spriteWithSpriteFrameName("bar-alert.png");
    // The alert starts invisible; only alertOn raises its opacity before fading it.
    _alertBar->setOpacity(0);
    addChild(_alertBar.get(), 5);
    _processBar = VXProgressTimer::progressWithSprite(VXSprite::spriteWithSpriteFrameName("bar-normal.png"));
    _processBar->setType(VXProgressTimerType::Bar);
    // With the midpoint at the left edge and a change rate only in x, the bar grows horizontally
    // from the left.
    _processBar->setMidpoint(CGPointMake(0, 0.5));
    _processBar->setBarChangeRate(CGPointMake(1, 0));
    addChild(_processBar.get());
    addChild(VXSprite::spriteWithSpriteFrameName("barOutline.png"));
    return true;
}

void ProcessBar::setRangeFrom(float min, float max) {
    _min = min;
    _max = max;
}

void ProcessBar::setCurrentValue(float value) {
    _currentValue = EndlessRules::clampedTime(value, _min, _max);
    // The 0…1 share is scaled to the timer's 0…100. For example, range 0…60 with value 15 gives
    // 0.25, so 25.
    _processBar->setPercentage(percentage() * 100);
}

// An empty or inverted range gives 0 instead of dividing by zero or by a negative span.
float ProcessBar::percentage() const { return _max > _min ? (_currentValue - _min) / (_max - _min) : 0; }

void ProcessBar::alertOn() {
    _alertBar->setOpacity(kAlertOpacity);
    SoundEffect::sharedSoundEffect()->playSound(kAlertSound);
    _alertBar->runAction(VXFadeOut::actionWithDuration(kAlertFadeSeconds));
}

void ProcessBar::displayLabel(bool show) {
    // No label is created in this class, so this only acts once _label is set.
    if (_label) _label->setOpacity(show ? 255 : 0);
}
