#include "engine/graphics/VXStatsDisplay.h"

// STD
#include <cstdio>

// Platform
#include "platform/ImageDecoder.h"

// Vexel
#include "engine/graphics/VXLabelAtlas.h"
#include "engine/base/VXFileUtils.h"
#include "engine/graphics/VXTextureCache.h"
#include "engine/runtime/VXDirector.h"

namespace {

// One key for the glyph image in the texture cache, so a new image replaces the old one.
const char* const kFPSImageKey = "vx_fps_images";

}  // namespace

// Runtime cannot name this class: the director makes its overlay through the maker registered
// here, before main. engine/CMakeLists.txt keeps this file in every program linking the engine.
extern "C" const bool vxStatsDisplayRegistered = (VXStatsOverlay::setMaker(&VXStatsDisplay::overlay), true);

VXStatsDisplay::VXStatsDisplay() = default;
VXStatsDisplay::~VXStatsDisplay() = default;

Ref<VXStatsOverlay> VXStatsDisplay::overlay() { return vxNew<VXStatsDisplay>(); }

void VXStatsDisplay::createLabels() {
    const uint8_t* data = nullptr;
    size_t length = 0;
    VXDirector::sharedDirector()->getFPSImageData(&data, &length);
    createLabels(data, length);
}

void VXStatsDisplay::createLabels(const uint8_t* data, size_t length) {
    VXTextureCache* cache = VXTextureCache::sharedTextureCache();
    if (_FPSLabel && _SPFLabel) {
        removeLabels();
        cache->removeTextureForKey(kFPSImageKey);
        VXFileUtils::sharedFileUtils()->purgeCachedEntries();
    }
    // The glyphs are white on clear: 16 bits a pixel lose nothing.
    const VXTexture2DPixelFormat format = VXTexture2D::defaultAlphaPixelFormat();
    VXTexture2D::setDefaultAlphaPixelFormat(kVXTexture2DPixelFormat_RGBA4444);
    const auto image = platform::decodeImageData(data, length, 4096, kFPSImageKey);
    VXTexture2D* texture = image ? cache->addCGImage(&*image, kFPSImageKey) : nullptr;
    if (texture) {
        _FPSLabel = VXLabelAtlas::labelWithString("00.0", texture, 12, 32, '.');
        _SPFLabel = VXLabelAtlas::labelWithString("0.000", texture, 12, 32, '.');
        _drawsLabel = VXLabelAtlas::labelWithString("000", texture, 12, 32, '.');
    }
    VXTexture2D::setDefaultAlphaPixelFormat(format);
    if (_FPSLabel) _FPSLabel->setPosition(CGPointMake(0, 0));
    if (_SPFLabel) _SPFLabel->setPosition(CGPointMake(0, 17));
    if (_drawsLabel) _drawsLabel->setPosition(CGPointMake(0, 34));
}

void VXStatsDisplay::removeLabels() {
    _FPSLabel.reset();
    _SPFLabel.reset();
    _drawsLabel.reset();
}

void VXStatsDisplay::show(double dt, double secondsPerFrame) {
    _frames += 1;
    _accumDt += dt;
    if (_accumDt > double(0.1f)) {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", secondsPerFrame);
        if (_SPFLabel) _SPFLabel->setString(text);
        _frameRate = double(_frames) / _accumDt;
        _frames = 0;
        _accumDt = 0;
        std::snprintf(text, sizeof text, "%.1f", _frameRate);
        if (_FPSLabel) _FPSLabel->setString(text);
        std::snprintf(text, sizeof text, "%4lu", static_cast<unsigned long>(__vxNumberOfDraws));
        if (_drawsLabel) _drawsLabel->setString(text);
    }
    for (VXLabelAtlas* label : {_drawsLabel.get(), _FPSLabel.get(), _SPFLabel.get()})
        if (label) label->visit();
    __vxNumberOfDraws = 0;
}
