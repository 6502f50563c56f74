#pragma once
// Header-only helpers the texture tests share: an RGBA framebuffer to draw into and read back,
// and fixture files written into a fresh resource directory.

// STD
#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

// Vexel
#include "engine/graphics/VXTexture2D.h"
#include "engine/base/VXFileUtils.h"
#include "engine/runtime/VXGLStateCache.h"
#include "platform/GL.h"

namespace texture_test {

/// An RGBA8 colour attachment the size of the test window, bound while it lives.
class RenderTarget {
public:
    RenderTarget(int width, int height);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    /// Clears to transparent black.
    void clear();
    _vxColor4B pixel(int x, int y) const;

private:
    GLuint framebuffer_ = 0;
    GLuint texture_ = 0;
};

inline RenderTarget::RenderTarget(int width, int height) {
    glGenTextures(1, &texture_);
    glStateBindTexture2D(texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    glViewport(0, 0, width, height);
    clear();
}

inline RenderTarget::~RenderTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer_);
    glStateDeleteTexture(texture_);
}

inline void RenderTarget::clear() {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
}

inline _vxColor4B RenderTarget::pixel(int x, int y) const {
    _vxColor4B p;
    glStateFlush();
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &p);
    return p;
}

/// An opaque white RGBA8888 texture of width × height pixels, content size in points the same.
inline Ref<VXTexture2D> whiteTexture(uint64_t width, uint64_t height) {
    const std::vector<uint8_t> white(width * height * 4, 255);
    return vxNew<VXTexture2D>([&](VXTexture2D& t) {
        return t.initWithData(white.data(), kVXTexture2DPixelFormat_RGBA8888, width, height,
                              CGSizeMake(double(width), double(height)));
    });
}

/// Blending off, identity matrices: draws texture over the whole viewport.
inline void drawFullViewport(VXTexture2D* texture) {
    glStateBlendFunc(GL_ONE, GL_ZERO);
    texture->drawInRect(CGRectMake(-1, -1, 2, 2));
}

/// The RGBA texels of an RGBA8888 texture, bottom row first as GL reads them.
inline std::vector<uint8_t> readTexture(VXTexture2D* texture) {
    glStateFlush();
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->name(), 0);
    std::vector<uint8_t> texels(texture->pixelsWide() * texture->pixelsHigh() * 4);
    glReadPixels(0, 0, GLsizei(texture->pixelsWide()), GLsizei(texture->pixelsHigh()), GL_RGBA, GL_UNSIGNED_BYTE,
                 texels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    glDeleteFramebuffers(1, &framebuffer);
    return texels;
}

inline std::filesystem::path freshResourceRoot(const std::string& name) {
    const auto root = std::filesystem::temp_directory_path() /
                      ("glintor-textures-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    VXFileUtils::setResourceRoot(root.string());
    return root;
}

}  // namespace texture_test
