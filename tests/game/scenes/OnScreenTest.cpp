// What a player sees, on every device in every language the game ships: each element of the
// title's menus, the Classic and Endless boards, the game's panels, the purchase panel and the
// platform's screens lies on the screen, clear of its edges. Only what a screen keeps off by
// design may lie wholly off it, named with that screen, and only past the edge it slides
// across: the Classic completed banner until the level's target is reached, the undo button
// until there is a move to undo, the bottom banner once the completed banner takes its place.
// Each text a panel shows lies inside the panel with the margin the button labels keep, each
// button's label inside its button, on the screen or off it, and the buttons shown together
// draw their labels at one scale. Boxes are taken in screen points through each node's
// transform.
//
// And the player sees each element a screen must show, whatever its visibility, opacity and
// scale: its menu items and buttons, their labels, its panels and the texts they show, the
// board's stars, pills and numbers. The element and every node above it are visible, and it
// stands out from what lies behind it: with the screen drawn as it stands, hiding the element
// alone and drawing again changes a share of its box by a clear contrast (text more than
// images, the figures at kTextContrast); an element of no size, or wholly off the screen, is
// not seen. A panel must show itself and what it holds (the board behind it was seen at rest),
// a move the undo button it brings on. What a screen keeps off, or shows only in turn (the
// option and undo buttons' pulsing glow, the time bar's flash), is exempt, named with that
// screen. The redraws advance nothing, and elements drawn apart share one. A hidden purchase
// offer, a hidden title menu button and a question drawn in its panel's colour are caught.
//
// A failure prints the table of what is cut. Then the Endless top bar read back in pixels on
// the tall phone.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <typeinfo>
#include <utility>
#include <vector>

// Platform
#include "platform/UserDefaults.h"
#include "platform/services/ConsentService.h"
#include "platform/services/LocalSocialService.h"
#include "platform/services/LocalStoreService.h"
#include "platform/services/TrackingPermissionService.h"

// Vexel
#include "engine/base/VXArray.h"
#include "engine/graphics/VXLabelBMFont.h"
#include "engine/graphics/VXLabelTTF.h"
#include "engine/graphics/VXProgressTimer.h"
#include "engine/graphics/VXSprite.h"
#include "engine/graphics/VXSpriteBatchNode.h"
#include "engine/graphics/VXSpriteFrameCache.h"
#include "engine/graphics/VXTextureCache.h"
#include "engine/menus/VXMenuItemSprite.h"
#include "engine/runtime/VXRGBAProtocol.h"

// Glintor
#include "game/board/EndlessBoardLayer.h"
#include "game/board/GameControl.h"
#include "game/board/NormalBoardLayer.h"
#include "game/board/ProcessBar.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/MainScene.h"
#include "game/scenes/PurchaseLayer.h"
#include "game/scenes/SocialButton.h"
#include "game/services/GameCenterHelper.h"
#include "game/services/SocialShare.h"
#include "game/ui/Button.h"
#include "game/ui/LabelFit.h"
#include "game/ui/ModalLayer.h"
#include "game/ui/OptionButton.h"
#include "tests/game/scenes/ResumableGame.h"
#include "tests/game/scenes/SceneAdsSupport.h"
#include "tests/support/AdPromptsAnswered.h"
#include "tests/support/DeviceParameters.h"
#include "tests/support/Paths.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/StillFrame.h"

