#include "game/app/StandInGameScene.h"

// STD
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

// Platform
#include "platform/AtomicFile.h"
#include "platform/KeyedArchive.h"
#include "platform/UserDefaults.h"

// Vexel
#include "engine/graphics/VXParticleSystemQuad.h"
#include "engine/graphics/VXSprite.h"
#include "engine/runtime/ScreenInfo.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXFileUtils.h"

// Glintor
#include "game/board/EndlessBoardLayer.h"
#include "game/board/GameControl.h"
#include "game/board/GameStatus.h"
#include "game/board/NormalBoardLayer.h"
#include "game/board/SoundEffect.h"

namespace {
/// The archive's root key.
constexpr const char* kRootKey = "SavedGame";
constexpr int32_t kEndless = 1;
/// The background and its drifting particles sit under the board.
constexpr int64_t kBackgroundZ = 0;
constexpr int64_t kBoardZ = 10;
}  // namespace

StandInGameScene::StandInGameScene() = default;
StandInGameScene::~StandInGameScene() = default;

std::string StandInGameScene::saveFilePath() {
    const GameControl* control = GameControl::sharedGameControl();
    char name[64];
    std::snprintf(name, sizeof name, "SavedGame-%d-%d-%d.plist", control->mode(), control->boardSize(),
                  control->numberOfColor());
    return platform::UserDefaults::directory() + "/" + name;
}

bool StandInGameScene::init() {
    if (!VXScene::init()) return false;
    const GameControl* control = GameControl::sharedGameControl();
    _status = loadSavedGame();
    if (!_status) _status = vxNew<GameStatus>();
    _status->setMode(control->mode());
    _status->setBoardSize(control->boardSize());
    _status->setNumberOfColor(control->numberOfColor());
    if (!_status->isResume()) dealNewGame();
    addBackground();
    startBoard();
    SoundEffect::sharedSoundEffect()->playMusic(control->mode() == kEndless ? 2 : 1);
    return true;
}

Ref<GameStatus> StandInGameScene::loadSavedGame() {
    uint8_t* bytes = nullptr;
    const long length = loadFileIntoMemory(saveFilePath(), &bytes);
    if (length <= 0) return nullptr;
    const std::vector<uint8_t> data(bytes, bytes + length);
    std::free(bytes);
    const std::optional<platform::KeyedUnarchiver> top = platform::KeyedUnarchiver::forReadingWithData(data, saveFilePath());
    if (!top) return nullptr;
    const std::optional<platform::KeyedUnarchiver> fields = top->decoderForObject(kRootKey, "GameStatus");
    if (!fields) return nullptr;
    Ref<GameStatus> status = vxNew<GameStatus>([&](GameStatus& s) { return s.initWithCoder(*fields); });
    return status && status->isResume() ? status : nullptr;
}

void StandInGameScene::dealNewGame() {
    _status->reset();
    dealLevel();
    _status->setIsResume(true);
    saveGame();
}

void StandInGameScene::dealLevel() {
    _status->generateBoardMapWithRandomColor(!GameControl::sharedGameControl()->isFixedColor());
}

void StandInGameScene::addBackground() {
    const CGSize size = VXDirector::sharedDirector()->winSize();
    const CGPoint centre = CGPointMake(size.width * 0.5, size.height * 0.5);
    if (VXSprite* background = VXSprite::spriteWithFile(ScreenInfo::isPhoneX() ? "backgroundA.jpg" : "background.jpg")) {
        background->setPosition(centre);
        addChild(background, kBackgroundZ);
    }
    if (VXParticleSystemQuad* drift = VXParticleSystemQuad::particleWithFile("backgroundEffect.plist")) {
        drift->setPosition(centre);
        addChild(drift, kBackgroundZ);
    }
}

void StandInGameScene::startBoard() {
    // The old board may be the caller (its end callback): keep it alive until this returns.
    Ref<BoardLayer> old = _board;
    if (old) old->removeFromParentAndCleanup(true);
    if (_status->mode() == kEndless)
        _board = EndlessBoardLayer::node();
    else
        _board = NormalBoardLayer::node();
    _board->setStatus(_status.get());
    _board->setDelegate(this);
    addChild(_board.get(), kBoardZ);
    _board->createGame();
}

void StandInGameScene::beginGameOver() {
    _status->setIsResume(false);
    saveGame();
}

void StandInGameScene::gameOver() {
    _status->setIsResume(false);
    saveGame();
    dealNewGame();
    startBoard();
}

void StandInGameScene::nextLevel() {
    _status->setLevel(_status->level() + 1);
    dealLevel();
    saveGame();
    startBoard();
}

void StandInGameScene::onExit() {
    // Before the game starts the board holds no stars yet: the dealt map stands.
    if (_status->isResume() && _board && _board->isTouchEnabled()) _board->saveGame();
    saveGame();
    VXScene::onExit();
}

void StandInGameScene::saveGame() {
    platform::KeyedArchiver archiver;
    archiver.encodeObject(_status.get(), kRootKey);
    const std::vector<uint8_t> data = archiver.encodedData();
    platform::writeFileAtomically(saveFilePath(), data.data(), data.size());
}
