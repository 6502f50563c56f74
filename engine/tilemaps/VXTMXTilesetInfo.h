#pragma once
// One tileset of a TMX map: a range of GIDs from _firstGid onwards cut from one image
// in a grid of tiles with an outer margin and the spacing between tiles. A plain record
// filled by the parser (VXTMXMapInfo); the tile layer sets the image size from its texture.

// STD
#include <cstdint>
#include <string>

// Vexel
#include "engine/base/VXObject.h"
#include "platform/CGGeometry.h"

/// GID flag bits: the low 29 bits are the tile number, 0 an empty cell.
inline constexpr uint32_t kVXTMXTileHorizontalFlag = 0x80000000;
inline constexpr uint32_t kVXTMXTileVerticalFlag = 0x40000000;
inline constexpr uint32_t kVXTMXTileDiagonalFlag = 0x20000000;
inline constexpr uint32_t kVXFlippedAllFlags = 0xE0000000;
inline constexpr uint32_t kVXFlippedMask = 0x1FFFFFFF;

class VXTMXTilesetInfo : public VXObject {
    VX_CLASS(VXTMXTilesetInfo)

public:
    static VXTMXTilesetInfo* tilesetInfo() { return vxCreate<VXTMXTilesetInfo>([](VXTMXTilesetInfo&) { return true; }); }

    /// The tile's rectangle in the image, pixels. Cells below the first GID and an image
    /// too narrow for one tile answer an empty rectangle at the margin.
    CGRect rectForGID(uint32_t gid) const;
    /// Tiles in one row of the image; 0 before the image size is known or when no tile fits.
    uint32_t tilesPerRow() const;

    const std::string& name() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    uint32_t firstGid() const { return _firstGid; }
    void setFirstGid(uint32_t gid) { _firstGid = gid; }
    /// Pixels.
    CGSize tileSize() const { return _tileSize; }
    void setTileSize(CGSize size) { _tileSize = size; }
    uint32_t spacing() const { return _spacing; }
    void setSpacing(uint32_t spacing) { _spacing = spacing; }
    uint32_t margin() const { return _margin; }
    void setMargin(uint32_t margin) { _margin = margin; }
    /// Pixels; also sets the anchor point to the offset in tile units (single precision).
    CGPoint tileOffset() const { return _tileOffset; }
    void setTileOffset(CGPoint offset);
    CGPoint tileAnchorPoint() const { return _tileAnchorPoint; }
    void setTileAnchorPoint(CGPoint anchor) { _tileAnchorPoint = anchor; }
    /// Resource name of the image; empty when the tileset has none.
    const std::string& sourceImage() const { return _sourceImage; }
    void setSourceImage(const std::string& image) { _sourceImage = image; }
    /// Pixels.
    CGSize imageSize() const { return _imageSize; }
    void setImageSize(CGSize size) { _imageSize = size; }

protected:
    VXTMXTilesetInfo() = default;

private:
    std::string _name;
    uint32_t _firstGid = 0;
    CGSize _tileSize{};
    uint32_t _spacing = 0;
    uint32_t _margin = 0;
    CGPoint _tileOffset{};
    CGPoint _tileAnchorPoint{};
    std::string _sourceImage;
    CGSize _imageSize{};
};
