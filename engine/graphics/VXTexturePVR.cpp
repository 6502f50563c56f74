/*
 * Loads a PVR file into memory, inflating it first when the extension asks for that. It parses a
 * version 2 or version 3 header and records each mipmap level as a pointer and length into the
 * loaded bytes, then uploads the levels into one GL texture. initWithContentsOfFile drives the
 * order: reset, unpackPVRv2Data then unpackPVRv3Data, createGLTexture, then free the buffer. Both
 * unpackers share recordLevels, which sizes the levels from _pixelFormatInfo, _width and _height,
 * so those must be set before it runs. A failed unpack calls reset, so the next attempt starts
 * empty.
 */
#include "engine/graphics/VXTexturePVR.h"

// STD
#include <algorithm>
#include <cstdlib>
#include <cstring>

// Vexel
#include "engine/base/VXConfiguration.h"
#include "engine/base/VXFileUtils.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/base/vxPointMath.h"
#include "engine/base/vxZipUtils.h"
#include "platform/Log.h"

namespace {

// Minimum length both headers are checked against; it is also where version 2 level data starts
// and the base that version 3 adds its metadata length to.
constexpr size_t kHeaderLength = 52;
constexpr uint32_t kPVRv2Tag = 0x21525650;      // "PVR!"
constexpr uint32_t kPVRv3Version = 0x03525650;  // "PVR\3"
constexpr uint32_t kPVRv3PremultipliedFlag = 2;
// Larger sides than any GL implementation takes; a header claiming more is malformed.
constexpr uint32_t kMaxDimension = 65536;
// Fills format and type in compressed rows, which go through glCompressedTexImage2D and read only
// internalFormat.
constexpr GLenum kNone = 0xFFFFFFFF;

// Indexes kFormatTable, so the order must match the table's rows one for one.
enum Row { BGRA8888, RGBA8888, RGBA4444, RGBA5551, RGB565, RGB888, A8, L8, LA88, PVRTC2RGB, PVRTC2RGBA, PVRTC4RGB, PVRTC4RGBA };

const _vxPVRTexturePixelFormatInfo kFormatTable[] = {
    {GL_BGRA_EXT, GL_BGRA_EXT, GL_UNSIGNED_BYTE, 32, false, true, kVXTexture2DPixelFormat_RGBA8888},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 32, false, true, kVXTexture2DPixelFormat_RGBA8888},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 16, false, true, kVXTexture2DPixelFormat_RGBA4444},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 16, false, true, kVXTexture2DPixelFormat_RGB5A1},
    {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 16, false, false, kVXTexture2DPixelFormat_RGB565},
    {GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 24, false, false, kVXTexture2DPixelFormat_RGB888},
    {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 8, false, false, kVXTexture2DPixelFormat_A8},
    {GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 8, false, false, kVXTexture2DPixelFormat_I8},
    {GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 16, false, true, kVXTexture2DPixelFormat_AI88},
    {GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, kNone, kNone, 2, true, false, kVXTexture2DPixelFormat_PVRTC2},
    {GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, kNone, kNone, 2, true, true, kVXTexture2DPixelFormat_PVRTC2},
    {GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, kNone, kNone, 4, true, false, kVXTexture2DPixelFormat_PVRTC4},
    {GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, kNone, kNone, 4, true, true, kVXTexture2DPixelFormat_PVRTC4},
};

struct V2Type { uint32_t type; Row row; };
// Keyed by the low byte of the version 2 flags word; a type not listed makes unpackPVRv2Data
// refuse the file.
constexpr V2Type kV2Types[] = {
    {0x10, RGBA4444}, {0x11, RGBA5551}, {0x12, RGBA8888}, {0x13, RGB565}, {0x15, RGB888}, {0x16, L8},
    {0x17, LA88}, {0x18, PVRTC2RGBA}, {0x19, PVRTC4RGBA}, {0x1A, BGRA8888}, {0x1B, A8},
};

