#pragma once
// A bitmap font read from a ".fnt" text file: glyph rectangles in one page image,
// offsets and advances, the line height and kerning pairs. Any file of the line
// grammar is read, not only ours: lines are classified by how they begin and values
// are read by position after each "=" (the key names play no part).
//
// Hostile input is harmless: a malformed "char", "page" or "kerning" line is skipped,
// and a page image name that would leave the resource root (absolute or "..") is
// refused. Main thread only.

// STD
#include <bitset>
#include <cstdint>
#include <string>
#include <unordered_map>

// Vexel
#include "engine/base/VXObject.h"
#include "platform/CGGeometry.h"

/// One glyph; all lengths in pixels, the rectangle y-down from the top of the page.
struct _BMFontDef {
    uint16_t charID = 0;
    CGRect rect{};
    int16_t xOffset = 0;
    int16_t yOffset = 0;
    int16_t xAdvance = 0;
};
using vxBMFontDef = _BMFontDef;

struct _BMFontPadding {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

/// The kerning key of a pair: first << 16 | second, computed unsigned.
constexpr uint32_t vxKerningKey(uint16_t first, uint16_t second) { return (uint32_t(first) << 16) | second; }

class VXBMFontConfiguration : public VXObject {
    VX_CLASS(VXBMFontConfiguration)

public:
    using CharacterSet = std::bitset<65536>;

    /// nullptr (one log line) when the file cannot be read.
    static VXBMFontConfiguration* configurationWithFNTFile(const std::string& fntFile);
    bool initWithFNTfile(const std::string& fntFile);

    /// The glyph of a character, or nullptr.
    const _BMFontDef* fontDefForCharacter(uint16_t character) const;
    /// The kerning amount of a pair in pixels; 0 without a record.
    int32_t kerningAmount(uint16_t first, uint16_t second) const;
    /// Pixels.
    int64_t commonHeight() const { return _commonHeight; }
    _BMFontPadding padding() const { return _padding; }
    /// Every character that has a glyph line.
    const CharacterSet& characterSet() const { return _characterSet; }
    /// The page image relative to the resource root; empty when the file names none.
    const std::string& atlasName() const { return _atlasName; }
    void setAtlasName(const std::string& name) { _atlasName = name; }
    uint64_t glyphCount() const { return _fontDefDictionary.size(); }
    uint64_t kerningCount() const { return _kerningDictionary.size(); }

    // Line readers, one line kind each (exposed for the grammar tests).
    void parseCommonArguments(const std::string& line);
    void parseImageFileName(const std::string& line, const std::string& fntFile);
    /// False (nothing stored) for a malformed line.
    bool parseCharacterDefinition(const std::string& line, _BMFontDef* characterDefinition);
    void parseKerningEntry(const std::string& line);
    /// Reads the padding from an "info" line; the file reader does not call it.
    void parseInfoArguments(const std::string& line);

    void purgeFontDefDictionary() { _fontDefDictionary.clear(); }
    void purgeKerningDictionary() { _kerningDictionary.clear(); }

    /// "<VXBMFontConfiguration = 0x… | Glphys:n Kernings:n | Image = name>"
    std::string description() const override;

protected:
    VXBMFontConfiguration() = default;

private:
    /// Reads the file and its lines; false when it cannot be read.
    bool parseConfigFile(const std::string& fntFile);

    CharacterSet _characterSet;
    std::string _atlasName;
    std::unordered_map<uint16_t, _BMFontDef> _fontDefDictionary;
    int64_t _commonHeight = 0;
    _BMFontPadding _padding;
    std::unordered_map<uint32_t, int32_t> _kerningDictionary;
};
