/*
 * Renders a label's text to an image with the text renderer, places that image in a texture and
 * shows it as the sprite's texture rectangle in points. Every setter stores its value through
 * assignIfChanged and re-renders only when something changed; the setters other than setString
 * also skip rendering while the text is empty. A font named by a .ttf file is registered under its
 * file stem, and the renderer is handed that file's full path. A label's first render is looked up
 * in and added to a small shared cache keyed by every setting that affects the pixels. Later
 * renders of the same label rewrite its own placement or place a new one, and are never cached.
 */
#include "engine/graphics/VXLabelTTF.h"

// STD
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>

// Vexel
#include "engine/runtime/VXCacheRegistry.h"
#include "engine/graphics/VXFontDefinition.h"
#include "engine/graphics/vxTextImage.h"
#include "engine/runtime/VXDirector.h"
#include "engine/base/VXFileUtils.h"
#include "engine/runtime/VXShaderCache.h"
#include "platform/MainScreen.h"

namespace {

// Incremented in updateTexture after each successful renderImage, even if placing the image fails
// afterwards; cache hits never count. renderCount() answers it.
uint64_t renderings = 0;

/// Font files registered for this process: the name labels use → the file's full path.
/// The text renderer opens a face by path, so registering is remembering the path.
std::map<std::string, std::string>& registeredFonts() {
    // A function-local static, built on first use and kept for the process; the shown code only
    // adds entries or overwrites them.
    static std::map<std::string, std::string> fonts;
    return fonts;
}

/// What the text renderer is asked for: a registered file's path, else the family name.
std::string renderableFontName(const std::string& fontName) {
    // Unregistered names pass through unchanged: "Helvetica" stays "Helvetica", while "Marker",
    // registered from "fonts/Marker.ttf", becomes that file's full path.
    const auto found = registeredFonts().find(fontName);
    return found == registeredFonts().end() ? fontName : found->second;
}

/// Stores value in field; answers whether that changed it.
template <class T>
bool assignIfChanged(T& field, const T& value) {
    if (field == value) return false;
    field = value;
    return true;
}

/// Labels' first renders by everything that decides their pixels. Labels made again and
/// again with the same text (the flying points of each removed star) show one rendering
/// instead of rendering it each time. Re-renders of a live label are not kept, so a counting
/// score frees its old ones. Bounded; a full cache starts again.
std::map<std::string, VXTextPlacement>& firstRenders() {
    // The map is built once, but the join with the cache registry at the TextureUsers stage runs
    // on every access. purgeCachedData is what the registry is given.
    static std::map<std::string, VXTextPlacement> renders;
    VXCacheRegistry::join(VXCachePurgeStage::TextureUsers, &VXLabelTTF::purgeCachedData);
    return renders;
}
// When the map holds 32 entries, all of them are dropped before the next one is inserted; no
// single oldest entry is evicted.
constexpr size_t kMaxFirstRenders = 32;

int32_t resolutionTypeForDevice() {
    // Only a scale of exactly 2.0 counts as retina. The device idiom then picks the iPad or iPhone
    // resolution type, and that type also goes into the render key.
    const bool retina = vxContentScaleFactor() == 2.0f;
    if (platform::MainScreen::idiom() == platform::DeviceIdiom::Tablet)
        return retina ? kVXResolutioniPadRetinaDisplay : kVXResolutioniPad;
    return retina ? kVXResolutioniPhoneRetinaDisplay : kVXResolutioniPhone;
}

}  // namespace

// Class-level constructors.

VXLabelTTF* VXLabelTTF::labelWithString(const std::string& string, const std::string& fontName, double fontSize) {
    return vxCreate<VXLabelTTF>([&](VXLabelTTF& l) { return l.initWithString(string, fontName, fontSize); });
}

// Every fontName-first overload fills in the missing arguments and ends in the seven-argument
// initWithString. The defaults are top vertical alignment and word wrap.
VXLabelTTF* VXLabelTTF::labelWithString(const std::string& string, const std::string& fontName, double fontSize,
                                        CGSize dimensions, VXTextAlignment hAlignment) {
    return labelWithString(string, fontName, fontSize, dimensions, hAlignment, kVXVerticalTextAlignmentTop,
                           kVXLineBreakModeWordWrap);
}

