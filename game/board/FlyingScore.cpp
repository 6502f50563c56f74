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
    const double size = platform::MainScreen::idiom() == platform::DeviceIdiom::Tablet ? 50 : 35;
    VXLabelTTF* label = VXLabelTTF::labelWithString(std::to_string(points), "Helvetica", size);
    _image = label;
    if (!label) return nullptr;
    label->setColor({255, 255, 210});
    label->setPosition(_start);
    label->runAction(VXSpawn::actions({VXMoveTo::actionWithDuration(1.0, _end), VXFadeOut::actionWithDuration(1.3),
                                       VXScaleTo::actionWithDuration(1.0, 0.5f)}));
    return label;
}
