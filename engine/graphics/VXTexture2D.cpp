/*
 * Makes GL textures from raw pixels, platform images, rendered text and PVR files, and draws them
 * as single quads. Every path but PVR ends in initWithData. It takes a recycled GL name of the
 * same size and format when the state cache has one, sets linear clamped filtering, and records
 * the sizes and the texture-coordinate extents _maxS and _maxT. The kFormats table, indexed by
 * pixel format value, gives names, bit depths and the GL format and type for uploads. The
 * destructor hands names back for recycling or deletion only while their context generation is
 * current, and two globals set the image alpha format and the PVR premultiplied default.
 */
#include "engine/graphics/VXTexture2D.h"

// STD
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Vexel
#include "engine/graphics/VXTexturePVR.h"
#include "engine/graphics/vxTextImage.h"
#include "engine/base/VXConfiguration.h"
#include "engine/runtime/VXDirector.h"
#include "engine/base/VXException.h"
#include "engine/base/VXFileUtils.h"
#include "engine/runtime/VXGLProgram.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/runtime/VXShaderCache.h"
#include "engine/base/vxPointMath.h"

namespace {

// The format initWithCGImage uses for images with alpha; images without alpha get RGBA8888 only
// when this is RGBA8888, else RGB565.
VXTexture2DPixelFormat g_defaultAlphaPixelFormat = kVXTexture2DPixelFormat_Default;
// The premultiplied flag for PVR files that do not force their own.
bool g_PVRHaveAlphaPremultiplied = false;

constexpr const char* kInconsistency = "NSInternalInconsistencyException";

// uploadBytesPerPixel is the size of a pixel in the uploaded buffer and can differ from
// bitsPerPixel / 8: RGB888 counts 32 bits but uploads 3 bytes.
struct FormatInfo {
    const char* name;
    uint64_t bitsPerPixel;
    GLenum glFormat;  // 0: not accepted by the raw upload
    GLenum glType;
    uint32_t uploadBytesPerPixel;
};

// Indexed directly by VXTexture2DPixelFormat, so the row order must follow the enum's values.
constexpr FormatInfo kFormats[] = {
    {"RGBA8888", 32, GL_RGBA, GL_UNSIGNED_BYTE, 4},
    {"RGB888", 32, GL_RGB, GL_UNSIGNED_BYTE, 3},
    {"RGB565", 16, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2},
    {"A8", 8, GL_ALPHA, GL_UNSIGNED_BYTE, 1},
    {"I8", 8, 0, 0, 1},
    {"AI88", 16, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 2},
    {"RGBA4444", 16, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 2},
    {"RGB5A1", 16, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 2},
    {"PVRTC4", 4, 0, 0, 0},
    {"PVRTC2", 2, 0, 0, 0},
};

// nullptr for any value outside the table, negatives included.
const FormatInfo* formatInfo(VXTexture2DPixelFormat format) {
    return format >= 0 && size_t(format) < std::size(kFormats) ? &kFormats[format] : nullptr;
}

// The widest unpack alignment that needs no padding: GL then never reads past the rows we hand it.
GLint unpackAlignmentForRow(uint64_t rowBytes) {
    // A 1024-pixel RGBA row of 4096 bytes gets 8, a 512-pixel RGB565 row of 1024 bytes gets 8, and
    // a 3-pixel RGB888 row of 9 bytes gets 1.
    for (GLint alignment : {8, 4, 2})
        if (rowBytes % alignment == 0) return alignment;
    return 1;
}

// The major version is read from the bits of OSVersion at 24 and above.
uint32_t osMajorVersion() { return VXConfiguration::sharedConfiguration()->OSVersion() >> 24; }

}  // namespace

namespace vxPixelConversion {

// Each channel keeps its top bits, 5 for red and blue and 6 for green: r=255, g=128, b=0 gives
// 31<<11 | 32<<5 = 0xFC00.
uint16_t toRGB565(uint8_t r, uint8_t g, uint8_t b) { return uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)); }
uint16_t toRGBA4444(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return uint16_t((r >> 4) << 12 | (g >> 4) << 8 | (b >> 4) << 4 | (a >> 4));
}
// Alpha is thresholded at 128, and a pixel below it becomes all zero, colour included.
uint16_t toRGB5A1(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return a >= 128 ? uint16_t((r >> 3) << 11 | (g >> 3) << 6 | (b >> 3) << 1 | 1) : 0;
}

