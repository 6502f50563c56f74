/*
 * Runs one play session. It loads the saved game into a status object, builds the board layer for
 * the mode, and starts or resumes play after a short delay. It then answers the board's and the
 * buttons' callbacks with option, new-game, next-level and game-over panels. Two statuses are
 * kept: status_ follows the board live, and settled_ is a copy taken whenever the board comes to
 * rest, so a save made mid-move can write the last complete position. A file-scope pointer tracks
 * the scene currently on stage.
 */
#include "game/scenes/GameScene.h"

// Vexel
#include "engine/graphics/VXLabelTTF.h"
#include "engine/graphics/VXParticleSystemQuad.h"
#include "engine/graphics/VXSprite.h"
#include "engine/runtime/ScreenInfo.h"
#include "engine/base/VXArray.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXScene.h"
#include "engine/transitions/VXTransitionCrossFade.h"

// Glintor
#include "game/board/BoardLayer.h"
#include "game/board/DelayedCalls.h"
#include "game/board/EndlessBoardLayer.h"
#include "game/board/GameControl.h"
#include "game/board/GameStatus.h"
#include "game/board/NormalBoardLayer.h"
#include "game/board/SoundEffect.h"
#include "game/scenes/MainScene.h"
#include "game/scenes/MenuButton.h"
#include "game/scenes/SceneHolding.h"
#include "game/services/GameCenterHelper.h"
#include "game/services/GameSaveFile.h"
#include "game/ui/Button.h"

namespace {
constexpr const char* kPanelImage = "panel.png";
constexpr const char* kPanelButton = "button1.png";
constexpr const char* kSmallButton = "button2.png";
constexpr uint8_t kPanelOpacity = 200;
constexpr double kStartDelay = 0.5;
constexpr double kFadeSeconds = 0.5;
constexpr const char* kSavedGame = GameSaveFile::kBaseName;

// Set in onEnter, and cleared in onExit and in the destructor; sceneOnStage reads it.
GameScene* onStage = nullptr;

}  // namespace

VXScene* GameScene::scene() { return sceneHolding<GameScene>(); }

GameScene* GameScene::sceneOnStage() { return onStage; }

GameScene::GameScene() = default;

GameScene::~GameScene() {
    // Clears the back pointers so no later callback reaches a destroyed scene. The ad manager's
    // pointer is cleared only if it still points here.
    if (currentGame_) currentGame_->setDelegate(nullptr);
    if (adManager_ && adManager_->delegate() == this) adManager_->setDelegate(nullptr);
    if (onStage == this) onStage = nullptr;
}

bool GameScene::init() {
    if (!VXLayer::init()) return false;
    const CGSize size = VXDirector::sharedDirector()->winSize();
    centerPoint = {size.width * 0.5, size.height * 0.5};
    sound = SoundEffect::sharedSoundEffect();
    control = GameControl::sharedGameControl();
    delayedCalls_ = DelayedCalls::group();

    status_ = vxNew<GameStatus>();
    settled_ = vxNew<GameStatus>();
    // When no saved status is returned, status_ stays the fresh one, and its resume flag is
    // cleared below so that startGame deals a new board.
    const bool loaded = loadFile(kSavedGame);
    // The settings' slot stays as it is while this scene lives: the title sets it before making one.
    savedGame_ = std::make_unique<GameSaveFile>(kSavedGame);
    // The shifts matter only on long screens; a tablet keeps the title scene's top shift.
    if (control->device() != 0) {
        ScreenInfo::configBottomShift(38.0f);
    } else {
        ScreenInfo::configTopShift(30.0f);
        ScreenInfo::configBottomShift(62.5f);
    }
    if (!loaded) status_->setIsResume(false);
    // Mode, size and colour count come from the current settings even over a loaded save.
    status_->setMode(control->mode());
    status_->setBoardSize(control->boardSize());
    status_->setNumberOfColor(control->numberOfColor());

    if (VXSprite* background = VXSprite::spriteWithFile(ScreenInfo::isPhoneX() ? "backgroundA.jpg" : "background.jpg")) {
        background->setPosition(centerPoint);
        addChild(background);
    }
    if (VXParticleSystemQuad* drift = VXParticleSystemQuad::particleWithFile("backgroundEffect.plist")) {
        drift->setPosition(centerPoint);
        addChild(drift);
    }
    if (control->isAdBannerOn()) {
        adManager_ = AdManager::sharedAdManager();
        adManager_->setDelegate(this);
        adManager_->showBannerAd();
        adManager_->preLoadFullscreenAd();
    }
    replaceBoard();
    // Plays music 1 for mode 0 and music 2 otherwise. It is skipped when the mode has no board
    // layer.
    if (currentGame_) sound->playMusic(status_->mode() == 0 ? 1 : 2);

    optionButton_ = OptionButton::node();
    optionButton_->setDelegate(this);
    optionButton_->raise();
    addChild(optionButton_);

    // The deal waits kStartDelay seconds, and cleanup cancels it if the scene goes first.
    delayedCalls_->perform(kStartDelay, [this] { startGame(); });
    return true;
}

