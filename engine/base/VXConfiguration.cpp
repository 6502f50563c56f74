/*
 * Gathers device and GL capabilities. init packs the system version string. Every capability
 * getter first calls getOpenGLvariables, which queries the GL context only on its first call and
 * caches the answers, so a context must be current on the calling thread when the first getter
 * runs. The free functions hold the parsing and classifying logic apart from the platform calls:
 * version packing, device classification from idiom and screen size, and exact lookup in a
 * space-separated extension list.
 */
#include "engine/base/VXConfiguration.h"

// STD
#include <algorithm>
#include <charconv>

// Platform
#include "platform/GL.h"
#include "platform/MainScreen.h"

namespace {

// GL_MAX_SAMPLES (ES 3) and GL_MAX_SAMPLES_APPLE share this value.
constexpr GLenum kMaxSamples = 0x8D57;

}  // namespace

// Packs up to four components, one byte each, most significant first. For example, "7.1.2" gives
// 7<<24 | 1<<16 | 2<<8 = 0x07010200. A component above 255 is capped at 255, and an empty or
// non-numeric component reads as 0.
uint32_t vxPackSystemVersion(std::string_view version) {
    uint32_t packed = 0;
    int shift = 24;
    size_t start = 0;
    // start may equal the size, so a final empty component after a trailing dot is read, as 0.
    while (shift >= 0 && start <= version.size()) {
        size_t end = std::min(version.find('.', start), version.size());
        std::string_view part = version.substr(start, end - start);
        // A component reads as its leading decimal number, as C's integer conversion would.
        unsigned long value = 0;
        std::from_chars(part.data(), part.data() + part.size(), value);
        packed += static_cast<uint32_t>(std::min(value, 255ul)) << shift;
        shift -= 8;
        start = end + 1;
    }
    return packed;
}

int32_t vxDeviceKindFor(platform::DeviceIdiom idiom, CGSize pointSize, float contentScale) {
    // Only a scale of exactly 2 counts as retina, adding 1 to the base kind.
    const int32_t retina = contentScale == 2.0f ? 1 : 0;
    if (idiom == platform::DeviceIdiom::Tablet) return kVXDeviceiPad + retina;
    if (idiom != platform::DeviceIdiom::Phone) return kVXDeviceOther;
    // Checks both sides so either orientation counts. A 480-point side marks the shorter phone,
    // and any other phone size counts as the taller kind.
    const bool shortPhone = pointSize.height == 480 || pointSize.width == 480;
    return (shortPhone ? kVXDeviceiPhone : kVXDeviceiPhone5) + retina;
}

bool vxExtensionListContains(std::string_view extensions, std::string_view name) {
    size_t start = 0;
    // Matches whole space-separated tokens only, so "GL_EXT_foo" is not found inside
    // "GL_EXT_foobar".
    while (start <= extensions.size()) {
        size_t end = std::min(extensions.find(' ', start), extensions.size());
        if (extensions.substr(start, end - start) == name) return true;
        start = end + 1;
    }
    return false;
}

VXConfiguration* VXConfiguration::sharedConfiguration() {
    // A function-local static, created on the first call and held by the Ref for the rest of the
    // program.
    static Ref<VXConfiguration> shared = vxNew<VXConfiguration>();
    return shared.get();
}

bool VXConfiguration::init() {
    _OSVersion = vxPackSystemVersion(kVXSystemVersion);
    return true;
}

void VXConfiguration::getOpenGLvariables() {
    // The flag is set only after every query, so these queries run only on the first call.
    if (_openGLInitialized) return;
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    _glExtensions = extensions ? extensions : "";

    _maxSamplesAllowed = 0;
    // 4u << 24 is version 4 packed the same way as _OSVersion, with lower components 0.
    if (_OSVersion >= (4u << 24)) {
        // An ES 2 context without multisampling rejects the query; that means no samples.
        while (glGetError() != GL_NO_ERROR) {}
        glGetIntegerv(kMaxSamples, &_maxSamplesAllowed);
        if (glGetError() != GL_NO_ERROR) _maxSamplesAllowed = 0;
    }
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &_maxTextureSize);
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &_maxTextureUnits);
    // Reported as true without any query or extension check.
    _supportsNPOT = true;
    _supportsPVRTC = checkForGLExtension("GL_IMG_texture_compression_pvrtc");
    _supportsBGRA8888 = checkForGLExtension("GL_IMG_texture_format_BGRA8888") ||
                        checkForGLExtension("GL_APPLE_texture_format_BGRA8888") ||
                        checkForGLExtension("GL_EXT_texture_format_BGRA8888");
    _supportsDiscardFramebuffer = checkForGLExtension("GL_EXT_discard_framebuffer");
    // Only the phone platform's extension made vertex array objects shareable between
    // contexts; standard ones belong to the context that made them.
    _supportsShareableVAO = checkForGLExtension("GL_APPLE_vertex_array_object");
    _openGLInitialized = true;
}

bool VXConfiguration::checkForGLExtension(const std::string& name) {
    return vxExtensionListContains(_glExtensions, name);
}

int32_t VXConfiguration::maxTextureSize() { getOpenGLvariables(); return _maxTextureSize; }
int32_t VXConfiguration::maxTextureUnits() { getOpenGLvariables(); return _maxTextureUnits; }
int32_t VXConfiguration::maxSamplesAllowed() { getOpenGLvariables(); return _maxSamplesAllowed; }
bool VXConfiguration::supportsNPOT() { getOpenGLvariables(); return _supportsNPOT; }
bool VXConfiguration::supportsPVRTC() { getOpenGLvariables(); return _supportsPVRTC; }
bool VXConfiguration::supportsBGRA8888() { getOpenGLvariables(); return _supportsBGRA8888; }
bool VXConfiguration::supportsDiscardFramebuffer() { getOpenGLvariables(); return _supportsDiscardFramebuffer; }
bool VXConfiguration::supportsShareableVAO() { getOpenGLvariables(); return _supportsShareableVAO; }

int32_t VXConfiguration::runningDevice() const {
    // With retina display on, the director's content scale is 2 on any screen of scale above 1.
    const float contentScale = platform::MainScreen::scale() > 1 ? 2.0f : 1.0f;
    return vxDeviceKindFor(platform::MainScreen::idiom(), platform::MainScreen::bounds().size, contentScale);
}