VXLabelTTF* VXLabelTTF::labelWithString(const std::string& string, const std::string& fontName, double fontSize,
                                        CGSize dimensions, VXTextAlignment hAlignment,
                                        VXVerticalTextAlignment vAlignment) {
    return labelWithString(string, fontName, fontSize, dimensions, hAlignment, vAlignment, kVXLineBreakModeWordWrap);
}

VXLabelTTF* VXLabelTTF::labelWithString(const std::string& string, const std::string& fontName, double fontSize,
                                        CGSize dimensions, VXTextAlignment hAlignment, VXLineBreakMode lineBreakMode) {
    return labelWithString(string, fontName, fontSize, dimensions, hAlignment, kVXVerticalTextAlignmentTop,
                           lineBreakMode);
}

VXLabelTTF* VXLabelTTF::labelWithString(const std::string& string, const std::string& fontName, double fontSize,
                                        CGSize dimensions, VXTextAlignment hAlignment,
                                        VXVerticalTextAlignment vAlignment, VXLineBreakMode lineBreakMode) {
    return vxCreate<VXLabelTTF>([&](VXLabelTTF& l) {
        return l.initWithString(string, fontName, fontSize, dimensions, hAlignment, vAlignment, lineBreakMode);
    });
}

VXLabelTTF* VXLabelTTF::labelWithString(const std::string& string, VXFontDefinition* definition) {
    return vxCreate<VXLabelTTF>([&](VXLabelTTF& l) { return l.initWithString(string, definition); });
}

// The dimensions-first argument orders only reorder their arguments and forward to the
// fontName-first overloads.
VXLabelTTF* VXLabelTTF::labelWithString(const std::string& string, CGSize dimensions, VXTextAlignment hAlignment,
                                        const std::string& fontName, double fontSize) {
    return labelWithString(string, fontName, fontSize, dimensions, hAlignment);
}

VXLabelTTF* VXLabelTTF::labelWithString(const std::string& string, CGSize dimensions, VXTextAlignment hAlignment,
                                        VXLineBreakMode lineBreakMode, const std::string& fontName, double fontSize) {
    return labelWithString(string, fontName, fontSize, dimensions, hAlignment, lineBreakMode);
}

VXLabelTTF* VXLabelTTF::labelWithString(const std::string& string, CGSize dimensions, VXTextAlignment hAlignment,
                                        VXVerticalTextAlignment vAlignment, const std::string& fontName,
                                        double fontSize) {
    return labelWithString(string, fontName, fontSize, dimensions, hAlignment, vAlignment);
}

VXLabelTTF* VXLabelTTF::labelWithString(const std::string& string, CGSize dimensions, VXTextAlignment hAlignment,
                                        VXVerticalTextAlignment vAlignment, VXLineBreakMode lineBreakMode,
                                        const std::string& fontName, double fontSize) {
    return labelWithString(string, fontName, fontSize, dimensions, hAlignment, vAlignment, lineBreakMode);
}

// Initialisers.

bool VXLabelTTF::init() { return initWithString("", "Helvetica", 12); }

bool VXLabelTTF::initWithString(const std::string& string, const std::string& fontName, double fontSize,
                                CGSize dimensions, VXTextAlignment hAlignment, VXVerticalTextAlignment vAlignment,
                                VXLineBreakMode lineBreakMode) {
    // The sprite starts with no texture and an empty rectangle; show() supplies both once
    // something is rendered.
    if (!VXSprite::initWithTexture(nullptr, CGRectZero)) return false;
    setShaderProgram(VXShaderCache::sharedShaderCache()->programForKey(kVXShader_PositionTextureColor));
    _dimensions = dimensions;
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    // A ".ttf" name is registered here, and the label keeps the file stem rather than the path.
    _fontName = getFontName(fontName);
    _fontSize = fontSize;
    _lineBreakMode = lineBreakMode;
    // If string equals the text already stored, assignIfChanged returns false and nothing is
    // rendered here.
    setString(string);
    return true;
}

bool VXLabelTTF::initWithString(const std::string& string, const std::string& fontName, double fontSize) {
    return initWithString(string, fontName, fontSize, CGSizeZero, kVXTextAlignmentLeft, kVXVerticalTextAlignmentTop,
                          kVXLineBreakModeWordWrap);
}

