/*
 * Builds fixed-width character-map labels in three ways, each funnelling into the texture-based
 * initWithString: from an image file through the texture cache, or from a property list that names
 * the image, tile size and first code. setString grows the atlas, rewrites one quad per byte
 * through updateAtlasValues and tileQuad, and sets the content size and quad count; tilesFit
 * guards every tile lookup.
 */
#include "engine/graphics/VXLabelAtlas.h"

// STD
#include <filesystem>

// Vexel
#include "engine/graphics/VXTexture2D.h"
#include "engine/graphics/VXTextureAtlas.h"
#include "engine/graphics/VXTextureCache.h"
#include "engine/runtime/VXDirector.h"
#include "engine/base/VXFileUtils.h"
#include "platform/Log.h"
#include "platform/PropertyList.h"

VXLabelAtlas* VXLabelAtlas::labelWithString(const std::string& string, const std::string& charMapFile,
                                            uint64_t itemWidth, uint64_t itemHeight, uint64_t startCharMap) {
    return vxCreate<VXLabelAtlas>([&](VXLabelAtlas& l) {
        return l.initWithString(string, charMapFile, itemWidth, itemHeight, startCharMap);
    });
}

VXLabelAtlas* VXLabelAtlas::labelWithString(const std::string& string, const std::string& fntFile) {
    return vxCreate<VXLabelAtlas>([&](VXLabelAtlas& l) { return l.initWithString(string, fntFile); });
}

VXLabelAtlas* VXLabelAtlas::labelWithString(const std::string& string, VXTexture2D* texture, uint64_t itemWidth,
                                            uint64_t itemHeight, uint64_t startCharMap) {
    return vxCreate<VXLabelAtlas>(
        [&](VXLabelAtlas& l) { return l.initWithString(string, texture, itemWidth, itemHeight, startCharMap); });
}

bool VXLabelAtlas::initWithString(const std::string& string, VXTexture2D* texture, uint64_t itemWidth,
                                  uint64_t itemHeight, uint64_t startCharMap) {
    // The atlas starts with one slot per byte of the string; setString grows it later when needed.
    if (!initWithTexture(texture, itemWidth, itemHeight, string.size())) return false;
    _mapStartChar = startCharMap;
    // _string is still empty here, so an empty initial string returns early from setString and
    // leaves quadsToDraw at 0.
    setString(string);
    return true;
}

bool VXLabelAtlas::initWithString(const std::string& string, const std::string& charMapFile, uint64_t itemWidth,
                                  uint64_t itemHeight, uint64_t startCharMap) {
    // A missing image gives no texture, which makes initWithTexture return false.
    VXTexture2D* texture = VXTextureCache::sharedTextureCache()->addImage(charMapFile);
    return initWithString(string, texture, itemWidth, itemHeight, startCharMap);
}

bool VXLabelAtlas::initWithString(const std::string& string, const std::string& fntFile) {
    const std::string path = VXFileUtils::sharedFileUtils()->fullPathForFilename(fntFile);
    // A file that cannot be found yields an empty property list, which is not a dictionary, so
    // both cases fail on the next line.
    const platform::PropertyList map = path.empty() ? platform::PropertyList() : platform::PropertyList::fromFile(path);
    if (!map.isDictionary()) {
        logLine("VXLabelAtlas: cannot read character map '%s'", fntFile.c_str());
        return false;
    }
    const std::string textureName = map["textureFilename"].asString();
    // The name comes from the file: it must stay inside the resource root.
    if (!VXFileUtils::isSafeResourceName(textureName)) {
        logLine("VXLabelAtlas: texture '%s' of '%s' is outside the resources", textureName.c_str(), fntFile.c_str());
        return false;
    }
    const std::string textureFile = (std::filesystem::path(fntFile).parent_path() / textureName).string();
    // Sizes and the first code come from the file: negative ones have no unsigned value.
    if (map["itemWidth"].asInteger() < 0 || map["itemHeight"].asInteger() < 0 || map["firstChar"].asInteger() < 0) {
        logLine("VXLabelAtlas: negative item size or first character in '%s'", fntFile.c_str());
        return false;
    }
    const double scale = vxContentScaleFactor();
    // Sizes in the file are pixels; dividing by the content scale gives points, truncated: 32 at
    // scale 2 is 16, 15 at scale 2 is 7.
    const auto width = uint64_t(double(map["itemWidth"].asInteger()) / scale);
    const auto height = uint64_t(double(map["itemHeight"].asInteger()) / scale);
    const auto startChar = uint64_t(map["firstChar"].asInteger());
    return initWithString(string, textureFile, width, height, startChar);
}

void VXLabelAtlas::setString(const std::string& string) {
    if (string == _string) return;
    const uint64_t n = string.size();
    // Capacity only grows; a shorter string keeps the larger atlas.
    if (_textureAtlas->capacity() < n) _textureAtlas->resizeCapacity(n);
    _string = string;
    updateAtlasValues();
    setContentSize(CGSizeMake(double(n * _itemWidth), double(_itemHeight)));
    // With no addressable tiles nothing is drawn, though the content size still reflects the
    // string's length.
    _quadsToDraw = tilesFit() ? n : 0;
}

bool VXLabelAtlas::tilesFit() const { return texture() && _itemsPerRow >= 1 && _itemsPerColumn >= 1; }

void VXLabelAtlas::updateAtlasValues() {
    if (!tilesFit()) return;
    // The capacity bound keeps every index passed to updateQuad inside the atlas.
    const uint64_t n = std::min<uint64_t>(_string.size(), _textureAtlas->capacity());
    for (uint64_t i = 0; i < n; ++i) {
        // Only the low byte of the start code counts and the difference wraps mod 256: with start
        // 48, "0" (48) is tile 0, "A" (65) tile 17, and a blank (32) tile 240.
        const uint64_t m = (uint8_t(_string[i]) - uint8_t(_mapStartChar)) & 0xFF;
        // Item i sits at x = i × itemWidth points on the baseline y = 0.
        const _vxV3F_C4B_T2F_Quad quad = tileQuad(m, CGPointMake(double(_itemWidth * i), 0));
        _textureAtlas->updateQuad(&quad, i);
    }
}