// Repacks tightly packed RGBA8888 pixels into format at 1 to 4 bytes per pixel; formats without a
// case here throw.
std::vector<uint8_t> fromRGBA8888(const uint8_t* rgba, size_t pixelCount, VXTexture2DPixelFormat format) {
    std::vector<uint8_t> out;
    // Written through memcpy because out's bytes need not be aligned for a uint16_t store.
    auto put16 = [&out](size_t i, uint16_t v) { std::memcpy(out.data() + 2 * i, &v, 2); };
    switch (format) {
    case kVXTexture2DPixelFormat_RGBA8888:
        out.assign(rgba, rgba + pixelCount * 4);
        break;
    case kVXTexture2DPixelFormat_A8:
        out.resize(pixelCount);
        for (size_t i = 0; i < pixelCount; ++i) out[i] = rgba[4 * i + 3];
        break;
    case kVXTexture2DPixelFormat_RGB888:
        out.resize(pixelCount * 3);
        // Drops the fourth byte of every pixel.
        for (size_t i = 0; i < pixelCount; ++i) std::memcpy(out.data() + 3 * i, rgba + 4 * i, 3);
        break;
    case kVXTexture2DPixelFormat_RGB565:
        out.resize(pixelCount * 2);
        for (size_t i = 0; i < pixelCount; ++i) put16(i, toRGB565(rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]));
        break;
    case kVXTexture2DPixelFormat_RGBA4444:
        out.resize(pixelCount * 2);
        for (size_t i = 0; i < pixelCount; ++i)
            put16(i, toRGBA4444(rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2], rgba[4 * i + 3]));
        break;
    case kVXTexture2DPixelFormat_RGB5A1:
        out.resize(pixelCount * 2);
        for (size_t i = 0; i < pixelCount; ++i)
            put16(i, toRGB5A1(rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2], rgba[4 * i + 3]));
        break;
    default:
        throw VXException(kInconsistency, "Invalid pixel format " + std::to_string(format));
    }
    return out;
}

}  // namespace vxPixelConversion

VXTexture2D::~VXTexture2D() {
    // A name of an ended context must not be recycled into the next one, nor delete its namesake there.
    if (!_name || !_generation.isCurrent()) return;
    // A plain upload without mipmaps can take the next upload of the same size and format.
    const FormatInfo* info = formatInfo(_format);
    // The recycle pool is keyed on size, GL format and type, so only formats with a GL format
    // qualify and PVRTC names are always deleted.
    if (_recyclable && !_hasMipmaps && info && info->glFormat)
        glStateRecycleTexture(_name, GLsizei(_width), GLsizei(_height), info->glFormat, info->glType);
    else
        glStateDeleteTexture(_name);
}

// Allocates pixelsWide × pixelsHigh of pixelFormat, filled from data when it is not null;
// contentSize is the part in use and sets _maxS and _maxT.
bool VXTexture2D::initWithData(const void* data, VXTexture2DPixelFormat pixelFormat, uint64_t pixelsWide,
                               uint64_t pixelsHigh, CGSize contentSize) {
    const FormatInfo* info = formatInfo(pixelFormat);
    // Checked before a GL name exists, so a refused format leaks nothing.
    if (!info || !info->glFormat)
        throw VXException(kInconsistency, "raw upload of pixel format " + std::to_string(pixelFormat));
    // Set from the buffer's row length before either upload call: an AI88 page of 1024 × 2 bytes
    // per row gets 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignmentForRow(pixelsWide * info->uploadBytesPerPixel));
    const auto width = GLsizei(pixelsWide), height = GLsizei(pixelsHigh);
    _name = glStateTakeRecycledTexture(width, height, info->glFormat, info->glType);
    const bool recycled = _name != 0;
    if (!recycled) {
        glGenTextures(1, &_name);
        glStateBindTexture2D(_name);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A recycled name already has storage of this size, format and type, so it only gets a
    // sub-image, and none at all when data is null, keeping its old pixels. A new name gets
    // glTexImage2D, which allocates.
    if (recycled && data)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, info->glFormat, info->glType, data);
    else if (!recycled)
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(info->glFormat), width, height, 0, info->glFormat, info->glType, data);
    // Every field is set here, premultiplied alpha and resolution type included, so callers that
    // differ set theirs after this returns.
    _recyclable = true;
    _size = contentSize;
    _width = pixelsWide;
    _height = pixelsHigh;
    _format = pixelFormat;
    // Content 300 wide in a 512-pixel buffer gives _maxS = 0.586, the right edge used by drawing.
    _maxS = float(contentSize.width / double(pixelsWide));
    _maxT = float(contentSize.height / double(pixelsHigh));
    _hasPremultipliedAlpha = false;
    _hasMipmaps = false;
    _resolutionType = 0;
    // Cleared so that shaderProgram() picks the program again on next use.
    _shaderProgram = nullptr;
    _shaderProgramChosen = false;
    return true;
}