bool VXLabelTTF::initWithString(const std::string& string, const std::string& fontName, double fontSize,
                                CGSize dimensions, VXTextAlignment hAlignment) {
    return initWithString(string, fontName, fontSize, dimensions, hAlignment, kVXVerticalTextAlignmentTop,
                          kVXLineBreakModeWordWrap);
}

bool VXLabelTTF::initWithString(const std::string& string, const std::string& fontName, double fontSize,
                                CGSize dimensions, VXTextAlignment hAlignment, VXVerticalTextAlignment vAlignment) {
    return initWithString(string, fontName, fontSize, dimensions, hAlignment, vAlignment, kVXLineBreakModeWordWrap);
}

bool VXLabelTTF::initWithString(const std::string& string, const std::string& fontName, double fontSize,
                                CGSize dimensions, VXTextAlignment hAlignment, VXLineBreakMode lineBreakMode) {
    return initWithString(string, fontName, fontSize, dimensions, hAlignment, kVXVerticalTextAlignmentTop,
                          lineBreakMode);
}

bool VXLabelTTF::initWithString(const std::string& string, VXFontDefinition* definition) {
    // A null definition fails before the sprite is initialised.
    if (!definition || !VXSprite::initWithTexture(nullptr, CGRectZero)) return false;
    setShaderProgram(VXShaderCache::sharedShaderCache()->programForKey(kVXShader_PositionTextureColor));
    // Applied without rendering, so setString makes the only render of this initialisation.
    applyFontDefinition(definition);
    setString(string);
    return true;
}

bool VXLabelTTF::initWithString(const std::string& string, CGSize dimensions, VXTextAlignment hAlignment,
                                const std::string& fontName, double fontSize) {
    return initWithString(string, fontName, fontSize, dimensions, hAlignment);
}

bool VXLabelTTF::initWithString(const std::string& string, CGSize dimensions, VXTextAlignment hAlignment,
                                VXLineBreakMode lineBreakMode, const std::string& fontName, double fontSize) {
    return initWithString(string, fontName, fontSize, dimensions, hAlignment, lineBreakMode);
}

// Settings.

void VXLabelTTF::setString(const std::string& string) {
    // Setting the same text again is a no-op: nothing is compared beyond the string, and nothing
    // is rendered.
    if (assignIfChanged(_string, string)) updateTexture();
}

void VXLabelTTF::updateTextureIfShown() {
    // While the text is empty, style setters only store their values; the next setString renders
    // with all of them.
    if (!_string.empty()) updateTexture();
}

void VXLabelTTF::setFontName(const std::string& fontName) {
    if (assignIfChanged(_fontName, getFontName(fontName))) updateTextureIfShown();
}

void VXLabelTTF::setFontSize(float fontSize) {
    // The float is widened to double before comparing, so setting 12.5f when 12.5 is stored
    // changes nothing.
    if (assignIfChanged(_fontSize, double(fontSize))) updateTextureIfShown();
}

void VXLabelTTF::setDimensions(CGSize dimensions) {
    if (assignIfChanged(_dimensions, dimensions)) updateTextureIfShown();
}

void VXLabelTTF::setHorizontalAlignment(VXTextAlignment alignment) {
    if (assignIfChanged(_hAlignment, alignment)) updateTextureIfShown();
}

void VXLabelTTF::setVerticalAlignment(VXVerticalTextAlignment alignment) {
    if (assignIfChanged(_vAlignment, alignment)) updateTextureIfShown();
}

void VXLabelTTF::enableShadowWithOffset(CGSize shadowOffset, float shadowOpacity, float shadowBlur, bool updateImage) {
    // The flags are combined with |= rather than ||, so every field is stored even after the first
    // one differs. changed is true if any field differed, and a render happens only when
    // updateImage is also true.
    bool changed = assignIfChanged(_shadowEnabled, true);
    changed |= assignIfChanged(_shadowOffset, shadowOffset);
    changed |= assignIfChanged(_shadowOpacity, shadowOpacity);
    changed |= assignIfChanged(_shadowBlur, shadowBlur);
    if (changed && updateImage) updateTexture();
}

void VXLabelTTF::disableShadowAndUpdateImage(bool updateImage) {
    // Already off returns early, so updateImage is ignored and nothing renders.
    if (!_shadowEnabled) return;
    _shadowEnabled = false;
    if (updateImage) updateTexture();
}

