#pragma once
// The title scene layer: a background, the title over one menu at a time (main, start,
// options) and the bottom row of promotion, developer-page, options and privacy buttons. The start
// menu sets the mode and cross-fades to the game scene in 0.5 s. Every menu is one plain
// layer inside backgroundLayer; a switch builds the new menu first, then removes the old
// one with clean-up. The scene plays no music. Main thread only.
//
// On a phone the other game's icon comes to rest on the privacy button's slot of the row:
// the privacy button then takes the gap between that icon and the options button, so it is
// never hidden under the icon nor its taps taken by it.
//
// "Remove Advertisement" (while ads are on) opens the purchase panel, whose display is
// drawn over everything (z 100); the panel reports back here and the options menu is
// built again each time, without the item once ads are removed.
//
// Half a second after it is built, while ads are on, the scene takes the ad facade (its
// first creation starts the privacy chain and the networks) and shows a full-screen ad
// when one is due. The step is a run-loop delayed call cancelled as soon as the scene
// starts leaving, so an ad never covers the scene that replaced it.

// STD
#include <cstdint>
#include <functional>
#include <string>

// Platform
#include "platform/CGGeometry.h"

// Vexel
#include "engine/runtime/VXLayer.h"

// Glintor
#include "game/scenes/PurchaseLayerDelegate.h"

class AdManager;
class DelayedCalls;
class GameCenterHelper;
class GameControl;
class PurchaseLayer;
class SoundEffect;
class VXScene;

class MainScene : public VXLayer, public PurchaseLayerDelegate {
    VX_CLASS(MainScene)

public:
    /// A new scene holding one new title scene layer.
    static VXScene* scene();
    static MainScene* node() { return vxCreate<MainScene>(); }
    bool init() override;

    void createMainMenu();
    void createStartMenu();
    void createOptionMenu();
    /// The leaderboard screen when the player is signed in, else an alert asking to sign in.
    void createLeaderBoard();
    /// The delayed ad step: the facade while ads are on, then showfullscreenAD.
    void Delay();
    /// Shows a full-screen ad when the facade says one is due.
    void showfullscreenAD();
    /// The facade, set by the delayed step while ads are on; null before and otherwise.
    AdManager* fullScreenAD() const { return fullScreenAD_; }

    /// Cancel the delayed ad step.
    void onExitTransitionDidStart() override;
    void cleanup() override;

    /// Holds the menu on show as its only child.
    VXLayer* backgroundLayer() const { return backgroundLayer_.get(); }
    /// The menu on show.
    VXLayer* menu() const;

    /// The remove-ads panel.
    PurchaseLayer* purchaseLayer() const { return purchaseLayer_.get(); }

    // Implements PurchaseLayerDelegate: each shows the options menu again.
    void notPurchase() override { showOptionMenuAgain(); }
    void purchasing() override { showOptionMenuAgain(); }
    void purchaseCompleted() override { showOptionMenuAgain(); }

    /// The bottom row's step between buttons (A): 45 on a tablet, 40 on a phone.
    static double rowStep(bool tablet) { return tablet ? 45 : 40; }
    /// Where the title sits in a design of height H.
    static CGPoint titlePosition(CGPoint center, double height, bool tablet, float topShift);

    /// The menus' labelled buttons (start, options and main menu) on the device.
    struct MenuSize {
        double rowGap;       ///< points between the centres of two rows
        int32_t fontSize;    ///< label size in points
        float imageScale;    ///< scale of the button's image
    };
    /// A phone's: the art's own size, 18-point labels, rows 60 apart. A tablet's: that layout
    /// scaled by the tablets' design width over the phones' (768 / 320), so the menu spans
    /// the share of the screen it spans on a phone and its labels read as well.
    static MenuSize menuSize(bool tablet);

protected:
    // Out of line: PurchaseLayer is only forward-declared here.
    MainScene();
    ~MainScene() override;

private:
    /// A new menu layer added to backgroundLayer; the old menu, if any, is removed after the caller fills it.
    VXLayer* beginMenu();
    /// Removes with clean-up every menu but the newest; its buttons share one label scale.
    void endMenuSwitch();
    /// Adds a labelled menu button of the device's menuSize, row rows below the centre.
    void addMenuRow(VXLayer* menu, const std::string& label, int row, std::function<void()> action);
    /// Sets the mode and cross-fades to the game scene.
    void startGame(int32_t mode);
    /// Removes every menu, then builds the options menu.
    void showOptionMenuAgain();

    SoundEffect* sound = nullptr;    // the singleton
    GameControl* control = nullptr;  // the singleton
    GameCenterHelper* gamecenter = nullptr;  // the singleton
    CGPoint centerPoint;
    Ref<VXLayer> backgroundLayer_;
    Ref<PurchaseLayer> purchaseLayer_;
    AdManager* fullScreenAD_ = nullptr;  // the singleton
    Ref<DelayedCalls> delayedCalls_;
};