// Looked up once, on first use; a null result is remembered too, and drawVertices then skips
// program setup.
VXGLProgram* VXTexture2D::shaderProgram() const {
    if (!_shaderProgramChosen) {
        _shaderProgram = VXShaderCache::sharedShaderCache()->programForKey(kVXShader_PositionTexture);
        _shaderProgramChosen = true;
    }
    return _shaderProgram.get();
}

bool VXTexture2D::initWithCGImage(const platform::CGImage* image, int32_t resolutionType) {
    // Empty images are refused before any GL work.
    if (!image || image->width == 0 || image->height == 0) return false;
    VXConfiguration* conf = VXConfiguration::sharedConfiguration();
    const auto alphaInfo = static_cast<int>(image->alphaInfo());
    // alphaInfo values from 1 to lastAlphaInfo count as having alpha, and OS major version 4
    // widens that range by one.
    const int lastAlphaInfo = osMajorVersion() == 4 ? 5 : 4;
    VXTexture2DPixelFormat format;
    bool premultiplied = false;
    // An image without a colour space is taken as alpha only.
    if (!image->hasColorSpace) {
        format = kVXTexture2DPixelFormat_A8;
    } else if (alphaInfo >= 1 && alphaInfo <= lastAlphaInfo) {
        format = g_defaultAlphaPixelFormat;
        premultiplied = true;
    } else {
        format = g_defaultAlphaPixelFormat == kVXTexture2DPixelFormat_RGBA8888 ? kVXTexture2DPixelFormat_RGBA8888
                                                                               : kVXTexture2DPixelFormat_RGB565;
    }
    // g_defaultAlphaPixelFormat can hold any format, so the ones the conversion below cannot
    // produce (AI88, I8, PVRTC) throw here.
    switch (format) {
    case kVXTexture2DPixelFormat_RGBA8888: case kVXTexture2DPixelFormat_RGB888: case kVXTexture2DPixelFormat_RGB565:
    case kVXTexture2DPixelFormat_RGBA4444: case kVXTexture2DPixelFormat_RGB5A1: case kVXTexture2DPixelFormat_A8:
        break;
    default:
        throw VXException(kInconsistency, "Invalid pixel format " + std::to_string(format));
    }
    uint64_t width = image->width, height = image->height;
    // Without non-power-of-two support both sides grow, 300 × 200 becoming 512 × 256, while the
    // content size stays the image's own.
    if (!conf->supportsNPOT()) {
        width = nextPowerOfTwo(width);
        height = nextPowerOfTwo(height);
    }
    // Rows are padded to 4 bytes by widening: RGB565 at 301 pixels is 602 bytes, rest 2, so width
    // grows by (4 − 2) / 2 = 1 to 302, and A8 at 301 grows by 3 to 304.
    if (osMajorVersion() >= 5) {
        const uint64_t bits = bitsPerPixelForFormat(format);
        const uint64_t rest = (bits * width / 8) % 4;
        if (rest) width += (4 - rest) / (bits / 8);
    }
    // A negative maximum clamps to 0 and so refuses every image.
    const auto maxSize = uint64_t(std::max(0, conf->maxTextureSize()));
    if (width > maxSize || height > maxSize) return false;

    const auto layout = format == kVXTexture2DPixelFormat_A8 ? platform::BitmapLayout::AlphaOnly
                        : premultiplied                      ? platform::BitmapLayout::RGBAPremultiplied
                                                             : platform::BitmapLayout::RGBANoAlpha;
    // The bitmap is width × height, with one byte per pixel for A8; the other layouts are read as
    // four bytes per pixel by the conversion below.
    std::vector<uint8_t> bitmap = platform::drawImageIntoBitmap(*image, width, height, layout);
    if (format != kVXTexture2DPixelFormat_RGBA8888 && format != kVXTexture2DPixelFormat_A8)
        bitmap = vxPixelConversion::fromRGBA8888(bitmap.data(), width * height, format);
    // The content size is the image's own, so padding and power-of-two growth stay outside _maxS
    // and _maxT.
    const bool uploaded = initWithData(bitmap.data(), format, width, height, CGSizeMake(image->width, image->height));
    releaseData(bitmap);
    if (!uploaded) return false;
    // Set after initWithData, which clears both.
    _hasPremultipliedAlpha = premultiplied;
    _resolutionType = resolutionType;
    return true;
}