namespace {

const char* const kLanguages[] = {"English", "Traditional Chinese", "Simplified Chinese"};
const char* const kLocales[] = {"en_US", "zh_TW", "zh_CN"};

/// Float rounding of the transforms, in points.
constexpr double kSlack = 0.01;
/// Less than this from an edge, an element is flush with it: under a window's border or
/// the screen's round corner its art reads as cut.
constexpr double kFlush = 1;

/// The box node draws, in screen points.
CGRect screenBox(VXNode* node) {
    return CGRectApplyAffineTransform({CGPointZero, node->contentSize()}, node->nodeToWorldTransform());
}

CGRect insetBy(CGRect r, double inset) {
    return {{r.origin.x + inset, r.origin.y + inset}, {r.size.width - 2 * inset, r.size.height - 2 * inset}};
}

/// A star of the board: the cells span the screen's width edge to edge.
bool isCell(const VXNode* node) { return dynamic_cast<const VXSpriteBatchNode*>(node->parent()); }

/// node is ancestor or lies below it.
bool isWithin(const VXNode* node, const VXNode* ancestor) {
    for (const VXNode* n = node; n; n = n->parent())
        if (n == ancestor) return true;
    return false;
}

/// outer holds inner, with inset clear at its left and right ends.
bool holds(CGRect outer, CGRect inner, double inset = 0) {
    return CGRectGetMinX(inner) >= CGRectGetMinX(outer) + inset - kSlack &&
           CGRectGetMaxX(inner) <= CGRectGetMaxX(outer) - inset + kSlack &&
           CGRectGetMinY(inner) >= CGRectGetMinY(outer) - kSlack && CGRectGetMaxY(inner) <= CGRectGetMaxY(outer) + kSlack;
}

bool isLabel(const VXNode* node) { return dynamic_cast<const VXLabelTTF*>(node) || dynamic_cast<const VXLabelBMFont*>(node); }

std::string textOf(VXNode* node) {
    if (auto* ttf = dynamic_cast<VXLabelTTF*>(node)) return ttf->string();
    if (auto* bitmap = dynamic_cast<VXLabelBMFont*>(node)) return bitmap->string();
    return {};
}

/// The resource images' names ("panel.png"), without the suffixed copies of other screens.
std::vector<std::string> imageNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(glintorResourceDir())) {
        const std::filesystem::path& path = entry.path();
        const std::string stem = path.stem().string();
        if ((path.extension() == ".png" || path.extension() == ".jpg") && !stem.ends_with("-hd") &&
            !stem.ends_with("-ipad") && !stem.ends_with("-ipadhd"))
            names.push_back(path.filename().string());
    }
    return names;
}

/// The image a sprite shows ("highest.png", a frame of the sprite sheet or a file), a
/// label's text, a batch's count of the first image it draws, or the node's class.
std::string nameOf(VXNode* node) {
    if (isLabel(node)) return "'" + textOf(node) + "'";
    if (auto* item = dynamic_cast<VXMenuItemSprite*>(node); item && item->normalImage())
        return nameOf(item->normalImage()) + " (menu item)";
    if (dynamic_cast<VXSpriteBatchNode*>(node) && node->children() && node->children()->count())
        return "batch of " + std::to_string(node->children()->count()) + " " +
               nameOf(static_cast<VXNode*>(node->children()->objectAtIndex(0)));
    if (auto* sprite = dynamic_cast<VXSprite*>(node)) {
        const std::vector<std::string> names = imageNames();
        for (const std::string& name : names)
            if (sprite->isFrameDisplayed(VXSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name))) return name;
        for (const std::string& name : names)
            if (sprite->texture() && sprite->texture() == VXTextureCache::sharedTextureCache()->addImage(name)) return name;
    }
    return typeid(*node).name();
}

bool isPanel(VXNode* node) {
    auto* sprite = dynamic_cast<VXSprite*>(node);
    return sprite && sprite->texture() && sprite->texture() == VXTextureCache::sharedTextureCache()->addImage("panel.png");
}

/// The frame a label is drawn in: its button's image, or the panel beside it; null for none.
VXNode* frameOf(VXNode* label) {
    VXNode* parent = label->parent();
    if (!parent) return nullptr;
    if (auto* button = dynamic_cast<Button*>(parent)) return button->item();
    if (dynamic_cast<VXSprite*>(parent)) return parent;  // a platform screen's button
    if (VXArray* siblings = parent->children())
        for (VXObject* sibling : *siblings)
            if (isPanel(static_cast<VXNode*>(sibling))) return static_cast<VXNode*>(sibling);
    return nullptr;
}

/// A label, menu item, progress bar or sprite below a screen's root, and whether it draws
/// anything where it lies.
struct Element {
    VXNode* node;
    bool drawn;
};

/// The elements below node (the children of a sprite too: a platform screen's button holds
/// its label), whatever their visibility, opacity and scale: what the player must see is
/// found hidden too. A menu item is one element, so the pressed image it hides until a tap
/// is not one. Hidden and transparent nodes draw nothing, nor does all they hold, nor
/// anything of no size.
void collectElements(VXNode* node, std::vector<Element>& elements, bool drawn = true) {
    if (!node->visible()) drawn = false;
    if (auto* rgba = dynamic_cast<VXRGBAProtocol*>(node); rgba && rgba->opacity() == 0) drawn = false;
    const bool sized = node->contentSize().width > 0 && node->contentSize().height > 0;
    if (isLabel(node) || dynamic_cast<VXMenuItem*>(node) || dynamic_cast<VXProgressTimer*>(node)) {
        elements.push_back({node, drawn && sized});
        return;
    }
    if (dynamic_cast<VXSprite*>(node)) elements.push_back({node, drawn && sized});
    if (VXArray* children = node->children())
        for (VXObject* child : *children) collectElements(static_cast<VXNode*>(child), elements, drawn);
}

