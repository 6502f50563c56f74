#include "game/ui/ModalLayer.h"

// STD
#include <algorithm>
#include <utility>

// Vexel
#include "engine/graphics/VXLabelBMFont.h"
#include "engine/graphics/VXLabelTTF.h"
#include "engine/graphics/VXSprite.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXLayerColor.h"

// Glintor
#include "game/ui/LabelFit.h"

namespace {

constexpr const char* kFont = "labelFont.fnt";
constexpr const char* kPanel = "panel.png";
constexpr const char* kButton = "button1.png";

/// The phone panel's width in points: the spacings below are for it and grow with the art.
constexpr double kPhonePanelWidth = 290;
constexpr double kPadding = 22;
constexpr double kGap = 12;
constexpr double kRowHeight = 26;
constexpr double kButtonGap = 8;
/// Messages read a little smaller than titles.
constexpr float kMessageScale = 0.85f;
/// The panel is never squeezed below this share of its height, so its corners stay round.
constexpr float kMinimumPanelScale = 0.45f;

constexpr _vxColor4B kBackdrop = {0, 0, 0, 150};
constexpr _vxColor3B kTitleColour = {255, 214, 90};
constexpr _vxColor3B kMessageColour = {225, 225, 245};
constexpr _vxColor3B kLabelColour = {255, 255, 255};
constexpr _vxColor3B kDestructiveColour = {255, 130, 130};
constexpr _vxColor3B kPressedTint = {170, 170, 190};
constexpr _vxColor3B kUntinted = {255, 255, 255};

/// The game's font has glyphs for ASCII only; other texts (the Chinese ones) use the
/// system font, which finds a face for them.
constexpr const char* kSystemFont = "Helvetica";
constexpr double kSystemFontSize = 18;

bool isAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

/// A label of the game's font (or of the system font, see above), or null (its loader
/// has logged) when the font is missing.
VXNode* label(const std::string& text, _vxColor3B colour, int32_t alignment = kVXBMFontAlignmentCenter) {
    if (!isAscii(text)) {
        VXLabelTTF* label = VXLabelTTF::labelWithString(text, kSystemFont, kSystemFontSize);
        if (label) label->setColor(colour);
        return label;
    }
    VXLabelBMFont* label = VXLabelBMFont::labelWithString(text, kFont, 0, alignment);
    if (label) label->setColor(colour);
    return label;
}

/// One label a paragraph of text, each wrapped within width at scale. Each paragraph picks
/// its own font, so a store address reads the same beside any language, and fits on its own:
/// an address too long for a line shrinks without shrinking the words above it.
std::vector<VXNode*> paragraphs(const std::string& text, _vxColor3B colour, double width, float scale) {
    std::vector<VXNode*> labels;
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        if (end > start)
            if (VXNode* line = label(text.substr(start, end - start), colour)) {
                wrapLabelToWidth(line, width, scale);
                labels.push_back(line);
            }
        start = end + 1;
    }
    return labels;
}

double heightOf(const VXNode* node) { return node ? node->contentSize().height * node->scaleY() : 0; }
double widthOf(const VXNode* node) { return node ? node->contentSize().width * node->scaleX() : 0; }

}  // namespace

ModalLayer::ModalLayer() = default;
ModalLayer::~ModalLayer() = default;

// The director holds the layer, as its notification node, and no static of ours does: the
// layer goes at the director's end, while the GL context its textures need still lives, and
// the next use after that makes a fresh one. The director keeps a plain VXNode, so the cast
// tells our layer from none; it draws only one notification node and screens must come over
// every scene, so any other node found there is replaced.
ModalLayer* ModalLayer::sharedModalLayer() {
    VXDirector* director = VXDirector::sharedDirector();
    if (auto* layer = dynamic_cast<ModalLayer*>(director->notificationNode())) return layer;
    ModalLayer* layer = vxCreate<ModalLayer>();
    director->setNotificationNode(layer);
    return layer;
}

bool ModalLayer::init() {
    if (!VXLayer::init()) return false;
    setVisible(false);
    _viewContent = VXNode::node();
    setTouchMode(kVXTouchesOneByOne);
    setTouchPriority(kTouchPriority);
    setTouchSwallow(true);
    setTouchEnabled(true);
    return true;
}

void ModalLayer::present(platform::ModalScreen screen) {
    _screens.push_back(std::move(screen));
    if (_screens.size() == 1) showFront();
}

void ModalLayer::dismiss() {
    if (_screens.empty()) return;
    _screens.pop_front();
    showFront();
}

bool ModalLayer::pressButton(const std::string& name) {
    if (_screens.empty()) return false;
    const std::vector<platform::ModalButton>& buttons = _screens.front().buttons;
    auto found = std::find_if(buttons.begin(), buttons.end(), [&](const auto& b) { return b.label == name; });
    if (found == buttons.end()) return false;
    press(size_t(found - buttons.begin()));
    return true;
}

void ModalLayer::press(size_t index) {
    // Taken before the screen goes: the completion may present the next screen, and
    // nothing that stays behind can call it a second time.
    std::function<void()> completion = std::move(_screens.front().buttons[index].completion);
    _screens.pop_front();
    showFront();
    if (completion) completion();
}