// Renders the text into an image and uploads it whole; fails when rendering or upload fails.
bool VXTexture2D::initWithString(const std::string& string, const VXTextDefinition& fontDef) {
    VXTextImage image;
    return vxRenderText(string, fontDef, image) && initWithTextImage(image);
}

bool VXTexture2D::initWithString(const std::string& string, CGSize dimensions, VXTextAlignment hAlignment,
                                 VXVerticalTextAlignment vAlignment, VXLineBreakMode lineBreakMode,
                                 const platform::Font& font) {
    VXTextImage image;
    return vxRenderText(string, dimensions, hAlignment, vAlignment, lineBreakMode, font, image) &&
           initWithTextImage(image);
}

// An unknown font name fails before anything is rendered.
bool VXTexture2D::initWithString(const std::string& string, const std::string& fontName, double fontSize) {
    auto font = vxFontNamed(fontName, fontSize);
    VXTextImage image;
    return font && vxRenderText(string, *font, image) && initWithTextImage(image);
}

// Uploads the image's whole buffer; contentSize marks the text within it, and premultiplication
// follows the image.
bool VXTexture2D::initWithTextImage(const VXTextImage& image) {
    if (!initWithData(image.pixels, image.format, image.pixelsWide, image.pixelsHigh, image.contentSize)) return false;
    _hasPremultipliedAlpha = image.premultiplied;
    return true;
}

bool VXTexture2D::initWithString(const std::string& string, const std::string& fontName, double fontSize,
                                 CGSize dimensions, VXTextAlignment hAlignment, VXVerticalTextAlignment vAlignment,
                                 VXLineBreakMode lineBreakMode) {
    auto font = vxFontNamed(fontName, fontSize);
    return font && initWithString(string, dimensions, hAlignment, vAlignment, lineBreakMode, *font);
}

// Line breaking defaults to word wrap.
bool VXTexture2D::initWithString(const std::string& string, const std::string& fontName, double fontSize,
                                 CGSize dimensions, VXTextAlignment hAlignment, VXVerticalTextAlignment vAlignment) {
    return initWithString(string, fontName, fontSize, dimensions, hAlignment, vAlignment, kVXLineBreakModeWordWrap);
}

// Vertical alignment defaults to top.
bool VXTexture2D::initWithString(const std::string& string, CGSize dimensions, VXTextAlignment alignment,
                                 VXLineBreakMode lineBreakMode, const std::string& fontName, double fontSize) {
    return initWithString(string, fontName, fontSize, dimensions, alignment, kVXVerticalTextAlignmentTop, lineBreakMode);
}

bool VXTexture2D::initWithString(const std::string& string, CGSize dimensions, VXTextAlignment alignment,
                                 const std::string& fontName, double fontSize) {
    return initWithString(string, fontName, fontSize, dimensions, alignment, kVXVerticalTextAlignmentTop);
}

bool VXTexture2D::initWithPVRFile(const std::string& file) {
    int32_t resolutionType = 0;
    const std::string path = VXFileUtils::sharedFileUtils()->fullPathForFilename(file, &resolutionType);
    if (path.empty()) return false;
    // A file the PVR loader cannot read fails here before any field of this texture changes.
    Ref<VXTexturePVR> pvr = vxNew<VXTexturePVR>([&](VXTexturePVR& p) { return p.initWithContentsOfFile(path); });
    if (!pvr) return false;
    pvr->setRetainName(true);
    // This texture draws with the PVR object's GL name; setRetainName(true) is set on pvr first.
    _name = pvr->name();
    // PVR data fills its whole buffer, so coordinates run to 1 and the content size equals the
    // pixel size.
    _maxS = _maxT = 1;
    _width = pvr->width();
    _height = pvr->height();
    _size = CGSizeMake(_width, _height);
    // The file's own flag wins only when the PVR forces it; otherwise the global set by
    // PVRImagesHavePremultipliedAlpha applies.
    _hasPremultipliedAlpha =
        pvr->forcePremultipliedAlpha() ? pvr->hasPremultipliedAlpha() : g_PVRHaveAlphaPremultiplied;
    _format = pvr->format();
    // More than one level makes the filter setters below choose mipmap modes.
    _hasMipmaps = pvr->numberOfMipmaps() > 1;
    _resolutionType = resolutionType;
    return true;
}

