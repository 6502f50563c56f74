/*
 * Builds and runs a render-to-texture node. Creation makes a zero-filled texture, attaches it as
 * colour buffer of a new framebuffer (plus an optional depth or packed depth-stencil
 * renderbuffer), checks completeness, and wraps the texture in a Y-flipped sprite child. begin
 * pushes both matrix stacks, saves the framebuffer, viewport and scissor state on _savedTargets,
 * then binds the framebuffer; end pops them in reverse, so every begin needs its end. The clear
 * helpers wrap glClear and restore the GL clear values. Read-back runs begin, glReadPixels and
 * end, flips the rows and un-premultiplies; saveToFile encodes that image and writes it
 * atomically.
 */
#include "engine/graphics/VXRenderTexture.h"

// STD
#include <algorithm>
#include <cassert>

// Platform
#include "platform/AtomicFile.h"
#include "platform/Documents.h"
#include "platform/ImageEncoder.h"
#include "platform/Log.h"

// Vexel
#include "engine/graphics/VXSprite.h"
#include "engine/base/VXConfiguration.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/runtime/VXGridHook.h"
#include "engine/base/vxMat4.h"
#include "engine/base/vxMatrixStack.h"
#include "engine/base/vxPointMath.h"

namespace {

/// Deep enough for a snapshot taken while another render texture draws.
constexpr size_t kReservedNesting = 4;

// Quality handed to encodeJPEG by saveToFile.
constexpr double kJPEGQuality = 0.9;

}  // namespace

VXRenderTexture::VXRenderTexture() = default;

VXRenderTexture::~VXRenderTexture() {
    // Names made under a GL generation that is no longer current are left alone rather than
    // deleted.
    if (!_generation.isCurrent()) return;
    if (_FBO) glDeleteFramebuffers(1, &_FBO);
    if (_depthRenderBufffer) glDeleteRenderbuffers(1, &_depthRenderBufffer);
}

VXRenderTexture* VXRenderTexture::renderTextureWithWidth(int32_t width, int32_t height, VXTexture2DPixelFormat format,
                                                         GLuint depthStencilFormat) {
    // The shorter overloads below forward here with RGBA8888 and depth format 0, which makes no
    // renderbuffer.
    return vxCreate<VXRenderTexture>(
        [&](VXRenderTexture& t) { return t.initWithWidth(width, height, format, depthStencilFormat); });
}

VXRenderTexture* VXRenderTexture::renderTextureWithWidth(int32_t width, int32_t height, VXTexture2DPixelFormat format) {
    return renderTextureWithWidth(width, height, format, 0);
}

VXRenderTexture* VXRenderTexture::renderTextureWithWidth(int32_t width, int32_t height) {
    return renderTextureWithWidth(width, height, kVXTexture2DPixelFormat_RGBA8888, 0);
}

bool VXRenderTexture::initWithWidth(int32_t width, int32_t height, VXTexture2DPixelFormat format) {
    return initWithWidth(width, height, format, 0);
}

bool VXRenderTexture::initWithWidth(int32_t width, int32_t height) {
    return initWithWidth(width, height, kVXTexture2DPixelFormat_RGBA8888, 0);
}

