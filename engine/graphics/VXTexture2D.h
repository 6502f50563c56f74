#pragma once
// The engine's GL texture. Uploads raw pixels in one of ten pixel formats, turns a
// decoded image into pixels of the chosen format, renders text into a texture, and
// wraps a texture read from a PVR file. Textured nodes hold one; the texture cache
// makes and shares them.
//
// Made on the director's thread or on the texture cache's loading thread (with that
// thread's GL context current); not shared between threads while being made.

// STD
#include <cstdint>
#include <string>
#include <vector>

// Vexel
#include "engine/runtime/VXGLProgram.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/base/VXObject.h"
#include "engine/base/VXTypes.h"
#include "platform/ImageDecoder.h"
#include "platform/TextRenderer.h"



/// The ten texture pixel formats.
enum VXTexture2DPixelFormat : int32_t {
    kVXTexture2DPixelFormat_RGBA8888 = 0,
    kVXTexture2DPixelFormat_RGB888 = 1,
    kVXTexture2DPixelFormat_RGB565 = 2,
    kVXTexture2DPixelFormat_A8 = 3,
    kVXTexture2DPixelFormat_I8 = 4,
    kVXTexture2DPixelFormat_AI88 = 5,
    kVXTexture2DPixelFormat_RGBA4444 = 6,
    kVXTexture2DPixelFormat_RGB5A1 = 7,
    kVXTexture2DPixelFormat_PVRTC4 = 8,
    kVXTexture2DPixelFormat_PVRTC2 = 9,
    kVXTexture2DPixelFormat_Default = kVXTexture2DPixelFormat_RGBA8888,
};

/// Text layout settings of rendered text.
enum VXTextAlignment : int32_t { kVXTextAlignmentLeft = 0, kVXTextAlignmentCenter = 1, kVXTextAlignmentRight = 2 };
enum VXVerticalTextAlignment : int32_t {
    kVXVerticalTextAlignmentTop = 0,
    kVXVerticalTextAlignmentCenter = 1,
    kVXVerticalTextAlignmentBottom = 2,
};
enum VXLineBreakMode : int32_t {
    kVXLineBreakModeWordWrap = 0,
    kVXLineBreakModeCharacterWrap = 1,
    kVXLineBreakModeClip = 2,
    kVXLineBreakModeHeadTruncation = 3,
    kVXLineBreakModeTailTruncation = 4,
    kVXLineBreakModeMiddleTruncation = 5,
};

struct _vxFontShadow {
    bool m_shadowEnabled = false;
    CGSize m_shadowOffset{0, 0};
    float m_shadowBlur = 0;
    float m_shadowOpacity = 0;
};
struct _vxFontStroke {
    bool m_strokeEnabled = false;
    _vxColor3B m_strokeColor{};
    float m_strokeSize = 0;
};

/// Everything initWithString:fontDef: reads from a font definition (the font size in pixels).
struct VXTextDefinition {
    std::string fontName;
    int32_t fontSize = 0;
    VXTextAlignment alignment = kVXTextAlignmentLeft;
    VXVerticalTextAlignment vertAlignment = kVXVerticalTextAlignmentTop;
    VXLineBreakMode lineBreakMode = kVXLineBreakModeWordWrap;
    CGSize dimensions{0, 0};
    _vxColor3B fontFillColor = vxWHITE;
    _vxFontShadow shadow;
    _vxFontStroke stroke;
};

