#pragma once
// A string in a bitmap font: one glyph sprite per character, cut from the font's page
// image and drawn in one call by the sprite batch node the label is. Glyphs are placed
// with the font's offsets, advances and kerning, lines by its line height; the text can
// wrap to a width at word boundaries and each line align left, centred or right.
// Colour and opacity pass on to the glyph sprites.
//
// The glyph sprite of character index k of the laid-out string has tag and z order k.
// Sprites are never removed, only hidden, and reused by tag when the string changes, so
// a score counter that changes every frame creates no nodes. Characters are UTF-16
// units. Main thread only.

// STD
#include <cstdint>
#include <string>

// Vexel
#include "engine/graphics/VXLabelProtocol.h"
#include "engine/graphics/VXSpriteBatchNode.h"
#include "engine/runtime/VXRGBACascade.h"

class VXBMFontConfiguration;

/// Alignments of the lines of a bitmap-font label; other values behave as left.
enum VXBMFontAlignment : int32_t {
    kVXBMFontAlignmentLeft = 0,
    kVXBMFontAlignmentCenter = 1,
    kVXBMFontAlignmentRight = 2,
};

class VXLabelBMFont : public VXSpriteBatchNode, public VXLabelProtocol, public VXRGBACascade {
    VX_CLASS(VXLabelBMFont)

public:
    /// nullptr when the font file gives no configuration.
    static VXLabelBMFont* labelWithString(const std::string& string, const std::string& fntFile);
    /// width in points (≤ 0: no wrapping).
    static VXLabelBMFont* labelWithString(const std::string& string, const std::string& fntFile, float width,
                                          int32_t alignment);
    /// imageOffset (points) is added to every glyph rectangle cut from the page.
    static VXLabelBMFont* labelWithString(const std::string& string, const std::string& fntFile, float width,
                                          int32_t alignment, CGPoint imageOffset);

    /// No string, no font.
    bool init() override;
    bool initWithString(const std::string& string, const std::string& fntFile);
    bool initWithString(const std::string& string, const std::string& fntFile, float width, int32_t alignment);
    /// Designated; false when a font file is named and gives no configuration.
    bool initWithString(const std::string& string, const std::string& fntFile, float width, int32_t alignment,
                        CGPoint imageOffset);

    /// Drops every cached font configuration.
    static void purgeCachedData();

    // VXLabelProtocol. string() answers the laid-out text, with the line breaks wrapping added.
    void setString(const std::string& string) override;
    std::string string() const override;
    void setCString(const char* string) { setString(string ? std::string(string) : std::string()); }
    /// update: also wrap and align (the user's text); without it the text is laid out as given.
    void setString(const std::string& string, bool update);

    /// Places the glyph sprites of the current text; no wrapping or alignment.
    void createFontChars();
    /// Lays out the user's text again, then wraps it and aligns its lines.
    void updateLabel();
    /// Pixels; 0 when the pair has no record.
    int32_t kerningAmountForFirst(uint16_t first, uint16_t second) const;

    /// Points; ≤ 0 turns wrapping off.
    void setWidth(float width);
    float width() const { return _width; }
    void setAlignment(int32_t alignment);
    int32_t alignment() const { return _alignment; }
    /// Keeps the current font and answers false when the file gives no configuration.
    bool setFntFile(const std::string& fntFile);
    const std::string& fntFile() const { return _fntFile; }
    VXBMFontConfiguration* configuration() const { return _configuration.get(); }

    void setAnchorPoint(CGPoint anchor) override;

    // VXRGBAProtocol through VXRGBACascade, cascading on by default; children always receive
    // the label's displayed values.
    void setOpacityModifyRGB(bool modify) override;
    bool doesOpacityModifyRGB() const override { return _opacityModifyRGB; }

protected:
    VXLabelBMFont();
    ~VXLabelBMFont() override;
    VXNode* cascadeNode() override { return this; }

private:
    /// Hides every glyph sprite, then places those of the current text (the unused stay hidden).
    void replaceGlyphs();
    /// The glyph sprite of character index k, made visible or created.
    VXSprite* glyphSprite(uint64_t index, CGRect rect);
    void wrapToWidth();
    void alignLines();

    std::u16string _string;
    std::string _fntFile;
    std::u16string _initialString;
    float _width = -1;
    int32_t _alignment = kVXBMFontAlignmentLeft;
    Ref<VXBMFontConfiguration> _configuration;
    bool _opacityModifyRGB = false;
    CGPoint _imageOffset{0, 0};
};