/// The copy of a button's image that pulses over it down to nothing and back (the option and
/// undo buttons' glow), or null.
VXNode* glowOf(VXNode* button) {
    VXArray* children = button->children();
    if (!children || children->count() < 2) return nullptr;
    auto* image = dynamic_cast<VXSprite*>(static_cast<VXNode*>(children->objectAtIndex(0)));
    for (uint64_t i = 1; image && i < children->count(); ++i) {
        auto* copy = dynamic_cast<VXSprite*>(static_cast<VXNode*>(children->objectAtIndex(i)));
        if (copy && copy->texture() == image->texture() && copy->textureRect() == image->textureRect()) return copy;
    }
    return nullptr;
}

/// The edge of the screen an element kept off it waits past.
enum class Edge { Right, Bottom };

/// An element a screen keeps wholly off it by design, with all it holds.
struct KeptOff {
    VXNode* element;
    Edge edge;
};

/// What of a screen the player must see: all that shown holds, whatever its opacity and
/// scale, but what the screen shows only in turn (each of inTurn, with all it holds), what
/// it keeps off and a label without text. Null shown: nothing new to see.
struct MustSee {
    VXNode* shown = nullptr;
    std::vector<VXNode*> inTurn = {};
};

bool mustBeSeen(VXNode* node, const MustSee& mustSee, const std::vector<KeptOff>& keptOff) {
    auto within = [node](VXNode* ancestor) { return isWithin(node, ancestor); };
    return within(mustSee.shown) && !(isLabel(node) && textOf(node).empty()) &&
           std::none_of(mustSee.inTurn.begin(), mustSee.inTurn.end(), within) &&
           std::none_of(keptOff.begin(), keptOff.end(), [&](const KeptOff& kept) { return within(kept.element); });
}

/// The text label below node that reads text, or null.
VXLabelTTF* labelReading(VXNode* node, const std::string& text) {
    if (auto* label = dynamic_cast<VXLabelTTF*>(node); label && label->string() == text) return label;
    if (VXArray* children = node->children())
        for (VXObject* child : *children)
            if (VXLabelTTF* found = labelReading(static_cast<VXNode*>(child), text)) return found;
    return nullptr;
}

/// node and every node above it are visible.
bool isShown(const VXNode* node) {
    for (const VXNode* n = node; n; n = n->parent())
        if (!n->visible()) return false;
    return true;
}

/// What stands out from what lies behind an element: hiding it changes at least leastShare of
/// the pixels of its box by at least leastChange in their red, green or blue (of 255).
struct Contrast {
    int leastChange;
    double leastShare;
};

// Measured on every device and in every language, the share of an element's box that hiding
// it changes by at least a given amount. Text must be read. The dimmest, the light grey labels
// on the purple buttons of the option and new game panels ('Sound On', 'YES', 'NO' at 1x),
// change 11% of their box by 88 or more, 5 times the share needed, and keep 2.6% up to 120;
// half of all text changes 16% or more. "Start a New Game" drawn in the panel's purple behind
// it (44, 31, 110) changes no pixel by 64 or more on any device (the panel, at opacity 200,
// lets about a quarter of the board through, and no colour is more than 224 from that purple
// in a channel): its largest change is 1.4 times under 88, as 120 is 1.4 times over it.
// An image need only be noticed. The weakest, the Endless time bar, changes 6% of its box by
// 32 or more (the part it has run down is empty), 3 times the share needed; the purchase
// panel, a tint at opacity 100, changes 10% or more and keeps 2% up to 56; half of all images
// change 68% or more.
constexpr Contrast kTextContrast{88, 0.02};
constexpr Contrast kImageContrast{32, 0.02};

/// One element found where it should not be.
struct Cut {
    std::string screen, element, problem;
    CGRect box;
};

/// A fault a screen could be drawn with, made on it and undone, and the row the check prints
/// for it: the element it names and how its problem begins.
struct Fault {
    VXNode* element;
    std::string problem;
    std::function<void()> make, undo;
};

