#pragma once
// A label drawn with a fixed-width character map: tile (code − start code) mod 256 of
// the map shows each character, one quad per byte of the UTF-8 string. The director's
// statistics are such labels.
//
// A map whose texture is missing or whose tile does not fit the texture (no whole
// tile across) draws no quads. Main thread only.

// STD
#include <cstdint>
#include <string>

// Vexel
#include "engine/graphics/VXAtlasNode.h"
#include "engine/graphics/VXLabelProtocol.h"

class VXLabelAtlas : public VXAtlasNode, public VXLabelProtocol {
    VX_CLASS(VXLabelAtlas)

public:
    /// Tile size in points.
    static VXLabelAtlas* labelWithString(const std::string& string, const std::string& charMapFile, uint64_t itemWidth,
                                         uint64_t itemHeight, uint64_t startCharMap);
    /// fntFile: a property list with "textureFilename", "itemWidth", "itemHeight" (pixels) and "firstChar".
    static VXLabelAtlas* labelWithString(const std::string& string, const std::string& fntFile);
    static VXLabelAtlas* labelWithString(const std::string& string, VXTexture2D* texture, uint64_t itemWidth,
                                         uint64_t itemHeight, uint64_t startCharMap);

    bool initWithString(const std::string& string, VXTexture2D* texture, uint64_t itemWidth, uint64_t itemHeight,
                        uint64_t startCharMap);
    bool initWithString(const std::string& string, const std::string& charMapFile, uint64_t itemWidth,
                        uint64_t itemHeight, uint64_t startCharMap);
    /// False when the property list cannot be read or names an unsafe texture file.
    bool initWithString(const std::string& string, const std::string& fntFile);

    // VXLabelProtocol: rewrites the quads only when the text differs.
    void setString(const std::string& string) override;
    std::string string() const override { return _string; }

    void updateAtlasValues() override;

protected:
    VXLabelAtlas() = default;

private:
    /// Whether the texture holds at least one whole tile, so tiles can be addressed.
    bool tilesFit() const;

    std::string _string;
    uint64_t _mapStartChar = 0;
};