struct V3Format { uint64_t format; Row row; };
// Compared as one whole 64-bit value, and an unmatched format is refused; formats 0 and 1 are the
// 2 bpp rows, which unpackPVRv3Data relies on when it picks 32 block bits.
constexpr V3Format kV3Formats[] = {
    {0, PVRTC2RGB}, {1, PVRTC2RGBA}, {2, PVRTC4RGB}, {3, PVRTC4RGBA},
    {0x0808080861726762ull, BGRA8888}, {0x0808080861626772ull, RGBA8888}, {0x0404040461626772ull, RGBA4444},
    {0x0105050561626772ull, RGBA5551}, {0x0005060500626772ull, RGB565}, {0x0008080800626772ull, RGB888},
    {0x0000000800000061ull, A8}, {0x000000080000006Cull, L8}, {0x000008080000616Cull, LA88},
};

// Assembles bytes little-endian whatever the host order, with no alignment needed.
uint32_t read32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint64_t read64(const uint8_t* p) { return uint64_t(read32(p)) | uint64_t(read32(p + 4)) << 32; }

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool dimensionsValid(uint32_t width, uint32_t height) {
    return width > 0 && height > 0 && width <= kMaxDimension && height <= kMaxDimension;
}

}  // namespace

VXTexturePVR* VXTexturePVR::pvrTextureWithContentsOfFile(const std::string& path) {
    return vxCreate<VXTexturePVR>([&](VXTexturePVR& pvr) { return pvr.initWithContentsOfFile(path); });
}

VXTexturePVR* VXTexturePVR::pvrTextureWithContentsOfURL(const std::string& url) {
    return vxCreate<VXTexturePVR>([&](VXTexturePVR& pvr) { return pvr.initWithContentsOfURL(url); });
}

VXTexturePVR::~VXTexturePVR() {
    // The name is kept when another owner took it (_retainName) or when it belongs to a context
    // that is no longer current.
    if (_name && !_retainName && _generation.isCurrent()) glStateDeleteTexture(_name);
}

// Leaves _name, _format and _retainName untouched; initWithContentsOfFile zeroes _name itself.
void VXTexturePVR::reset() {
    _pixelFormatInfo = nullptr;
    _width = _height = 0;
    _numberOfMipmaps = 0;
    _hasAlpha = _hasPremultipliedAlpha = _forcePremultipliedAlpha = false;
    for (VXPVRMipmap& level : _mipmaps) level = {};
}

bool VXTexturePVR::initWithContentsOfURL(const std::string& url) {
    const std::string scheme = "file://";
    return url.starts_with(scheme) && initWithContentsOfFile(url.substr(scheme.size()));
}

bool VXTexturePVR::initWithContentsOfFile(const std::string& path) {
    std::string lower = path;
    // The lowered copy is used only for matching extensions, so "X.PVR.GZ" inflates as gzip while
    // the original path is opened.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    uint8_t* data = nullptr;
    long length = endsWith(lower, ".vxz")  ? inflateVXZFile(path, &data)
                  : endsWith(lower, ".gz") ? inflateGZipFile(path, &data)
                                           : loadFileIntoMemory(path, &data);
    // Every path here and below releases the buffer with std::free; freeing null is allowed.
    if (length < 0 || !data) {
        std::free(data);
        return false;
    }
    reset();
    _name = 0;
    const size_t len = size_t(length);
    // Version 2 is tried first, identified by the tag at offset 44; version 3 is identified by the
    // word at offset 0.
    bool ok = unpackPVRv2Data(data, len) || unpackPVRv3Data(data, len);
    ok = ok && createGLTexture();
    // The upload has copied the levels; they pointed into data.
    std::free(data);
    // Lengths stay, but addresses are cleared so mipmap() hands out no pointer into the freed
    // buffer.
    for (VXPVRMipmap& level : _mipmaps) level.address = nullptr;
    if (!ok) logLine("VXTexturePVR: cannot read '%s'", path.c_str());
    return ok;
}