BoardLayer* GameScene::boardOfMode(int32_t mode) {
    switch (mode) {
        case 0: return NormalBoardLayer::node();
        case 1: return EndlessBoardLayer::node();
        default: return nullptr;
    }
}

void GameScene::replaceBoard() {
    if (currentGame_) {
        currentGame_->setDelegate(nullptr);
        removeChild(currentGame_.get(), true);
    }
    Ref<BoardLayer> next = boardOfMode(status_->mode());
    // The new layer takes over the old one's shared effects; the old layer has already been
    // removed from the scene but is still referenced here.
    if (next && currentGame_) next->shareEffectsOf(*currentGame_);
    currentGame_ = next;
    // A new board starts unsettled, not lost and not ending, so its first boardDidSettle skips the
    // write.
    hasSettled_ = false;
    gameLost_ = false;
    levelEnding_ = false;
    if (!currentGame_) return;
    currentGame_->setDelegate(this);
    currentGame_->setStatus(status_.get());
    addChild(currentGame_.get(), kBoardZ);
}

void GameScene::startGame() {
    // A resumed game keeps its stored map. Otherwise the status is reset, dealt and written before
    // the board is built from it.
    if (!status_->isResume()) {
        status_->setIsResume(true);
        status_->reset();
        status_->generateBoardMapWithRandomColor(!control->isFixedColor());
        saveInitGame();
    }
    if (currentGame_) currentGame_->createGame();
}

void GameScene::dealNewBoard() {
    status_->generateBoardMapWithRandomColor(!control->isFixedColor());
    saveInitGame();
    if (currentGame_) currentGame_->createGame();
}

bool GameScene::isBoardSettled() const {
    return currentGame_ && currentGame_->isTouchEnabled() && currentGame_->gameStage() == kStageIdle && !gameLost_;
}

void GameScene::boardDidSettle() {
    if (!isBoardSettled()) return;
    currentGame_->saveGame();
    // Each completed move (an undo too) is written at once, so a killed process loses at
    // most the move in flight. The board's first settling is its deal or resume, which is
    // on disk already.
    if (hasSettled_) saveInitGame();
    // This copy is what saveGame writes if a save request arrives mid-move.
    settled_->copyFrom(*status_);
    hasSettled_ = true;
}

bool GameScene::loadFile(const std::string& baseName) {
    Ref<GameStatus> saved = GameSaveFile::loadFile(baseName);
    if (!saved) return false;
    status_ = saved;
    return true;
}

void GameScene::saveFile(const std::string& baseName) { GameSaveFile::saveFile(*status_, baseName); }

void GameScene::saveInitGame() { savedGame_->save(*status_); }

void GameScene::saveGame() {
    // At rest, the board first writes its state into status_. After a loss, the save is marked as
    // not resumable. Mid-move, the last settled copy is written in place of the half-changed
    // status_.
    if (isBoardSettled()) {
        currentGame_->saveGame();
        saveInitGame();
    } else if (gameLost_) {
        status_->setIsResume(false);
        saveInitGame();
    } else if (hasSettled_ && status_->isResume()) {
        savedGame_->save(*settled_);
    } else {
        // Not dealt yet, or over: the status has not been touched by a move.
        saveInitGame();
    }
}

// The panel is a plain layer at kPanelZ holding an optional sprite. Callers add buttons to it, and
// removing the layer removes them all.
VXLayer* GameScene::addPanel(const char* image, CGPoint position, uint8_t opacity) {
    VXLayer* panel = VXLayer::node();
    addChild(panel, kPanelZ);
    if (VXSprite* sprite = VXSprite::spriteWithFile(image)) {
        sprite->setPosition(position);
        sprite->setOpacity(opacity);
        panel->addChild(sprite);
    }
    return panel;
}

// Children are scanned in array order and the last match at kPanelZ wins.
VXLayer* GameScene::panel() const {
    VXLayer* newest = nullptr;
    if (VXArray* nodes = children())
        for (uint64_t i = 0; i < nodes->count(); ++i) {
            auto* node = static_cast<VXNode*>(nodes->objectAtIndex(i));
            if (node->zOrder() == kPanelZ) newest = static_cast<VXLayer*>(node);
        }
    return newest;
}

void GameScene::onClickOptionButton() {
    // Mid-move the board's stars and score disagree: "Main Menu" would save half a move.
    if (!isBoardSettled()) return;
    sound->playSound(104);
    optionButton_->down();
    currentGame_->pause(true);
    createOptionMenu();
}

