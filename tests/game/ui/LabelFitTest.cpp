// Labels over buttons: a text too wide for its button shrinks, down to a floor, and past it
// wraps; a panel's paragraph wraps at its own scale; the buttons of one panel share the
// smallest label scale. Then the whole table: every labelled button and modal-screen button
// the game can show, in every language it ships, on every device profile (one test each),
// draws its label no wider than the button; a failure prints the table of those that do not.

// STD
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

// Platform
#include "platform/services/AdNetworkScript.h"
#include "platform/services/ConsentService.h"
#include "platform/services/TrackingPermissionService.h"

// Vexel
#include "engine/graphics/VXLabelBMFont.h"
#include "engine/graphics/VXLabelTTF.h"
#include "engine/graphics/VXSprite.h"
#include "engine/menus/VXMenuItemSprite.h"
#include "engine/base/VXArray.h"

// Glintor
#include "game/scenes/MainScene.h"
#include "game/scenes/MenuButton.h"
#include "game/scenes/PurchaseLayer.h"
#include "game/services/SocialShare.h"
#include "game/ui/Button.h"
#include "game/ui/LabelFit.h"
#include "game/ui/ModalLayer.h"
#include "tests/game/ui/UiTestSupport.h"
#include "tests/support/DeviceParameters.h"

namespace {

double drawnWidth(const VXNode* node) { return node->contentSize().width * std::abs(node->scaleX()); }

class LabelFitTest : public ButtonTest {};

TEST_F(LabelFitTest, ALabelThatFitsStaysAsItIsOneTooWideShrinksToTheFloorThenWraps) {
    struct Case {
        const char* text;
        double width;
        bool shrunk, wrapped;
    };
    // "Remove Advertisement" in 18-point Helvetica is about 218 points wide.
    const Case cases[] = {
        {"Remove Advertisement", 400, false, false},
        {"Remove Advertisement", 180, true, false},
        {"Remove Advertisement", 100, true, true},
        {"Remove Advertisement", 20, true, true},  // one word longer than a line: smaller than the floor
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        VXLabelTTF* label = VXLabelTTF::labelWithString(c.text, "Helvetica", 18);
        ASSERT_NE(label, nullptr);
        const CGSize natural = label->contentSize();
        fitLabelToWidth(label, c.width);
        EXPECT_LE(drawnWidth(label), c.width);
        EXPECT_EQ(label->scaleX() < 1, c.shrunk);
        EXPECT_EQ(label->contentSize().height > natural.height * 1.5, c.wrapped) << "more than one line";
        if (c.shrunk && c.width >= 100) EXPECT_GE(label->scaleX(), kMinimumLabelScale);
        // Fitting again, wider, undoes the wrap.
        fitLabelToWidth(label, 400);
        EXPECT_EQ(label->scaleX(), 1);
        EXPECT_EQ(label->contentSize(), natural);
    }
    VXLabelBMFont* bitmap = VXLabelBMFont::labelWithString("Ask App Not to Track", "labelFont.fnt");
    ASSERT_NE(bitmap, nullptr);
    const double natural = bitmap->contentSize().width;
    fitLabelToWidth(bitmap, natural * 0.4);
    EXPECT_LE(drawnWidth(bitmap), natural * 0.4);
    EXPECT_EQ(bitmap->scaleX(), kMinimumLabelScale) << "wrapped at the floor";
}

TEST_F(LabelFitTest, AParagraphWrapsAtItsScaleAndAWordLongerThanALineShrinksUntilItFits) {
    struct Case {
        const char* name;
        const char* text;
        double width;
        bool wrapped, belowScale;
    };
    constexpr float kScale = 0.85f;
    const Case cases[] = {
        {"one line", "Glintor. Very addictive!", 400, false, false},
        {"wrapped at its scale", "Your data will be used to deliver personalised ads to you.", 200, true, false},
        {"an address longer than a line", "https://apps.example.com/tw/app/id1000000000?l=zh", 200, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VXLabelBMFont* label = VXLabelBMFont::labelWithString(c.text, "labelFont.fnt");
        ASSERT_NE(label, nullptr);
        const CGSize natural = label->contentSize();
        wrapLabelToWidth(label, c.width, kScale);
        EXPECT_LE(drawnWidth(label), c.width);
        EXPECT_EQ(label->contentSize().height > natural.height * 1.5, c.wrapped) << "more than one line";
        EXPECT_EQ(label->scaleX() < kScale, c.belowScale);
        EXPECT_LE(label->scaleX(), kScale);
    }
}

TEST_F(LabelFitTest, LabelsShownTogetherShareTheSmallestScale) {
    // "Allow" fits 160 points as it is; "Ask App Not to Track" has to shrink.
    VXLabelBMFont* allow = VXLabelBMFont::labelWithString("Allow", "labelFont.fnt");
    VXLabelBMFont* deny = VXLabelBMFont::labelWithString("Ask App Not to Track", "labelFont.fnt");
    ASSERT_TRUE(allow && deny);
    for (VXNode* label : {static_cast<VXNode*>(allow), static_cast<VXNode*>(deny)}) fitLabelToWidth(label, 160);
    ASSERT_EQ(allow->scaleX(), 1);
    const float shrunk = deny->scaleX();
    ASSERT_LT(shrunk, 1);
    VXNode* const together[] = {allow, deny};
    shareSmallestScale(together);
    EXPECT_EQ(allow->scaleX(), shrunk);
    EXPECT_EQ(allow->scaleY(), shrunk);
    EXPECT_EQ(deny->scaleX(), shrunk);
    EXPECT_LE(drawnWidth(deny), 160);
}

/// One button of the table and what it measured.
struct Row {
    std::string device, language, where, text;
    double label = 0, button = 0;
};

std::string table(const std::vector<Row>& rows) {
    std::ostringstream out;
    out << "device | language | where | text | label width | button width\n";
    for (const Row& r : rows)
        out << r.device << " | " << r.language << " | " << r.where << " | " << r.text << " | " << r.label << " | " << r.button << "\n";
    return out.str();
}

/// The languages the game ships: GameControl::language's numbers and names.
const char* const kLanguages[] = {"English", "Traditional Chinese", "Simplified Chinese"};

/// The texts on the scenes' labelled buttons other than the title menus' (built below from
/// the scene itself): the game scene's panels, the purchase panel and the share button.
std::vector<std::pair<std::string, const char*>> sceneButtons(int language) {
    const PurchaseLayer::Texts& purchase = PurchaseLayer::texts(language);
    return {{"Main Menu", "button1.png"}, {"New Game", "button1.png"},  {"Sound On", "button1.png"},
            {"Sound Off", "button1.png"}, {"Music On", "button1.png"},  {"Music Off", "button1.png"},
            {"Return", "button1.png"},    {"Share", "button1.png"},     {purchase.buy, "button1.png"},
            {purchase.restore, "button1.png"}, {purchase.leave, "button1.png"}, {"YES", "button2.png"},
            {"NO", "button2.png"},        {"Okay", "button2.png"}};
}

/// The texts on the platform's screens' buttons: the services' prompts and sheets, the
/// alerts, and the share sheet's entries.
std::vector<std::string> modalButtons(int language) {
    std::vector<std::string> texts = {platform::TrackingPermissionService::kDenyLabel,
                                      platform::TrackingPermissionService::kAllowLabel,
                                      platform::ConsentService::kConsentLabel,
                                      platform::ConsentService::kDoNotConsentLabel,
                                      platform::ConsentService::kCloseLabel,
                                      platform::AdNetworkScript::kCloseLabel,
                                      "Buy", "Ask Later", "Fail", "Cancel", "Send", "Sign In", "Not Now", "Done", "OK",
                                      PurchaseLayer::texts(language).ok};
    const ShareTexts& share = SocialShare::texts(language);
    texts.push_back(share.decline);
    for (const char* service : share.services) texts.push_back(service);
    return texts;
}

class LabelFitOnDeviceTest : public ButtonTest, public testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        launch(GetParam().c_str());
        platform::ServiceSettings::setResourceDirectory(glintorResourceDir());
    }
};