/// node hidden, and element, which is node or lies below it, with it.
Fault hiding(VXNode* node, VXNode* element) {
    return {element, "not visible", [node] { node->setVisible(false); }, [node] { node->setVisible(true); }};
}

/// label drawn in color.
Fault drawingIn(_vxColor3B color, VXLabelTTF* label) {
    const _vxColor3B was = label->color();
    return {label, "no clear contrast", [=] { label->setColor(color); }, [=] { label->setColor(was); }};
}

std::string table(const std::string& device, const std::string& language, const std::vector<Cut>& cuts) {
    std::ostringstream out;
    out << device << ", " << language << ": screen | element | x | y | width | height | problem\n";
    for (const Cut& c : cuts)
        out << c.screen << " | " << c.element << " | " << c.box.origin.x << " | " << c.box.origin.y << " | "
            << c.box.size.width << " | " << c.box.size.height << " | " << c.problem << "\n";
    return out.str();
}

using Profile = std::tuple<std::string, int>;

class OnScreenTest : public SceneAdsTest, public testing::WithParamInterface<Profile> {
protected:
    void SetUp() override {
        setenv("LANGUAGE", kLocales[language()], 1);
        launch(std::get<0>(GetParam()).c_str());
        answerAdPrompts(dataDirectory.path());
        platform::ServiceSettings::setResourceDirectory(glintorResourceDir());
        ASSERT_EQ(GameControl::sharedGameControl()->language(), language());
        GameControl::sharedGameControl()->setIsAdBannerOn(true);
        // Sharing on, as the settings can turn it on.
        for (int service = 0; service < SocialShare::kServiceCount; ++service)
            platform::LocalSocialService::shared().setAvailable(platform::SocialServiceType(service), true);
        SocialShare::purgeShared();
    }

    int language() const { return std::get<1>(GetParam()); }
    CGRect screen() const { return {CGPointZero, app->director()->winSize()}; }

    /// The band beyond edge, as wide or tall as the screen: what slides in across that edge
    /// waits there, not diagonally off a corner.
    CGRect beyond(Edge edge) const {
        constexpr double far = 1e6;
        const CGSize size = screen().size;
        return edge == Edge::Right ? CGRect{{size.width, 0}, {far, size.height}} : CGRect{{0, -far}, {size.width, far}};
    }

    /// What is wrong with where node's box lies on the screen, or nothing.
    std::string placeProblem(VXNode* node, CGRect box, const std::vector<KeptOff>& keptOff) const {
        if (holds(box, screen())) return {};  // a backdrop covers the whole screen
        if (!CGRectIntersectsRect(box, screen())) {
            for (const KeptOff& kept : keptOff)
                if (isWithin(node, kept.element) && holds(beyond(kept.edge), box)) return {};
            return "wholly off the screen";
        }
        if (!holds(screen(), box)) return "crosses the screen's edge";
        if (!isCell(node) && !holds(insetBy(screen(), kFlush), box)) return "flush with the screen's edge";
        return {};
    }

    /// The frame's pixels under box (screen points), clipped to the frame.
    PixelRect pixelsOf(CGRect box) const {
        const CGSize frame = app->window()->surfaceSize(), points = screen().size;
        const double across = frame.width / points.width, up = frame.height / points.height;
        const PixelRect pixels{int(std::floor(CGRectGetMinX(box) * across)), int(std::floor(CGRectGetMinY(box) * up)),
                               int(std::ceil(CGRectGetMaxX(box) * across)), int(std::ceil(CGRectGetMaxY(box) * up))};
        return pixels.clippedTo({0, 0, int(frame.width), int(frame.height)});
    }

    /// The frame's pixels where node and all it holds are drawn.
    PixelRect drawnArea(VXNode* node) const {
        PixelRect area = pixelsOf(screenBox(node));
        if (VXArray* children = node->children())
            for (VXObject* object : *children)
                if (auto* child = static_cast<VXNode*>(object); child->visible()) area = area.united(drawnArea(child));
        return area;
    }