bool VXTexturePVR::recordLevels(const uint8_t* data, size_t len, uint64_t offset, uint64_t levels, uint64_t dataEnd,
                                uint32_t blockBits) {
    (void)len;
    const _vxPVRTexturePixelFormatInfo& info = *_pixelFormatInfo;
    uint64_t width = _width, height = _height;
    _numberOfMipmaps = 0;
    // Version 2 passes UINT64_MAX as the level count, so there only reaching dataEnd stops the
    // loop.
    for (uint64_t i = 0; i < levels && offset < dataEnd; ++i) {
        if (_numberOfMipmaps == kVXPVRMipmapMax) return false;
        uint64_t blockSize = 1, across = width, down = height;
        if (info.compressed) {
            // PVRTC blocks are 8×4 pixels (2 bpp) or 4×4 (4 bpp); a level holds at least 2×2 blocks.
            blockSize = blockBits;
            // Example: a PVRTC4 level of 512×256 is 128×64 blocks of 16×4/8 = 8 bytes, which is
            // 65536 bytes; a 2×2 level still counts 2×2 blocks, which is 32 bytes.
            across = std::max<uint64_t>(width / (info.bpp == 2 ? 8 : 4), 2);
            down = std::max<uint64_t>(height / 4, 2);
        }
        const uint64_t size = across * down * (blockSize * info.bpp / 8);
        // offset < dataEnd holds here, so the subtraction cannot wrap; a 65536×65536 RGBA8888
        // level is 2^34 bytes and is refused because len is 32-bit.
        if (size > dataEnd - offset || size > UINT32_MAX) return false;
        _mipmaps[_numberOfMipmaps++] = {data + offset, uint32_t(size)};
        offset += size;
        // Sides halve with a floor of 1: 5×3, then 2×1, then 1×1.
        width = std::max<uint64_t>(width / 2, 1);
        height = std::max<uint64_t>(height / 2, 1);
    }
    return true;
}

bool VXTexturePVR::unpackPVRv2Data(const uint8_t* data, size_t len) {
    if (!data || len < kHeaderLength || read32(data + 44) != kPVRv2Tag) return false;
    const uint32_t height = read32(data + 4), width = read32(data + 8);
    const uint32_t type = read32(data + 16) & 0xFF;
    const uint64_t dataLength = read32(data + 20);
    // len ≥ 52 was checked, so len − kHeaderLength cannot wrap.
    if (!dimensionsValid(width, height) || dataLength > len - kHeaderLength) return false;
    VXConfiguration* conf = VXConfiguration::sharedConfiguration();
    // Without NPOT support, a side that nextPowerOfTwo changes (300 becomes 512) is refused.
    if (!conf->supportsNPOT() && (width != nextPowerOfTwo(width) || height != nextPowerOfTwo(height))) return false;
    const V2Type* found = std::find_if(std::begin(kV2Types), std::end(kV2Types), [&](const V2Type& t) { return t.type == type; });
    if (found == std::end(kV2Types)) return false;
    // A BGRA file with no data passes even without BGRA support.
    if (found->row == BGRA8888 && dataLength > 0 && !conf->supportsBGRA8888()) return false;
    _pixelFormatInfo = &kFormatTable[found->row];
    _width = width;
    _height = height;
    // Version 2 takes alpha from the header word at 40; version 3 takes it from the table row.
    _hasAlpha = read32(data + 40) != 0;
    _format = _pixelFormatInfo->vxPixelFormat;
    // Levels follow until the data length is used up.
    if (!recordLevels(data, len, kHeaderLength, UINT64_MAX, kHeaderLength + dataLength, found->row == PVRTC2RGBA ? 32 : 16)) {
        reset();
        return false;
    }
    return true;
}