/// Per-pixel conversions from 8-bit RGBA (memory order R, G, B, A), one pass each.
namespace vxPixelConversion {
/// The converted pixels of format (RGB888, RGB565, RGBA4444, RGB5A1; RGBA8888 copies;
/// A8 takes the alpha byte). Other formats throw.
std::vector<uint8_t> fromRGBA8888(const uint8_t* rgba, size_t pixelCount, VXTexture2DPixelFormat format);
uint16_t toRGB565(uint8_t r, uint8_t g, uint8_t b);
uint16_t toRGBA4444(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
/// Alpha below 128 clears the whole pixel.
uint16_t toRGB5A1(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
}  // namespace vxPixelConversion

struct VXTextImage;

class VXTexture2D : public VXObject {
    VX_CLASS(VXTexture2D)

public:
    /// Designated: uploads pixels of format at once. I8, PVRTC and unknown formats throw.
    bool initWithData(const void* data, VXTexture2DPixelFormat pixelFormat, uint64_t pixelsWide, uint64_t pixelsHigh,
                      CGSize contentSize);
    /// Converts a decoded image to the default alpha format (or RGB565/RGBA8888 without alpha) and uploads it.
    /// False for a null image or one larger than the maximum texture size.
    bool initWithCGImage(const platform::CGImage* image, int32_t resolutionType);
    /// Text with fill colour, stroke and shadow (premultiplied RGBA) or plain white text (AI88).
    bool initWithString(const std::string& string, const VXTextDefinition& fontDef);
    /// Plain white text in an AI88 texture of power-of-two size.
    bool initWithString(const std::string& string, CGSize dimensions, VXTextAlignment hAlignment,
                        VXVerticalTextAlignment vAlignment, VXLineBreakMode lineBreakMode, const platform::Font& font);
    /// Measures the string (word wrap, no limits) and renders it centred at the top.
    bool initWithString(const std::string& string, const std::string& fontName, double fontSize);
    bool initWithString(const std::string& string, const std::string& fontName, double fontSize, CGSize dimensions,
                        VXTextAlignment hAlignment, VXVerticalTextAlignment vAlignment, VXLineBreakMode lineBreakMode);
    bool initWithString(const std::string& string, const std::string& fontName, double fontSize, CGSize dimensions,
                        VXTextAlignment hAlignment, VXVerticalTextAlignment vAlignment);
    /// Older names: vertical alignment top.
    bool initWithString(const std::string& string, CGSize dimensions, VXTextAlignment alignment,
                        VXLineBreakMode lineBreakMode, const std::string& fontName, double fontSize);
    bool initWithString(const std::string& string, CGSize dimensions, VXTextAlignment alignment,
                        const std::string& fontName, double fontSize);
    /// Uploads a rendering of text (vxTextImage.h).
    bool initWithTextImage(const VXTextImage& image);
    /// Takes over the GL texture of a PVR file (name resolved by the file utilities).
    bool initWithPVRFile(const std::string& file);

    static void setDefaultAlphaPixelFormat(VXTexture2DPixelFormat format);
    static VXTexture2DPixelFormat defaultAlphaPixelFormat();
    /// Whether PVR files without a flag of their own count as premultiplied.
    static void PVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied);
    /// All ones for an unknown format.
    static uint64_t bitsPerPixelForFormat(VXTexture2DPixelFormat format);
    /// nullptr for an unknown format.
    static const char* stringForFormat(VXTexture2DPixelFormat format);

    GLuint name() const { return _name; }
    VXTexture2DPixelFormat pixelFormat() const { return _format; }
    uint64_t pixelsWide() const { return _width; }
    uint64_t pixelsHigh() const { return _height; }
    CGSize contentSizeInPixels() const { return _size; }
    /// In points (pixels / content scale factor).
    CGSize contentSize() const;
    float maxS() const { return _maxS; }
    void setMaxS(float maxS) { _maxS = maxS; }
    float maxT() const { return _maxT; }
    void setMaxT(float maxT) { _maxT = maxT; }
    bool hasPremultipliedAlpha() const { return _hasPremultipliedAlpha; }
    bool hasMipmaps() const { return _hasMipmaps; }
    /// The program drawAtPoint and drawInRect draw with: the plain textured one unless set.
    VXGLProgram* shaderProgram() const;
    void setShaderProgram(VXGLProgram* program) {
        _shaderProgram = program;
        _shaderProgramChosen = true;
    }
    int32_t resolutionType() const { return _resolutionType; }
    void setResolutionType(int32_t type) { _resolutionType = type; }
    uint64_t bitsPerPixelForFormat() const { return bitsPerPixelForFormat(_format); }
    const char* stringForFormat() const { return stringForFormat(_format); }

    /// Binds the texture and sets the four parameters.
    void setTexParameters(const _vxTexParams* texParams);
    void setAliasTexParameters();
    void setAntiAliasTexParameters();
    void generateMipmap();

    /// Buffer hooks of the loaders: releaseData frees a pixel buffer once it is uploaded;
    /// keepData answers data unchanged (a subclass that keeps the pixels copies them here).
    virtual void releaseData(std::vector<uint8_t>& data) { std::vector<uint8_t>().swap(data); }
    virtual const void* keepData(const void* data, uint64_t /*length*/) { return data; }
    /// Draws the texture's content with its lower-left corner at point (current matrices and program).
    void drawAtPoint(CGPoint point);
    void drawInRect(CGRect rect);

    std::string description() const override;

protected:
    VXTexture2D() = default;
    ~VXTexture2D() override;
    void setPremultipliedAlpha(bool premultiplied) { _hasPremultipliedAlpha = premultiplied; }

private:
    void drawVertices(const GLfloat vertices[8]);

    GLuint _name = 0;
    VXGLGeneration _generation;  ///< of _name
    CGSize _size{0, 0};
    uint64_t _width = 0, _height = 0;
    VXTexture2DPixelFormat _format = kVXTexture2DPixelFormat_Default;
    float _maxS = 0, _maxT = 0;
    bool _hasPremultipliedAlpha = false;
    bool _hasMipmaps = false;
    bool _recyclable = false;  ///< made by initWithData: its storage may serve a later upload
    int32_t _resolutionType = 0;
    // Looked up on first use: most textures are only drawn by sprites, and a program is
    // compiled when first asked for.
    mutable Ref<VXGLProgram> _shaderProgram;
    mutable bool _shaderProgramChosen = false;
};