    /// Records each of elements the player does not see, under screenName: it or a node above
    /// it is hidden, nothing of it is drawn on the screen, or it does not stand out from what
    /// lies behind it (hiding it alone and drawing again changes too little where it is drawn,
    /// kTextContrast for a text, kImageContrast for the rest). Elements drawn apart are hidden
    /// together, one redraw for them all: hiding one changes nothing where another is drawn.
    void checkSeen(const std::string& screenName, const std::vector<VXNode*>& elements) {
        struct Hidden {
            VXNode* node;
            PixelRect area;
        };
        std::vector<std::vector<Hidden>> rounds;
        PixelRect all;
        for (VXNode* node : elements) {
            if (!isShown(node)) {
                cuts.push_back({screenName, nameOf(node), "not visible", screenBox(node)});
                continue;
            }
            const PixelRect area = drawnArea(node);
            if (area.empty()) {
                cuts.push_back({screenName, nameOf(node), "not seen", screenBox(node)});
                continue;
            }
            auto apart = [&](const std::vector<Hidden>& round) {
                return std::none_of(round.begin(), round.end(), [&](const Hidden& h) { return h.area.intersects(area); });
            };
            auto round = std::find_if(rounds.begin(), rounds.end(), apart);
            (round == rounds.end() ? rounds.emplace_back() : *round).push_back({node, area});
            all = all.united(area);
        }
        if (all.empty()) return;
        drawStillFrame(app->director(), all);
        const FramePixels asSeen(all);
        for (const std::vector<Hidden>& round : rounds) {
            PixelRect redrawn;
            for (const Hidden& h : round) {
                h.node->setVisible(false);
                redrawn = redrawn.united(h.area);
            }
            drawStillFrame(app->director(), redrawn);
            for (const Hidden& h : round) {
                h.node->setVisible(true);
                const Contrast& needed = isLabel(h.node) ? kTextContrast : kImageContrast;
                const double pixels = double(h.area.width()) * h.area.height();
                const int enough = int(std::ceil(needed.leastShare * pixels));
                if (const int changed = asSeen.changedNow(h.area, needed.leastChange, enough); changed < enough) {
                    std::ostringstream problem;
                    problem << "no clear contrast: hiding it changes " << std::setprecision(2) << changed / pixels * 100
                            << "% of its box by " << needed.leastChange << " or more, " << needed.leastShare * 100
                            << "% needed";
                    cuts.push_back({screenName, nameOf(h.node), problem.str(), screenBox(h.node)});
                }
            }
        }
    }

    /// Records what of root's drawing is cut, under screenName: an element off, across or
    /// flush with the screen's edge (but what keptOff names, waiting past its edge), a text
    /// outside its frame's margin, a button's label drawn larger than a label beside it
    /// (the buttons of one panel or menu read at one size), and an element the player must
    /// see that is not seen (the board's stars checked at once).
    void check(const std::string& screenName, VXNode* root, const MustSee& mustSee,
               const std::vector<KeptOff>& keptOff = {}) {
        std::vector<Element> elements;
        collectElements(root, elements);
        std::vector<VXNode*> toSee;
        for (const Element& element : elements) {
            if (!mustBeSeen(element.node, mustSee, keptOff)) continue;
            VXNode* seen = isCell(element.node) ? element.node->parent() : element.node;
            if (std::find(toSee.begin(), toSee.end(), seen) == toSee.end()) toSee.push_back(seen);
        }
        if (mustSee.shown && toSee.empty()) cuts.push_back({screenName, nameOf(mustSee.shown), "shows nothing", screenBox(mustSee.shown)});
        checkSeen(screenName, toSee);
        std::vector<VXNode*> drawn;
        for (const Element& element : elements)
            if (element.drawn) drawn.push_back(element.node);
        ASSERT_FALSE(drawn.empty()) << screenName;
        std::map<VXNode*, std::vector<VXNode*>> buttonLabels;  // by the panel or menu showing them
        for (VXNode* node : drawn) {
            const CGRect box = screenBox(node);
            auto cut = [&](const std::string& problem) { cuts.push_back({screenName, nameOf(node), problem, box}); };
            if (const std::string problem = placeProblem(node, box, keptOff); !problem.empty()) cut(problem);
            if (!isLabel(node)) continue;
            VXNode* frame = frameOf(node);
            if (!frame) continue;
            const CGRect frameBox = screenBox(frame);
            if (!holds(frameBox, box, frameBox.size.width * kLabelMargin)) cut("leaves its frame's margin (" + nameOf(frame) + ")");
            if (!isPanel(frame)) buttonLabels[node->parent()->parent()].push_back(node);
        }
        for (const auto& [group, labels] : buttonLabels) {
            float smallest = 1;
            for (const VXNode* label : labels) smallest = std::min(smallest, label->scaleX());
            for (VXNode* label : labels)
                if (label->scaleX() > smallest)
                    cuts.push_back({screenName, nameOf(label),
                                    "drawn at " + std::to_string(label->scaleX()) + " beside one at " + std::to_string(smallest),
                                    screenBox(label)});
        }
        ++screensChecked;
    }