TEST_P(LabelFitOnDeviceTest, EveryButtonsLabelFitsItsButtonInEveryLanguage) {
    std::vector<Row> rows;
    const std::string& name = GetParam();
    auto measureButton = [&](const std::string& language, const std::string& where, Button* button) {
        ASSERT_NE(button->label(), nullptr);
        rows.push_back({name, language, where, button->label()->string(), drawnWidth(button->label()),
                        drawnWidth(button->item())});
    };

    // The title menus, as the title scene builds them on this device.
    MainScene* title = MainScene::node();
    ASSERT_NE(title, nullptr);
    scene->addChild(title);
    const std::pair<const char*, void (MainScene::*)()> menus[] = {
        {"main menu", &MainScene::createMainMenu}, {"start menu", &MainScene::createStartMenu},
        {"options menu", &MainScene::createOptionMenu}};
    for (const auto& [where, create] : menus) {
        (title->*create)();
        for (VXObject* child : *title->menu()->children())
            if (auto* button = dynamic_cast<Button*>(child); button && !button->label()->string().empty())
                measureButton("English", where, button);
    }
    scene->removeChild(title, true);

    for (int language = 0; language < 3; ++language) {
        for (const auto& [text, image] : sceneButtons(language)) {
            Button* button = addMenuButton(scene, image, text, {0, 0}, [] {});
            measureButton(kLanguages[language], image, button);
            scene->removeChild(button, true);
        }
        ModalLayer* modal = ModalLayer::sharedModalLayer();
        platform::ModalScreen screen{.title = "Glintor"};
        for (const std::string& text : modalButtons(language)) screen.buttons.push_back({.label = text});
        modal->present(screen);
        ASSERT_EQ(modal->buttons().size(), screen.buttons.size());
        for (size_t i = 0; i < screen.buttons.size(); ++i) {
            const VXSprite* art = modal->buttons()[i].get();
            ASSERT_EQ(art->childrenCount(), 1u);
            const auto* label = static_cast<const VXNode*>(art->children()->objectAtIndex(0));
            rows.push_back({name, kLanguages[language], "screen", screen.buttons[i].label, drawnWidth(label),
                            drawnWidth(art)});
        }
        modal->dismiss();
    }
    std::vector<Row> overflowing;
    for (const Row& row : rows)
        if (row.label > row.button) overflowing.push_back(row);
    EXPECT_TRUE(overflowing.empty()) << "labels wider than their buttons:\n" << table(overflowing);
    // The title menus' eight, and per language fourteen scene buttons and twenty on screens.
    EXPECT_GE(rows.size(), 8u + 3 * (14 + 20));
}

INSTANTIATE_TEST_SUITE_P(, LabelFitOnDeviceTest, testing::ValuesIn(deviceProfileNames()), deviceTestName);

}  // namespace
