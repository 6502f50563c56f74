#pragma once
// Reads a PVR texture file (version 2 or 3; plain, ".gz" or ".vxz") and uploads all
// its mipmap levels into one GL texture. VXTexture2D::initWithPVRFile wraps the result.
//
// The header is outside data: its sizes are checked against the file length in 64-bit
// arithmetic before any level is recorded, and files with zero or oversized
// dimensions, more than 16 levels, metadata past the end or levels shorter than their
// size are refused.

// STD
#include <cstddef>
#include <cstdint>
#include <string>

// Vexel
#include "engine/graphics/VXTexture2D.h"
#include "engine/base/VXObject.h"

/// At most this many levels are held.
inline constexpr size_t kVXPVRMipmapMax = 16;

struct VXPVRMipmap {
    const uint8_t* address = nullptr;
    uint32_t len = 0;
};

/// One row of the PVR format table.
struct _vxPVRTexturePixelFormatInfo {
    GLenum internalFormat;
    GLenum format;
    GLenum type;
    uint32_t bpp;
    bool compressed;
    bool alpha;
    VXTexture2DPixelFormat vxPixelFormat;
};

class VXTexturePVR : public VXObject {
    VX_CLASS(VXTexturePVR)

public:
    static VXTexturePVR* pvrTextureWithContentsOfFile(const std::string& path);
    /// Only "file://" URLs; nullptr otherwise.
    static VXTexturePVR* pvrTextureWithContentsOfURL(const std::string& url);

    bool initWithContentsOfFile(const std::string& path);
    bool initWithContentsOfURL(const std::string& url);

    /// Parse a header and record the levels (pointers into data); false when it is not a valid file of that version.
    bool unpackPVRv2Data(const uint8_t* data, size_t len);
    bool unpackPVRv3Data(const uint8_t* data, size_t len);
    /// Uploads the recorded levels; false on missing GL support or a GL error.
    bool createGLTexture();

    GLuint name() const { return _name; }
    uint32_t width() const { return _width; }
    uint32_t height() const { return _height; }
    bool hasAlpha() const { return _hasAlpha; }
    bool hasPremultipliedAlpha() const { return _hasPremultipliedAlpha; }
    bool forcePremultipliedAlpha() const { return _forcePremultipliedAlpha; }
    uint64_t numberOfMipmaps() const { return _numberOfMipmaps; }
    VXTexture2DPixelFormat format() const { return _format; }
    /// Level i as recorded by the last unpack (valid only while that data lives).
    const VXPVRMipmap& mipmap(size_t i) const { return _mipmaps[i]; }
    bool retainName() const { return _retainName; }
    /// YES when a VXTexture2D takes the GL name over (then release does not delete it).
    void setRetainName(bool retainName) { _retainName = retainName; }

protected:
    VXTexturePVR() = default;
    ~VXTexturePVR() override;

private:
    /// Records levels from offset on; false when a level runs past len or there are too many.
    bool recordLevels(const uint8_t* data, size_t len, uint64_t offset, uint64_t levels, uint64_t dataEnd,
                      uint32_t blockBits);
    void reset();

    VXPVRMipmap _mipmaps[kVXPVRMipmapMax];
    uint64_t _numberOfMipmaps = 0;
    uint32_t _width = 0, _height = 0;
    GLuint _name = 0;
    VXGLGeneration _generation;  ///< of _name
    bool _hasAlpha = false;
    bool _hasPremultipliedAlpha = false;
    bool _forcePremultipliedAlpha = false;
    bool _retainName = false;
    VXTexture2DPixelFormat _format = kVXTexture2DPixelFormat_Default;
    const _vxPVRTexturePixelFormatInfo* _pixelFormatInfo = nullptr;
};