void VXLabelTTF::enableStrokeWithColor(_vxColor3B strokeColor, float strokeSize, bool updateImage) {
    bool changed = assignIfChanged(_strokeEnabled, true);
    changed |= assignIfChanged(_strokeColor, strokeColor);
    changed |= assignIfChanged(_strokeSize, strokeSize);
    if (changed && updateImage) updateTexture();
}

void VXLabelTTF::disableStrokeAndUpdateImage(bool updateImage) {
    if (!_strokeEnabled) return;
    _strokeEnabled = false;
    if (updateImage) updateTexture();
}

void VXLabelTTF::setFontFillColor(_vxColor3B tintColor, bool updateImage) {
    if (assignIfChanged(_textFillColor, tintColor) && updateImage) updateTexture();
}

void VXLabelTTF::applyFontDefinition(VXFontDefinition* definition) {
    _dimensions = definition->dimensions();
    _hAlignment = definition->alignment();
    _vAlignment = definition->vertAlignment();
    _fontName = definition->fontName();
    _fontSize = definition->fontSize();
    _lineBreakMode = definition->lineBreakMode();
    // The definition's shadow offset and blur are taken, but the opacity stored is always 0.5.
    if (definition->shadowEnabled())
        enableShadowWithOffset(definition->shadowOffset(), 0.5f, float(definition->shadowBlur()), false);
    else
        disableShadowAndUpdateImage(false);
    // All of these pass false, so applying a definition renders nothing. setFontDefinition renders
    // once afterwards.
    if (definition->strokeEnabled())
        enableStrokeWithColor(definition->strokeColor(), float(definition->strokeSize()), false);
    else
        disableStrokeAndUpdateImage(false);
    setFontFillColor(definition->fontFillColor(), false);
}

void VXLabelTTF::setFontDefinition(VXFontDefinition* definition) {
    // A null definition leaves the label unchanged.
    if (!definition) return;
    applyFontDefinition(definition);
    updateTexture();
}

VXFontDefinition* VXLabelTTF::prepareFontDefinitionAndAdjustForResolution(bool adjust) const {
    // With adjust, the font size, stroke size and shadow offset are multiplied by the content
    // scale; shadow blur is not. The size is truncated to an integer: 12.5 at scale 2 gives 25,
    // and 12.7 at scale 1 gives 12.
    const double f = adjust ? vxContentScaleFactor() : 1.0;
    VXFontDefinition* definition = VXFontDefinition::fontDefinitionWithFontName(_fontName, int32_t(_fontSize * f));
    definition->setLineBreakMode(_lineBreakMode);
    definition->setAlignment(_hAlignment);
    definition->setVertAlignment(_vAlignment);
    definition->setFontFillColor(_textFillColor);
    definition->enableStroke(_strokeEnabled);
    if (_strokeEnabled) {
        definition->setStrokeColor(_strokeColor);
        definition->setStrokeSize(_strokeSize * f);
    }
    definition->enableShadow(_shadowEnabled);
    if (_shadowEnabled) {
        definition->setShadowBlur(_shadowBlur);
        definition->setShadowOffset(CGSizeMake(_shadowOffset.width * f, _shadowOffset.height * f));
    }
    return definition;
}

std::string VXLabelTTF::getFontName(const std::string& fontName) {
    std::string lowered = fontName;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // The check ignores case, so "fonts/Marker.TTF" is treated as a file. Any other name is
    // returned exactly as given.
    if (!lowered.ends_with(".ttf")) return fontName;
    // The stem is the file name without folders or extension: "fonts/Marker.TTF" gives "Marker". A
    // later file with the same stem replaces the earlier path, so labels using that name render
    // the later file.
    const std::string name = std::filesystem::path(fontName).stem().string();
    const std::string path = VXFileUtils::sharedFileUtils()->fullPathForFilename(fontName);
    // A file that is not there is not registered; the name then renders nothing, like an unknown family.
    if (!path.empty()) registeredFonts()[name] = path;
    return name;
}

// Rendering.