void ModalLayer::showFront() {
    removeAllChildrenWithCleanup(true);
    _buttons.clear();
    _tracked = -1;
    if (_screens.empty()) {
        setVisible(false);
        if (_isRunning) onExit();
        return;
    }
    const platform::ModalScreen& screen = _screens.front();
    const CGSize win = VXDirector::sharedDirector()->winSize();
    setContentSize(win);
    addChild(VXLayerColor::layerWithColor(kBackdrop, float(win.width), float(win.height)));

    VXSprite* panel = VXSprite::spriteWithFile(kPanel);
    const double panelWidth = panel ? panel->contentSize().width : kPhonePanelWidth;
    const double unit = panelWidth / kPhonePanelWidth;
    const double textWidth = panelWidth - 2 * kPadding * unit;

    // Made first, laid out from the top once their heights are known.
    const std::vector<VXNode*> texts[] = {paragraphs(screen.title, kTitleColour, textWidth, 1),
                                          paragraphs(screen.message, kMessageColour, textWidth, kMessageScale)};
    std::vector<std::pair<VXNode*, VXNode*>> rows;
    for (const platform::ModalListRow& row : screen.rows) {
        // The value (a score) keeps its size before the name does.
        VXNode* value = label(row.value, kTitleColour, kVXBMFontAlignmentLeft);
        fitLabelToWidth(value, textWidth / 2);
        VXNode* name = label(row.label, kMessageColour, kVXBMFontAlignmentLeft);
        fitLabelToWidth(name, textWidth - widthOf(value) - kGap * unit);
        rows.emplace_back(name, value);
    }
    std::vector<VXNode*> buttonLabels;
    for (const platform::ModalButton& button : screen.buttons) {
        Ref<VXSprite> art = VXSprite::spriteWithFile(kButton);
        if (!art) art = VXSprite::node();  // the loader has logged; the text stays pressable
        const bool destructive = button.style == platform::ModalButtonStyle::Destructive;
        if (VXNode* text = label(button.label, destructive ? kDestructiveColour : kLabelColour)) {
            if (art->contentSize().width == 0) art->setContentSize(text->contentSize());
            else fitLabelInside(text, art->contentSize().width);
            text->setPosition({art->contentSize().width / 2, art->contentSize().height / 2});
            art->addChild(text);
            buttonLabels.push_back(text);
        }
        _buttons.push_back(art);
    }
    shareSmallestScale(buttonLabels);

    double height = 2 * kPadding * unit;
    for (const std::vector<VXNode*>& block : texts) {
        for (const VXNode* text : block) height += heightOf(text);
        if (!block.empty()) height += kGap * unit;
    }
    if (!rows.empty()) height += double(rows.size()) * kRowHeight * unit + kGap * unit;
    for (const Ref<VXSprite>& button : _buttons) height += heightOf(button.get()) + kButtonGap * unit;

    const CGPoint centre = {win.width / 2, win.height / 2};
    if (panel) {
        panel->setScaleY(std::max(float(height / panel->contentSize().height), kMinimumPanelScale));
        panel->setPosition(centre);
        addChild(panel);
        height = std::max(height, heightOf(panel));
    }
    double top = centre.y + height / 2 - kPadding * unit;
    auto place = [&](VXNode* node, double x) {
        const double h = heightOf(node);
        node->setPosition({x, top - h / 2});
        addChild(node);
        top -= h;
    };
    for (const std::vector<VXNode*>& block : texts) {
        for (VXNode* text : block) place(text, centre.x);
        if (!block.empty()) top -= kGap * unit;
    }
    const double left = centre.x - panelWidth / 2 + kPadding * unit;
    const double right = centre.x + panelWidth / 2 - kPadding * unit;
    for (const auto& [name, value] : rows) {
        const double middle = top - kRowHeight * unit / 2;
        if (name) {
            name->setAnchorPoint({0, 0.5});
            name->setPosition({left, middle});
            addChild(name);
        }
        if (value) {
            value->setAnchorPoint({1, 0.5});
            value->setPosition({right, middle});
            addChild(value);
        }
        top -= kRowHeight * unit;
    }
    if (!rows.empty()) top -= kGap * unit;
    for (const Ref<VXSprite>& button : _buttons) {
        place(button.get(), centre.x);
        top -= kButtonGap * unit;
    }

    setVisible(true);
    if (!_isRunning) onEnter();
}

void ModalLayer::visit() {
    if (_viewContent) _viewContent->visit();
    VXLayer::visit();
}

int ModalLayer::buttonAt(platform::Touch* touch) {
    const CGPoint point = convertTouchToNodeSpace(touch);
    for (size_t i = 0; i < _buttons.size(); ++i)
        if (CGRectContainsPoint(_buttons[i]->boundingBox(), point)) return int(i);
    return -1;
}

void ModalLayer::highlight(int index) {
    for (size_t i = 0; i < _buttons.size(); ++i) _buttons[i]->setColor(int(i) == index ? kPressedTint : kUntinted);
}

bool ModalLayer::vxTouchBegan(platform::Touch* touch, const platform::TouchEvent*) {
    if (!isShowing()) return false;
    _tracked = buttonAt(touch);
    highlight(_tracked);
    return true;
}

void ModalLayer::vxTouchMoved(platform::Touch* touch, const platform::TouchEvent*) {
    // Sliding off a button and back on keeps it pressable, as with a menu item.
    if (isShowing() && _tracked >= 0) highlight(buttonAt(touch) == _tracked ? _tracked : -1);
}

void ModalLayer::vxTouchEnded(platform::Touch* touch, const platform::TouchEvent*) {
    if (!isShowing() || _tracked < 0) return;
    const int tracked = std::exchange(_tracked, -1);
    highlight(-1);
    if (buttonAt(touch) == tracked) press(size_t(tracked));
}

void ModalLayer::vxTouchCancelled(platform::Touch*, const platform::TouchEvent*) {
    _tracked = -1;
    highlight(-1);
}