    /// Checks the screen again with fault made, and expects the fault's row among the rows
    /// it prints; the fault is undone and its rows set apart after.
    void expectCaught(const Fault& fault, const std::string& screenName, VXNode* root, const MustSee& mustSee,
                      const std::vector<KeptOff>& keptOff = {}) {
        std::vector<Cut> before = std::exchange(cuts, {});
        const int checked = screensChecked;
        fault.make();
        check(screenName, root, mustSee, keptOff);
        fault.undo();
        const std::vector<Cut> found = std::exchange(cuts, std::move(before));
        screensChecked = checked;
        const std::string element = nameOf(fault.element);
        EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const Cut& c) {
            return c.element == element && c.problem.starts_with(fault.problem);
        })) << "no '" << fault.problem << "' row for " << element << "\n"
            << table(std::get<0>(GetParam()), kLanguages[language()], found);
    }

    void expectNothingCut() {
        EXPECT_TRUE(cuts.empty()) << table(std::get<0>(GetParam()), kLanguages[language()], cuts);
    }

    /// Runs make()'s scene in place of the running one until the change is over.
    template <class Layer>
    Layer* show(VXScene* (*make)()) {
        app->director()->replaceScene(make());
        frames(2);
        return static_cast<Layer*>(app->director()->runningScene()->children()->objectAtIndex(0));
    }

    /// Checks each screen the modal layer shows for present().
    void checkScreen(const std::string& screenName, const std::function<void()>& present) {
        present();
        settle();
        ASSERT_TRUE(modal()->isShowing()) << screenName;
        check(screenName, modal(), {modal()});
        modal()->dismiss();
    }

    /// What the player must see of a board at rest: the whole scene, but the option button's
    /// glow and Endless's flash of the time bar, which show in turn.
    static MustSee boardAtRest(GameScene* game) {
        MustSee mustSee{game, {glowOf(game->optionButton())}};
        if (auto* endless = dynamic_cast<EndlessBoardLayer*>(game->currentGame())) mustSee.inTurn.push_back(endless->bar()->alertBar());
        return mustSee;
    }

    /// Checks the board of mode, resumed at rest and after a move, and each of the game's panels over it.
    void checkBoardAndPanels(int mode) {
        const std::string name = mode == kClassic ? "Classic" : "Endless";
        // A long-played game: a score, a best score and a level of many digits.
        ASSERT_TRUE(saveResumableGame(mode, stripes(), 123456, 98, 9876543));
        GameScene* game = show<GameScene>(GameScene::scene);
        ASSERT_GT(framesUntil([&] { return game->optionButton()->isEnable() && game->isBoardSettled(); }), 0);
        // Classic keeps its completed banner below the screen until the level's target is
        // reached, and its undo button past the right edge until there is a move to undo.
        // What a move brings on is Classic's undo button (its glow pulses); the rest was seen at
        // rest, and the points the move showed have faded by design.
        std::vector<KeptOff> untilTarget, untilMove;
        MustSee moveBrings;
        if (auto* classic = dynamic_cast<NormalBoardLayer*>(game->currentGame())) {
            untilTarget = {{classic->targetCompletedSprite(), Edge::Bottom}};
            untilMove = untilTarget;
            untilMove.push_back({classic->undoButton(), Edge::Right});
            moveBrings = {classic->undoButton(), {glowOf(classic->undoButton())}};
        }
        check(name + " board", game, boardAtRest(game), untilMove);
        removeGroupAt(game->currentGame(), {0, 0});
        ASSERT_GT(framesUntil([&] { return game->isBoardSettled(); }), 0);
        frames(60);  // the undo button rises
        check(name + " board after a move", game, moveBrings, untilTarget);

        game->onClickOptionButton();
        frame();
        check(name + " option panel", game, {game->panel()}, untilTarget);
        const std::pair<const char*, void (GameScene::*)()> panels[] = {{" new game panel", &GameScene::createNewGameMenu},
                                                                        {" next level panel", &GameScene::nextLevel},
                                                                        {" game over panel", &GameScene::gameOver}};
        for (const auto& [panel, show] : panels) {
            game->removeChild(game->panel(), true);
            (game->*show)();
            check(name + panel, game, {game->panel()}, untilTarget);
        }
        // The question drawn in the panel's purple behind it (panel.png at the question's
        // height, 35 of its 330 points above its middle) is caught.
        game->removeChild(game->panel(), true);
        game->createNewGameMenu();
        VXLabelTTF* question = labelReading(game->panel(), "Start a New Game");
        ASSERT_TRUE(question);
        expectCaught(drawingIn({44, 31, 110}, question), name + " new game panel", game, {game->panel()}, untilTarget);
    }

    const ScopedEnvironment locale{"LANGUAGE"};
    std::vector<Cut> cuts;
    int screensChecked = 0;
};