std::string VXLabelTTF::renderKey(const std::string& font, float scale) const {
    char settings[256];
    // Fields are separated by spaces and the stroke colour is packed into one integer as
    // r<<16|g<<8|b. snprintf stops at 255 characters, truncating rather than overflowing. The
    // resolved font and the text follow after '|' separators.
    std::snprintf(settings, sizeof settings, "%g %g %g %g %d %d %d %d %g %g %g %g %d %d %g %d %d %d %d|", double(scale),
                  _fontSize, _dimensions.width, _dimensions.height, int(_hAlignment), int(_vAlignment),
                  int(_lineBreakMode), int(_shadowEnabled), _shadowOffset.width, _shadowOffset.height,
                  double(_shadowOpacity), double(_shadowBlur), int(_strokeEnabled), int(_strokeColor.r << 16 | _strokeColor.g << 8 | _strokeColor.b),
                  double(_strokeSize), int(_textFillColor.r), int(_textFillColor.g), int(_textFillColor.b),
                  int(resolutionTypeForDevice()));
    return settings + font + '|' + _string;
}

bool VXLabelTTF::updateTexture() {
    const float f = vxContentScaleFactor();
    const std::string font = renderableFontName(_fontName);
    // Only a label's first render is shared: see firstRenders().
    const std::string key = _placement ? std::string() : renderKey(font, f);
    auto& shared = firstRenders();
    if (const auto found = key.empty() ? shared.end() : shared.find(key); found != shared.end()) {
        // On a hit the shared placement is shown with no rendering, and renderings is not
        // incremented.
        show(found->second);
        return true;
    }
    VXTextImage image;
    // On a render failure the current texture stays as it was, and false is returned.
    if (!renderImage(font, f, image)) return false;
    ++renderings;
    // A label with a placement first offers it the new image. When rewrite accepts it, that same
    // placement is shown again, and nothing new is placed or cached.
    if (_placement.rewrite(image)) {
        show(_placement);
        return true;
    }
    VXTextPlacement placement = VXTextPlacement::place(image);
    // A failed placement returns false and leaves the current texture unchanged.
    if (!placement) return false;
    placement.texture()->setResolutionType(resolutionTypeForDevice());
    if (!key.empty()) {
        // The key was not found above, so emplace always inserts a new entry here.
        if (shared.size() >= kMaxFirstRenders) shared.clear();
        shared.emplace(key, placement);
    }
    show(placement);
    return true;
}

bool VXLabelTTF::renderImage(const std::string& font, float scale, VXTextImage& image) const {
    // Shadow or stroke takes the font-definition path, built already scaled by the content scale.
    // Its font name is swapped for the resolved one, so a registered file is opened by its path.
    if (_shadowEnabled || _strokeEnabled) {
        VXTextDefinition definition = prepareFontDefinitionAndAdjustForResolution(true)->textDefinition();
        definition.fontName = font;
        return vxRenderText(_string, definition, image);
    }
    const auto face = vxFontNamed(font, _fontSize * scale);
    if (!face) return false;
    // A zero width or height renders unconstrained. Otherwise the box is converted to pixels:
    // 100×40 points at scale 2 becomes 200×80.
    if (_dimensions.width == 0 || _dimensions.height == 0) return vxRenderText(_string, *face, image);
    return vxRenderText(_string, CGSizeMake(_dimensions.width * scale, _dimensions.height * scale), _hAlignment,
                        _vAlignment, _lineBreakMode, *face, image);
}

void VXLabelTTF::show(const VXTextPlacement& placement) {
    // When updateTexture passes _placement itself, this is a self-assignment and the label keeps
    // its placement.
    _placement = placement;
    setTexture(_placement.texture());
    const CGRect pixels = _placement.rect();
    const double f = vxContentScaleFactor();
    // The placement rectangle is in pixels and the sprite's rectangle is in points: 64×32 pixels
    // at scale 2 becomes 32×16 points.
    setTextureRect(CGRectMake(pixels.origin.x / f, pixels.origin.y / f, pixels.size.width / f, pixels.size.height / f));
}

void VXLabelTTF::purgeCachedData() {
    // Only the shared first renders are dropped; each live label keeps its own _placement.
    // purgePages is then called on the text pages.
    firstRenders().clear();
    VXTextPage::purgePages();
}

uint64_t VXLabelTTF::renderCount() { return renderings; }

std::string VXLabelTTF::description() const {
    char buffer[96];
    // The buffer holds 96 characters and snprintf truncates a longer class name rather than
    // overflowing.
    std::snprintf(buffer, sizeof buffer, "<%s = %p | FontSize = %.1f>", className(), static_cast<const void*>(this),
                  _fontSize);
    return buffer;
}