bool VXRenderTexture::initWithWidth(int32_t width, int32_t height, VXTexture2DPixelFormat format,
                                    GLuint depthStencilFormat) {
    if (!VXNode::init()) return false;
    // Luminance has no raw upload at all; the other formats GL cannot draw into fail the
    // completeness check below.
    if (format == kVXTexture2DPixelFormat_I8) {
        logLine("VXRenderTexture: cannot draw into a %s texture", VXTexture2D::stringForFormat(format));
        return false;
    }
    // In 64 bits: a large width times the scale must not wrap before the size check.
    const float scale = vxContentScaleFactor();
    // Points become pixels here: 100 points at scale 2 give 200 pixels, rounded to 256 below when
    // NPOT textures are unsupported.
    const int64_t w = int64_t(double(width) * scale), h = int64_t(double(height) * scale);
    VXConfiguration* conf = VXConfiguration::sharedConfiguration();
    uint64_t pixelsWide = uint64_t(w), pixelsHigh = uint64_t(h);
    // Rounding runs only for positive sizes, so a zero or negative size goes straight to the
    // failure below.
    if (w > 0 && h > 0 && !conf->supportsNPOT()) {
        pixelsWide = nextPowerOfTwo(pixelsWide);
        pixelsHigh = nextPowerOfTwo(pixelsHigh);
    }
    const uint64_t maxSize = uint64_t(conf->maxTextureSize());
    if (w <= 0 || h <= 0 || pixelsWide > maxSize || pixelsHigh > maxSize) {
        logLine("VXRenderTexture: %dx%d points is no texture size (maximum %llu pixels a side)", width, height,
                static_cast<unsigned long long>(maxSize));
        return false;
    }

    // Zero-filled: a new texture's content is otherwise undefined. Four bytes a pixel covers every format.
    const std::vector<uint8_t> zeros(pixelsWide * pixelsHigh * 4);
    Ref<VXTexture2D> texture = vxNew<VXTexture2D>([&](VXTexture2D& t) {
        return t.initWithData(zeros.data(), format, pixelsWide, pixelsHigh, CGSize{double(w), double(h)});
    });
    if (!texture) return false;
    _pixelFormat = format;

    // The current bindings are saved so creating a render texture leaves the caller's framebuffer
    // and renderbuffer bound.
    GLint oldRenderbuffer = 0, oldFramebuffer = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &oldRenderbuffer);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &oldFramebuffer);
    glGenFramebuffers(1, &_FBO);
    glBindFramebuffer(GL_FRAMEBUFFER, _FBO);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->name(), 0);
    if (depthStencilFormat) {
        glGenRenderbuffers(1, &_depthRenderBufffer);
        glBindRenderbuffer(GL_RENDERBUFFER, _depthRenderBufffer);
        glRenderbufferStorage(GL_RENDERBUFFER, depthStencilFormat, GLsizei(pixelsWide), GLsizei(pixelsHigh));
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthRenderBufffer);
        // A packed depth-stencil format attaches the same renderbuffer at both attachment points.
        if (depthStencilFormat == GL_DEPTH24_STENCIL8_OES)
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthRenderBufffer);
    }
    // The status is read while the new framebuffer is still bound, before the old bindings return.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindRenderbuffer(GL_RENDERBUFFER, GLuint(oldRenderbuffer));
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(oldFramebuffer));
    // On failure the names already sit in _FBO and _depthRenderBufffer, so the destructor still
    // deletes them.
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        logLine("VXRenderTexture: cannot draw into a %s texture with depth format 0x%04X (framebuffer status 0x%04X)",
                VXTexture2D::stringForFormat(format), depthStencilFormat, status);
        return false;
    }

    texture->setAliasTexParameters();
    _sprite = VXSprite::spriteWithTexture(texture.get());
    if (!_sprite) return false;
    _texture = texture.get();
    // GL rows run bottom-up, so the sprite is flipped to show the content upright.
    _sprite->setScaleY(-1);
    // The texture holds premultiplied colour, hence GL_ONE for the source and opacity-modified
    // RGB.
    _sprite->setBlendFunc({GL_ONE, GL_ONE_MINUS_SRC_ALPHA});
    _sprite->setOpacityModifyRGB(true);
    // With this capacity, begin's push_back does not allocate for up to four nested begins.
    _savedTargets.reserve(kReservedNesting);
    _autoDraw = false;
    // The sprite is a child, but visit draws it alone and draw skips it when rendering into the
    // texture.
    addChild(_sprite.get());
    return true;
}

// Zero before a texture exists; it is not stored on the node, so setContentSize cannot change it.
CGSize VXRenderTexture::contentSize() const { return _texture ? _texture->contentSize() : CGSizeZero; }

// Only swaps the reference: the new sprite is neither added as a child nor used to change
// _texture.
void VXRenderTexture::setSprite(VXSprite* sprite) { _sprite = sprite; }

// Drawing into the texture.