void VXTexture2D::setDefaultAlphaPixelFormat(VXTexture2DPixelFormat format) { g_defaultAlphaPixelFormat = format; }
VXTexture2DPixelFormat VXTexture2D::defaultAlphaPixelFormat() { return g_defaultAlphaPixelFormat; }
void VXTexture2D::PVRImagesHavePremultipliedAlpha(bool have) { g_PVRHaveAlphaPremultiplied = have; }

uint64_t VXTexture2D::bitsPerPixelForFormat(VXTexture2DPixelFormat format) {
    const FormatInfo* info = formatInfo(format);
    // All bits set for formats outside the table.
    return info ? info->bitsPerPixel : ~uint64_t(0);
}

const char* VXTexture2D::stringForFormat(VXTexture2DPixelFormat format) {
    const FormatInfo* info = formatInfo(format);
    return info ? info->name : nullptr;
}

CGSize VXTexture2D::contentSize() const {
    const double scale = vxContentScaleFactor();
    // Pixels become points: at scale factor 2, 1024 pixels give 512 points.
    return CGSizeMake(_size.width / scale, _size.height / scale);
}

void VXTexture2D::setTexParameters(const _vxTexParams* texParams) {
    glStateBindTexture2D(_name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(texParams->minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(texParams->magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(texParams->wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(texParams->wrapT));
}

void VXTexture2D::setAliasTexParameters() {
    glStateBindTexture2D(_name);
    // A mipmapped texture needs a mipmap minification filter to sample its levels; magnification
    // has no mipmap modes.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, _hasMipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void VXTexture2D::setAntiAliasTexParameters() {
    glStateBindTexture2D(_name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, _hasMipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void VXTexture2D::generateMipmap() {
    glStateBindTexture2D(_name);
    glGenerateMipmap(GL_TEXTURE_2D);
    // Later filter calls then choose mipmap modes.
    _hasMipmaps = true;
}

void VXTexture2D::drawAtPoint(CGPoint point) {
    // Only the content part is drawn: 512 pixels × _maxS 0.586 gives a quad 300 wide.
    const auto w = GLfloat(double(_width) * _maxS), h = GLfloat(double(_height) * _maxT);
    const auto x = GLfloat(point.x), y = GLfloat(point.y);
    const GLfloat vertices[8] = {x, y, x + w, y, x, y + h, x + w, y + h};
    drawVertices(vertices);
}

void VXTexture2D::drawInRect(CGRect rect) {
    const auto x = GLfloat(rect.origin.x), y = GLfloat(rect.origin.y);
    const auto w = GLfloat(rect.size.width), h = GLfloat(rect.size.height);
    const GLfloat vertices[8] = {x, y, x + w, y, x, y + h, x + w, y + h};
    drawVertices(vertices);
}

void VXTexture2D::drawVertices(const GLfloat vertices[8]) {
    // The strip's first two vertices, at the quad's lower y, take t = _maxT and the upper two take
    // 0, so the image is flipped vertically.
    const GLfloat coordinates[8] = {0, _maxT, _maxS, _maxT, 0, 0, _maxS, 0};
    glStateEnableVertexAttribs(kVXVertexAttribFlag_Position | kVXVertexAttribFlag_TexCoords);
    if (VXGLProgram* program = shaderProgram()) {
        program->use();
        program->setUniformsForBuiltins();
    }
    glStateBindTexture2D(_name);
    glVertexAttribPointer(kVXVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, vertices);
    glVertexAttribPointer(kVXVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, coordinates);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // Each quad is one GL draw and is counted as such.
    ++__vxNumberOfDraws;
}

std::string VXTexture2D::description() const {
    const char* format = stringForFormat();
    char text[256];
    // Output longer than the 256-byte buffer is cut off by snprintf.
    std::snprintf(text, sizeof text, "<%s = %p | Name = %u | Dimensions = %llux%llu | Pixel format = %s | Coordinates = (%.2f, %.2f)>",
                  className(), static_cast<const void*>(this), _name, static_cast<unsigned long long>(_width),
                  static_cast<unsigned long long>(_height), format ? format : "(null)", _maxS, _maxT);
    return text;
}