bool VXTexturePVR::unpackPVRv3Data(const uint8_t* data, size_t len) {
    // A version 2 file fails this check and returns before any state changes.
    if (!data || len < kHeaderLength || read32(data) != kPVRv3Version) return false;
    const uint64_t pixelFormat = read64(data + 8);
    const V3Format* found = std::find_if(std::begin(kV3Formats), std::end(kV3Formats),
                                         [&](const V3Format& f) { return f.format == pixelFormat; });
    if (found == std::end(kV3Formats)) return false;
    const uint32_t height = read32(data + 24), width = read32(data + 28);
    const uint64_t levels = read32(data + 44);
    // Added in 64 bits so that a huge metadata length cannot wrap past len.
    const uint64_t dataStart = kHeaderLength + uint64_t(read32(data + 48));
    if (!dimensionsValid(width, height) || levels > kVXPVRMipmapMax || dataStart > len) return false;
    if (found->row == BGRA8888 && !VXConfiguration::sharedConfiguration()->supportsBGRA8888()) return false;
    _pixelFormatInfo = &kFormatTable[found->row];
    _hasAlpha = _pixelFormatInfo->alpha;
    // The header flag sets both the premultiplied and forced-premultiplied flags.
    if (read32(data + 4) & kPVRv3PremultipliedFlag) _forcePremultipliedAlpha = _hasPremultipliedAlpha = true;
    _format = _pixelFormatInfo->vxPixelFormat;
    _width = width;
    _height = height;
    // Every level the header announces must be there in full.
    if (!recordLevels(data, len, dataStart, levels, len, pixelFormat <= 1 ? 32 : 16) || _numberOfMipmaps != levels) {
        reset();
        return false;
    }
    return true;
}

bool VXTexturePVR::createGLTexture() {
    if (!_pixelFormatInfo) return false;
    GLsizei width = GLsizei(_width), height = GLsizei(_height);
    // With no levels, no GL name is made and _name keeps its value.
    if (_numberOfMipmaps > 0) {
        if (_name) glStateDeleteTexture(_name);
        // Rows are tightly packed: an RGB888 level 3 pixels wide has 9-byte rows, not 12.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glGenTextures(1, &_name);
        glStateBindTexture2D(_name);
        // Mipmap filtering is used only when the levels beyond the base are present.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, _numberOfMipmaps == 1 ? GL_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // An error from the setup above is only logged; it does not fail the call.
    if (GLenum error = glGetError(); error != GL_NO_ERROR)
        logLine("OpenGL error 0x%04X in %s %d", error, "-[VXTexturePVR createGLTexture]", 526);
    const _vxPVRTexturePixelFormatInfo& info = *_pixelFormatInfo;
    // When this check fails, the generated name stays in _name and the destructor deletes it.
    if (info.compressed && _numberOfMipmaps > 0 && !VXConfiguration::sharedConfiguration()->supportsPVRTC()) {
        logLine("VXTexturePVR: this GL has no PVRTC support");
        return false;
    }
    for (uint64_t i = 0; i < _numberOfMipmaps; ++i) {
        const VXPVRMipmap& level = _mipmaps[i];
        // Compressed levels pass their recorded byte length; for uncompressed ones GL derives the
        // size from format and type.
        if (info.compressed)
            glCompressedTexImage2D(GL_TEXTURE_2D, GLint(i), info.internalFormat, width, height, 0, GLsizei(level.len),
                                   level.address);
        else
            glTexImage2D(GL_TEXTURE_2D, GLint(i), GLint(info.internalFormat), width, height, 0, info.format, info.type,
                         level.address);
        // The first failing level stops the upload, and the levels before it stay in the texture.
        if (GLenum error = glGetError(); error != GL_NO_ERROR) {
            logLine("VXTexturePVR: level %llu upload failed with GL error 0x%04X", static_cast<unsigned long long>(i), error);
            return false;
        }
        // Halves exactly as recordLevels did, so each level's dimensions match the size recorded
        // for it.
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    }
    return true;
}