TEST_P(OnScreenTest, TheTitleMenusAndThePurchasePanel) {
    // The privacy button shows once the consent chain has placed the player in the region.
    platform::ConsentService::shared().setInConsentRegion(true);
    ads();
    settle();
    ASSERT_TRUE(modal()->pressButton(platform::ConsentService::kConsentLabel));
    settle();
    ASSERT_TRUE(ConsentManager::sharedManager()->isUserEU());

    MainScene* title = show<MainScene>(MainScene::scene);
    frames(3 * 60 + 5);  // the other game's icon slides in
    check("main menu", title, {title});
    Button* leaderBoard = buttonLabelled(title, "LeaderBoard");
    ASSERT_TRUE(leaderBoard);
    expectCaught(hiding(leaderBoard, leaderBoard->label()), "main menu", title, {title});
    title->createStartMenu();
    check("start menu", title, {title});
    title->createOptionMenu();
    check("options menu", title, {title});

    platform::LocalStoreService& store = platform::LocalStoreService::shared();
    store.setCatalogue({{PurchaseLayer::productIdentifier(), 1234.99, kLocales[language()]}});
    press(title->menu(), "Remove Advertisement");  // the title's menus give way to the offer
    settle();
    check("purchase offer", title, {title->purchaseLayer()->display()});
    VXNode* offer = title->purchaseLayer()->display()->getChildByTag(PurchaseLayer::kMessageTag);
    ASSERT_TRUE(offer);
    expectCaught(hiding(offer, offer), "purchase offer", title, {title->purchaseLayer()->display()});
    store.setProductsAnswer(platform::LocalStoreService::ProductsAnswer::Failure);
    title->purchaseLayer()->createPurchaseMenuLayer(0);
    settle();
    check("purchase failed", title, {title->purchaseLayer()->display()});
    expectNothingCut();
    EXPECT_EQ(screensChecked, 5);
}

TEST_P(OnScreenTest, TheClassicBoardAndTheGamePanels) {
    checkBoardAndPanels(kClassic);
    // A level whose target is reached: the completed banner rises, the bottom banner slides away.
    ASSERT_TRUE(saveResumableGame(kClassic, stripes(), 1000000, 0));
    GameScene* game = show<GameScene>(GameScene::scene);
    ASSERT_GT(framesUntil([&] { return game->optionButton()->isEnable() && game->isBoardSettled(); }), 0);
    auto* classic = static_cast<NormalBoardLayer*>(game->currentGame());
    std::vector<KeptOff> keptOff{{classic->undoButton(), Edge::Right}};  // no move yet
    // The bottom banner makes room below for the completed banner; a long screen has room for both.
    if (!GameControl::sharedGameControl()->isLongScreen()) keptOff.push_back({classic->bottomBannerLayer(), Edge::Bottom});
    check("Classic board, target reached", game, boardAtRest(game), keptOff);
    expectNothingCut();
    EXPECT_EQ(screensChecked, 7);
}

TEST_P(OnScreenTest, TheEndlessBoardAndTheGamePanels) {
    checkBoardAndPanels(kEndless);
    expectNothingCut();
    EXPECT_EQ(screensChecked, 6);
}

