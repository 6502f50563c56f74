/*
 * Builds, or on later calls reuses, one points label and a combined move, fade and shrink action.
 * createScore resets opacity, scale and position before each run, so a reused label starts from
 * full view at the start point.
 */
#include "game/board/FlyingScore.h"

// STD
#include <string>

// Platform
#include "platform/MainScreen.h"

// Vexel
#include "engine/actions/VXFadeOut.h"
#include "engine/actions/VXMoveBy.h"
#include "engine/actions/VXScaleTo.h"
#include "engine/actions/VXSpawn.h"
#include "engine/graphics/VXLabelTTF.h"

Ref<FlyingScore> FlyingScore::flyingScore() { return vxNew<FlyingScore>(); }

FlyingScore::FlyingScore() = default;
FlyingScore::~FlyingScore() = default;

VXLabelTTF* FlyingScore::createScore(int points) {
    if (_image) {
        _image->setString(std::to_string(points));
    } else {
        const double size = platform::MainScreen::idiom() == platform::DeviceIdiom::Tablet ? 50 : 35;
        _image = VXLabelTTF::labelWithString(std::to_string(points), "Helvetica", size);
        // Returning here leaves the actions unmade, so the next call tries to make the label
        // again.
        if (!_image) return nullptr;
        _image->setColor({255, 255, 210});
    }
    if (_move) {
        // Only the move is given the new end: the spawn holds this same move, so the flight
        // follows without being rebuilt.
        _move->initWithDuration(1.0, _end);
    } else {
        _move = VXMoveTo::actionWithDuration(1.0, _end);
        _flight = VXSpawn::actions({_move.get(), VXFadeOut::actionWithDuration(1.3), VXScaleTo::actionWithDuration(1.0, 0.5f)});
    }
    _image->setOpacity(255);
    _image->setScale(1);
    _image->setPosition(_start);
    _image->runAction(_flight.get());
    return _image.get();
}