void GameScene::createOptionMenu() {
    const double cx = centerPoint.x, cy = centerPoint.y;
    VXLayer* panel = addPanel(kPanelImage, centerPoint, kPanelOpacity);
    addMenuButton(panel, kPanelButton, "Main Menu", {cx, cy + 120}, [this] {
        saveGame();
        leaveToTitle();
    });
    addMenuButton(panel, kPanelButton, "New Game", {cx, cy + 60}, [this, panel] {
        createNewGameMenu();
        // Leaving for the New Game panel hides the extra banner that was shown with the option
        // menu.
        if (adManager_) adManager_->removeOtherBannerAd();
        removeChild(panel, true);
    });
    const bool soundOff = sound->isSoundEffectOff(), musicOff = sound->isMusicOff();
    // Each toggle flips the setting captured when the panel was built, then rebuilds the panel so
    // its label shows the new state, and removes the old panel.
    addMenuButton(panel, kPanelButton, soundOff ? "Sound Off" : "Sound On", {cx, cy}, [this, panel, soundOff] {
        sound->setIsSoundEffectOff(!soundOff);
        createOptionMenu();
        removeChild(panel, true);
    });
    addMenuButton(panel, kPanelButton, musicOff ? "Music Off" : "Music On", {cx, cy - 60}, [this, panel, musicOff] {
        sound->setIsMusicOff(!musicOff);
        createOptionMenu();
        removeChild(panel, true);
    });
    addMenuButton(panel, kPanelButton, "Return", {cx, cy - 120}, [this, panel] {
        currentGame_->pause(false);
        optionButton_->raise();
        if (adManager_) adManager_->removeOtherBannerAd();
        removeChild(panel, true);
    });
    Button::shareLabelScale(panel);
    if (adManager_) {
        adManager_->showOtherBannerAd();
        adManager_->loadFullScreenAd();
    }
}

void GameScene::createNewGameMenu() {
    const double cx = centerPoint.x, cy = centerPoint.y;
    VXLayer* panel = addPanel(kPanelImage, {cx, cy - 5}, kPanelOpacity);
    if (VXLabelTTF* question = VXLabelTTF::labelWithString("Start a New Game", "Helvetica", 20)) {
        question->setPosition({cx, cy + 30});
        panel->addChild(question);
    }
    // The current position is saved first. Then the board is replaced, and the status is reset and
    // dealt, which writes the new deal.
    addMenuButton(panel, kSmallButton, "YES", {cx - 70, cy - 30}, [this, panel] {
        saveGame();
        replaceBoard();
        status_->reset();
        dealNewBoard();
        optionButton_->raise();
        removeChild(panel, true);
    });
    addMenuButton(panel, kSmallButton, "NO", {cx + 70, cy - 30}, [this, panel] {
        createOptionMenu();
        removeChild(panel, true);
    });
    Button::shareLabelScale(panel);
}

void GameScene::leaveToTitle() {
    if (adManager_) {
        adManager_->setDelegate(nullptr);
        adManager_->removeBannerAd();
    }
    sound->stopMusic();
    if (VXScene* title = MainScene::scene())
        if (VXScene* fade = VXTransitionCrossFade::transitionWithDuration(kFadeSeconds, title))
            VXDirector::sharedDirector()->replaceScene(fade);
}

void GameScene::beginGameOver() {
    gameLost_ = true;
    if (adManager_) {
        adManager_->loadFullScreenAd();
        adManager_->showOtherBannerAd();
    }
}

// A full-screen ad pauses the board, and its dismissal resumes it.
void GameScene::AdBannerWillPresentFullScreen() {
    if (currentGame_) currentGame_->pause(true);
}

void GameScene::AdBannerDidDismissFullScreen() {
    if (currentGame_) currentGame_->pause(false);
}

void GameScene::gameCompleted() {
    levelEnding_ = true;
    optionButton_->down();
    // A lost game skips this save; gameOver writes it as not resumable.
    if (gameLost_) return;
    // The move that ended the level is on disk before the level end adds anything: the
    // finished board, resumable, runs its level end again at the next launch, so leaving at
    // any moment of it loses neither the move nor the bonus, and counts neither twice.
    currentGame_->saveGame();
    settled_->copyFrom(*status_);
    hasSettled_ = true;
    saveInitGame();
}

void GameScene::gameOver() {
    const double cx = centerPoint.x, cy = centerPoint.y;
    VXLayer* panel = addPanel("gameover.png", {cx, cy + 40}, 255);
    addMenuButton(panel, kSmallButton, "Okay", {cx, cy - 20}, [this] { leaveToTitle(); });
    // The score is reported before the resume flag is cleared and the finished game is written, so
    // a relaunch deals a new game.
    GameCenterHelper::sharedGameCenterHelper()->updateHighestScore(status_->score(), status_->mode());
    status_->setIsResume(false);
    saveInitGame();
}

void GameScene::nextLevel() {
    const double cx = centerPoint.x, cy = centerPoint.y;
    VXLayer* panel = addPanel("nextLevel.png", {cx, cy + 40}, 255);
    addMenuButton(panel, kSmallButton, "Okay", {cx, cy - 20}, [this, panel] {
        optionButton_->raise();
        replaceBoard();
        // advanceLevel runs after the board is replaced and before the deal, so both the deal and
        // createGame see the advanced level.
        status_->advanceLevel();
        dealNewBoard();
        removeChild(panel, true);
    });
}

void GameScene::onEnter() {
    VXLayer::onEnter();
    onStage = this;
}

void GameScene::onExit() {
    // Only this scene's own entry is cleared.
    if (onStage == this) onStage = nullptr;
    VXLayer::onExit();
}

void GameScene::cleanup() {
    // Cancels the pending start and any other queued calls that capture this scene.
    delayedCalls_->cancelAll();
    VXLayer::cleanup();
}