TEST_P(OnScreenTest, ThePlatformScreens) {
    auto present = [](platform::ModalScreen screen) { ModalLayer::sharedModalLayer()->present(std::move(screen)); };
    SocialButton* share = SocialButton::node();
    scene->addChild(share);
    checkScreen("share sheet", [&] { share->showSendMessageWindow(); });
    for (int service = 0; service < SocialShare::kServiceCount; ++service)
        checkScreen("compose sheet " + std::to_string(service), [&] { SocialShare::shared()->sendMessageUsing(service); });
    checkScreen("consent form", [&] { platform::ConsentService::shared().presentForm(present, [] {}); });
    platform::UserDefaults::shared().removeObjectForKey(platform::TrackingPermissionService::kStatusKey);
    checkScreen("tracking prompt", [&] {
        platform::TrackingPermissionService::shared().requestTrackingAuthorization(present, [](auto) {});
    });
    GameCenterHelper::sharedGameCenterHelper()->updateHighestScore(9876543, kEndless);
    settle();
    checkScreen("leaderboard", [] { GameCenterHelper::sharedGameCenterHelper()->showLeaderBoard(); });
    Ref<PurchaseLayer> purchase = vxNew<PurchaseLayer>();
    checkScreen("purchase completed", [&] { purchase->showPurchaseCompleted(); });
    checkScreen("nothing to restore", [&] { purchase->restoreFail(InAppPurchaseDelegate::RestoreFailure::NothingOwned); });
    checkScreen("restore failed", [&] { purchase->restoreFail(InAppPurchaseDelegate::RestoreFailure::StoreError); });
    expectNothingCut();
    EXPECT_EQ(screensChecked, 11);
}

/// The Endless top bar on the tall phone, as drawn.
class EndlessTopBarPixelTest : public LaunchedGameTest {
protected:
    void SetUp() override {
        launch("tall-phone");
        answerAdPrompts(dataDirectory.path());
    }
};

TEST_F(EndlessTopBarPixelTest, ThePillsEndClearOfTheScreensRightEdge) {
    // The two pills drawn alone on black: each row of theirs is lit up to their round right
    // end, and at least 12 of the frame's 750 columns stay black beyond it. The frame spans
    // the game's 320 points at 2.34 pixels each (the phone's 375 points at scale 2), so 12
    // columns are 5.1 of the game's points, 6 of the phone's. The pills' box keeps 4 game
    // points (9.4 columns) clear of the edge and their art ends about 1.5 inside it (3.6
    // columns): 13 columns stay black. Art closer to the edge reads as cut under the
    // screen's round corner.
    constexpr int kBlackColumns = 12;
    ASSERT_TRUE(saveResumableGame(kEndless, stripes(), 0, 0));
    app->director()->replaceScene(GameScene::scene());
    ASSERT_GT(framesUntil([] { return GameScene::sceneOnStage() && GameScene::sceneOnStage()->isBoardSettled(); }), 0);
    GameScene* game = GameScene::sceneOnStage();
    std::vector<VXNode*> pills;
    for (VXObject* child : *game->children()) static_cast<VXNode*>(child)->setVisible(false);
    game->currentGame()->setVisible(true);
    for (VXObject* child : *game->currentGame()->children()) {
        auto* node = static_cast<VXNode*>(child);
        const std::string name = nameOf(node);
        node->setVisible(name == "highest.png" || name == "level.png");
        if (node->visible()) pills.push_back(node);
    }
    ASSERT_EQ(pills.size(), 2u);
    ModalLayer::sharedModalLayer()->viewContent()->setVisible(false);  // the ad banner
    frame();

    int width = 0, height = 0;
    const std::vector<uint8_t> pixels = app->window()->readPixels(width, height);
    ASSERT_EQ(width, 750);
    const double pixelsPerPoint = width / app->director()->winSize().width;
    for (VXNode* pill : pills) {
        SCOPED_TRACE(nameOf(pill));
        const CGRect box = screenBox(pill);
        int lastLit = -1;
        // Rows counted from the top of the frame; the pill's middle half, clear of its outline's curve.
        const int top = height - int(CGRectGetMaxY(box) * pixelsPerPoint), rows = int(box.size.height * pixelsPerPoint);
        for (int y = top + rows / 4; y < top + rows * 3 / 4; ++y)
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = pixels.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
                if (p[0] + p[1] + p[2] > 3 * 24) lastLit = std::max(lastLit, x);
            }
        ASSERT_GT(lastLit, width / 2) << "the pill is drawn";
        EXPECT_GE(width - 1 - lastLit, kBlackColumns)
            << "the pill's last lit column " << lastLit << " of " << width;
    }
}

std::string profileName(const testing::TestParamInfo<Profile>& info) {
    std::string device = std::get<0>(info.param);
    std::replace(device.begin(), device.end(), '-', '_');
    std::string language = kLanguages[std::get<1>(info.param)];
    language.erase(std::remove(language.begin(), language.end(), ' '), language.end());
    return device + "_" + language;
}

INSTANTIATE_TEST_SUITE_P(, OnScreenTest, testing::Combine(testing::ValuesIn(deviceProfileNames()), testing::Values(0, 1, 2)),
                         profileName);

}  // namespace