void VXRenderTexture::begin() {
    // The scissor state is saved too, because it is switched off below and end turns it back on.
    SavedTarget saved;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &saved.framebuffer);
    glGetIntegerv(GL_VIEWPORT, saved.viewport);
    saved.scissorTest = glIsEnabled(GL_SCISSOR_TEST);
    _savedTargets.push_back(saved);

    matrixMode(VX_PROJECTION);
    pushMatrix();
    matrixMode(VX_MODELVIEW);
    pushMatrix();
    VXDirector* director = VXDirector::sharedDirector();
    // Reapplies the director's projection to the freshly pushed stacks.
    director->setProjection(director->projection());

    // The scene's coordinates scaled so that a point covers as many pixels as on screen.
    const CGSize t = _texture->contentSizeInPixels();
    const CGSize s = director->winSizeInPixels();
    // With a window 1024 pixels wide and a texture 256 wide the ratio is 4; the orthographic span
    // of -0.25 to 0.25 magnifies by 4, which the 256-pixel viewport cancels, so a point covers as
    // many pixels as on screen.
    const float widthRatio = float(s.width) / float(t.width);
    const float heightRatio = float(s.height) / float(t.height);
    // Flushed before the viewport and framebuffer change, as end and clearWithValues also do
    // before touching GL.
    glStateFlush();
    glViewport(0, 0, GLsizei(t.width), GLsizei(t.height));
    // A scissor box is in the window's pixels (a clipping node may have set one): the texture
    // is drawn whole, as the stencil buffer it lacks would leave it.
    glDisable(GL_SCISSOR_TEST);
    vxMat4 ortho;
    mat4Orthographic(&ortho, -1.0f / widthRatio, 1.0f / widthRatio, -1.0f / heightRatio, 1.0f / heightRatio, -1, 1);
    multMatrix(&ortho);

    // Bound last, after every saved value was read from the previous target.
    glBindFramebuffer(GL_FRAMEBUFFER, _FBO);
}

void VXRenderTexture::end() {
    // An unmatched end asserts in debug builds and is ignored otherwise.
    assert(!_savedTargets.empty() && "VXRenderTexture: end without a begin");
    if (_savedTargets.empty()) return;
    const SavedTarget saved = _savedTargets.back();
    _savedTargets.pop_back();
    glStateFlush();
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(saved.framebuffer));
    glViewport(saved.viewport[0], saved.viewport[1], saved.viewport[2], saved.viewport[3]);
    // Enabled again only when it was on before the matching begin; begin disabled it
    // unconditionally.
    if (saved.scissorTest) glEnable(GL_SCISSOR_TEST);
    matrixMode(VX_PROJECTION);
    popMatrix();
    matrixMode(VX_MODELVIEW);
    popMatrix();
}

// Only the clear values of the buffers named in flags are read, replaced and restored; the others
// are never touched.
void VXRenderTexture::clearWithValues(_vxColor4F color, float depthValue, int32_t stencilValue, GLbitfield flags) {
    GLfloat oldColor[4] = {};
    GLfloat oldDepth = 0;
    GLint oldStencil = 0;
    glStateFlush();
    if (flags & GL_COLOR_BUFFER_BIT) {
        glGetFloatv(GL_COLOR_CLEAR_VALUE, oldColor);
        glClearColor(color.r, color.g, color.b, color.a);
    }
    if (flags & GL_DEPTH_BUFFER_BIT) {
        glGetFloatv(GL_DEPTH_CLEAR_VALUE, &oldDepth);
        glClearDepthf(depthValue);
    }
    if (flags & GL_STENCIL_BUFFER_BIT) {
        glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &oldStencil);
        glClearStencil(stencilValue);
    }
    glClear(flags);
    if (flags & GL_COLOR_BUFFER_BIT) glClearColor(oldColor[0], oldColor[1], oldColor[2], oldColor[3]);
    if (flags & GL_DEPTH_BUFFER_BIT) glClearDepthf(oldDepth);
    if (flags & GL_STENCIL_BUFFER_BIT) glClearStencil(oldStencil);
}

void VXRenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue, int32_t stencilValue,
                                     GLbitfield flags) {
    begin();
    clearWithValues({r, g, b, a}, depthValue, stencilValue, flags);
}

void VXRenderTexture::beginWithClear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a, 0, 0, GL_COLOR_BUFFER_BIT);
}

void VXRenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue) {
    beginWithClear(r, g, b, a, depthValue, 0, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void VXRenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue, int32_t stencilValue) {
    beginWithClear(r, g, b, a, depthValue, stencilValue, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void VXRenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

void VXRenderTexture::clearDepth(float depthValue) {
    begin();
    // The colour argument is ignored because only the depth bit is set.
    clearWithValues({}, depthValue, 0, GL_DEPTH_BUFFER_BIT);
    end();
}

// No begin here: this clears the stencil of whatever framebuffer is bound at the time.
void VXRenderTexture::clearStencil(int32_t stencilValue) { clearWithValues({}, 0, stencilValue, GL_STENCIL_BUFFER_BIT); }

// Node.

void VXRenderTexture::visit() {
    if (!_visible) return;
    pushMatrix();
    const Ref<VXGridHook> grid = gridBeforeDraw(true);
    transform();
    // The sprite is visited before draw, so on screen it shows the texture as it stood when
    // visited.
    if (_sprite) _sprite->visit();
    draw();
    gridAfterDraw(grid.get());
    popMatrix();
    _orderOfArrival = 0;
}

void VXRenderTexture::draw() {
    // Without auto-draw the texture changes only through explicit begin and end calls.
    if (!_autoDraw) return;
    begin();
    if (_clearFlags) clearWithValues(_clearColor, _clearDepth, _clearStencil, _clearFlags);
    // Sorted first so the children below are visited in z order.
    sortAllChildren();
    if (_children) {
        for (uint64_t i = 0; i < _children->count(); ++i) {
            auto* child = static_cast<VXNode*>(_children->objectAtIndex(i));
            // Skipping the sprite keeps the texture from being drawn into itself.
            if (child != _sprite.get()) child->visit();
        }
    }
    end();
}

// Reading back.

platform::UIImage VXRenderTexture::getUIImage() { return {newCGImage(), double(vxContentScaleFactor())}; }

platform::Image VXRenderTexture::newCGImage() {
    const CGSize size = _texture->contentSizeInPixels();
    platform::Image image;
    image.width = uint32_t(size.width);
    image.height = uint32_t(size.height);
    image.hasAlpha = true;
    const size_t rowBytes = size_t(image.width) * 4;
    std::vector<uint8_t> rows(rowBytes * image.height);
    // The read goes through begin and end so that this node's framebuffer is the one read.
    begin();
    // Rows of width times 4 bytes are always 4-aligned, so GL adds no padding and rowBytes matches
    // its layout.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, GLsizei(image.width), GLsizei(image.height), GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    end();
    // GL rows run bottom-up and hold premultiplied colour; the image is top row first and straight.
    image.pixels.resize(rows.size());
    for (size_t y = 0; y < image.height; ++y) {
        const uint8_t* source = rows.data() + (image.height - 1 - y) * rowBytes;
        uint8_t* target = image.pixels.data() + y * rowBytes;
        for (size_t x = 0; x < rowBytes; x += 4) {
            const unsigned alpha = source[x + 3];
            for (size_t c = 0; c < 3; ++c)
                target[x + c] = alpha ? uint8_t(std::min(255u, (source[x + c] * 255u + alpha / 2) / alpha)) : 0;
            target[x + 3] = uint8_t(alpha);
        }
    }
    return image;
}

bool VXRenderTexture::saveToFile(const std::string& name, VXImageFormat format) {
    const std::string path = platform::documentsFilePath(name, "VXRenderTexture");
    // An empty path means no documents location was found for name, and nothing is written.
    if (path.empty()) return false;
    // The format is checked before the pixels are read back, so a bad format costs no read.
    if (format != VXImageFormat::JPEG && format != VXImageFormat::PNG) {
        logLine("VXRenderTexture: no image format %d for '%s'", int(format), name.c_str());
        return false;
    }
    const platform::Image image = newCGImage();
    const int width = int(image.width), height = int(image.height);
    const std::vector<uint8_t> data = format == VXImageFormat::JPEG
                                          ? platform::encodeJPEG(width, height, image.pixels, kJPEGQuality)
                                          : platform::encodePNG(width, height, image.pixels);
    // False both when encoding yields no bytes and when the atomic write fails.
    return !data.empty() && platform::writeFileAtomically(path, data.data(), data.size());
}
