#pragma once
// A sprite showing a string rendered with a system font family or a ".ttf" file of the
// resources into a texture of its own. It keeps the text settings and renders a new
// texture only when one of them really changes (strings and names are compared, not
// hashed), because rendering text is expensive. Each rendering makes a new texture
// that is not cached.
//
// Font files: a name ending in ".ttf" (any case) is looked up through the file
// utilities and registered for this process under the file's name without extension;
// that name then renders with the file. Main thread only.

// STD
#include <string>

// Vexel
#include "engine/graphics/VXLabelProtocol.h"
#include "engine/graphics/VXSprite.h"
#include "engine/graphics/VXTextPlacement.h"
#include "engine/graphics/VXTexture2D.h"

class VXFontDefinition;
struct VXTextImage;

class VXLabelTTF : public VXSprite, public VXLabelProtocol {
    VX_CLASS(VXLabelTTF)

public:
    /// fontSize and dimensions in points.
    static VXLabelTTF* labelWithString(const std::string& string, const std::string& fontName, double fontSize);
    static VXLabelTTF* labelWithString(const std::string& string, const std::string& fontName, double fontSize,
                                       CGSize dimensions, VXTextAlignment hAlignment);
    static VXLabelTTF* labelWithString(const std::string& string, const std::string& fontName, double fontSize,
                                       CGSize dimensions, VXTextAlignment hAlignment, VXVerticalTextAlignment vAlignment);
    static VXLabelTTF* labelWithString(const std::string& string, const std::string& fontName, double fontSize,
                                       CGSize dimensions, VXTextAlignment hAlignment, VXLineBreakMode lineBreakMode);
    static VXLabelTTF* labelWithString(const std::string& string, const std::string& fontName, double fontSize,
                                       CGSize dimensions, VXTextAlignment hAlignment, VXVerticalTextAlignment vAlignment,
                                       VXLineBreakMode lineBreakMode);
    static VXLabelTTF* labelWithString(const std::string& string, VXFontDefinition* definition);

    // Older argument orders, forwarding to the ones above.
    static VXLabelTTF* labelWithString(const std::string& string, CGSize dimensions, VXTextAlignment hAlignment,
                                       const std::string& fontName, double fontSize);
    static VXLabelTTF* labelWithString(const std::string& string, CGSize dimensions, VXTextAlignment hAlignment,
                                       VXLineBreakMode lineBreakMode, const std::string& fontName, double fontSize);
    static VXLabelTTF* labelWithString(const std::string& string, CGSize dimensions, VXTextAlignment hAlignment,
                                       VXVerticalTextAlignment vAlignment, const std::string& fontName, double fontSize);
    static VXLabelTTF* labelWithString(const std::string& string, CGSize dimensions, VXTextAlignment hAlignment,
                                       VXVerticalTextAlignment vAlignment, VXLineBreakMode lineBreakMode,
                                       const std::string& fontName, double fontSize);

    /// The empty string in "Helvetica" at 12.
    bool init() override;
    /// Designated.
    bool initWithString(const std::string& string, const std::string& fontName, double fontSize, CGSize dimensions,
                        VXTextAlignment hAlignment, VXVerticalTextAlignment vAlignment, VXLineBreakMode lineBreakMode);
    bool initWithString(const std::string& string, const std::string& fontName, double fontSize);
    bool initWithString(const std::string& string, const std::string& fontName, double fontSize, CGSize dimensions,
                        VXTextAlignment hAlignment);
    bool initWithString(const std::string& string, const std::string& fontName, double fontSize, CGSize dimensions,
                        VXTextAlignment hAlignment, VXVerticalTextAlignment vAlignment);
    bool initWithString(const std::string& string, const std::string& fontName, double fontSize, CGSize dimensions,
                        VXTextAlignment hAlignment, VXLineBreakMode lineBreakMode);
    /// Takes every setting from definition without rendering, then renders once.
    bool initWithString(const std::string& string, VXFontDefinition* definition);
    bool initWithString(const std::string& string, CGSize dimensions, VXTextAlignment hAlignment,
                        const std::string& fontName, double fontSize);
    bool initWithString(const std::string& string, CGSize dimensions, VXTextAlignment hAlignment,
                        VXLineBreakMode lineBreakMode, const std::string& fontName, double fontSize);

    // VXLabelProtocol: renders only when the text differs.
    void setString(const std::string& string) override;
    std::string string() const override { return _string; }

    // Settings: each renders again only on a real change and only when there is a string.
    void setFontName(const std::string& fontName);
    const std::string& fontName() const { return _fontName; }
    /// Points.
    void setFontSize(float fontSize);
    float fontSize() const { return float(_fontSize); }
    /// Points; a zero width or height fits the string.
    void setDimensions(CGSize dimensions);
    CGSize dimensions() const { return _dimensions; }
    void setHorizontalAlignment(VXTextAlignment alignment);
    VXTextAlignment horizontalAlignment() const { return _hAlignment; }
    void setVerticalAlignment(VXVerticalTextAlignment alignment);
    VXVerticalTextAlignment verticalAlignment() const { return _vAlignment; }

    /// offset in points; renders when updateImage and something changed.
    void enableShadowWithOffset(CGSize shadowOffset, float shadowOpacity, float shadowBlur, bool updateImage);
    void disableShadowAndUpdateImage(bool updateImage);
    /// size in points.
    void enableStrokeWithColor(_vxColor3B strokeColor, float strokeSize, bool updateImage);
    void disableStrokeAndUpdateImage(bool updateImage);
    void setFontFillColor(_vxColor3B tintColor, bool updateImage);

    /// Takes every setting of definition, then renders.
    void setFontDefinition(VXFontDefinition* definition);
    /// A new definition of the current settings, in points.
    VXFontDefinition* getFontDefinition() const { return prepareFontDefinitionAndAdjustForResolution(false); }

    /// A ".ttf" name (any case) registers the file and answers its name without
    /// extension; any other name is answered unchanged.
    static std::string getFontName(const std::string& fontName);

    /// Renders the texture from the current settings; false (old texture kept) on failure.
    bool updateTexture();
    /// Counts renderings of every TTF label in this process (tests and benchmarks).
    static uint64_t renderCount();
    /// Drops the first renders labels share and the text pages; the director's end calls it
    /// while its context is current.
    static void purgeCachedData();

    /// "<VXLabelTTF = 0x… | FontSize = 12.0>"
    std::string description() const override;

protected:
    VXLabelTTF() = default;

private:
    /// The current settings as a new definition; sizes and offsets in pixels when adjust.
    VXFontDefinition* prepareFontDefinitionAndAdjustForResolution(bool adjust) const;
    /// Takes over the settings of definition without rendering.
    void applyFontDefinition(VXFontDefinition* definition);
    /// Runs updateTexture when there is a string.
    void updateTextureIfShown();
    /// Everything that decides the rendered pixels, the text last.
    std::string renderKey(const std::string& font, float scale) const;
    bool renderImage(const std::string& font, float scale, VXTextImage& image) const;
    /// Shows placement's text (and holds it).
    void show(const VXTextPlacement& placement);

    CGSize _dimensions{0, 0};
    VXTextAlignment _hAlignment = kVXTextAlignmentLeft;
    VXVerticalTextAlignment _vAlignment = kVXVerticalTextAlignmentTop;
    std::string _fontName;
    double _fontSize = 0;
    VXLineBreakMode _lineBreakMode = kVXLineBreakModeWordWrap;
    std::string _string;
    bool _shadowEnabled = false;
    float _shadowOpacity = 0;
    float _shadowBlur = 0;
    CGSize _shadowOffset{0, 0};
    bool _strokeEnabled = false;
    _vxColor3B _strokeColor = vxBLACK;
    float _strokeSize = 0;
    _vxColor3B _textFillColor = vxWHITE;
    VXTextPlacement _placement;
};
