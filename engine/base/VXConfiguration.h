#pragma once
// What the device and its GL implementation offer: the system version, GL limits and
// the extensions the engine relies on, and the kind of device, which picks the
// resource variants the file utilities look for.
//
// GL values are read once, at the first question that needs them, on the context
// current at that moment (the main context, so main thread only). Extension answers
// are what Mesa really offers: the phone platform's names count only where the same
// capability exists under a standard name (BGRA8888 under "GL_EXT_texture_format_BGRA8888");
// vertex array objects are never shareable between contexts in standard GL ES, so
// supportsShareableVAO answers false here.

// STD
#include <cstdint>
#include <string>
#include <string_view>

// Vexel
#include "engine/base/VXObject.h"
#include "platform/CGGeometry.h"
#include "platform/DeviceProfile.h"

/// Device kinds answered by runningDevice.
enum VXDeviceKind : int32_t {
    kVXDeviceiPhone = 0,            ///< phone with a 480-point long side, content scale 1
    kVXDeviceiPhoneRetinaDisplay = 1,
    kVXDeviceiPhone5 = 2,           ///< any other phone, content scale 1
    kVXDeviceiPhone5RetinaDisplay = 3,
    kVXDeviceiPad = 4,
    kVXDeviceiPadRetinaDisplay = 5,
    kVXDeviceOther = -1,
};

/// The system version this program reports: the phone platform's minimum, never the host kernel's.
inline constexpr std::string_view kVXSystemVersion = "15.6";

/// "a.b.c.d" as a × 2^24 + b × 2^16 + c × 2^8 + d; at most four components, each clamped to 0…255.
uint32_t vxPackSystemVersion(std::string_view version);
/// The device kind of a screen of the given idiom, size in points and content scale (1 or 2).
int32_t vxDeviceKindFor(platform::DeviceIdiom idiom, CGSize pointSize, float contentScale);
/// Whether the space-separated list contains name as a whole word.
bool vxExtensionListContains(std::string_view extensions, std::string_view name);

class VXConfiguration : public VXObject {
    VX_CLASS(VXConfiguration)

public:
    /// The singleton, created on first use.
    static VXConfiguration* sharedConfiguration();

    bool init();

    /// Whether the GL extension string (read once) names this extension exactly.
    bool checkForGLExtension(const std::string& name);
    /// Reads the GL values on the current context; later calls do nothing.
    void getOpenGLvariables();

    int32_t maxTextureSize();
    int32_t maxTextureUnits();
    /// GL_MAX_SAMPLES where the context offers multisampling, else 0.
    int32_t maxSamplesAllowed();
    bool supportsNPOT();
    bool supportsPVRTC();
    bool supportsBGRA8888();
    bool supportsDiscardFramebuffer();
    bool supportsShareableVAO();
    /// The packed system version; needs no GL.
    uint32_t OSVersion() const { return _OSVersion; }
    /// Asked anew each call, from the main screen: its idiom, its size in points and its
    /// scale (above 1 counts as the content scale 2 the director then uses).
    int32_t runningDevice() const;
    void dumpInfo() const {}

protected:
    VXConfiguration() = default;

private:
    bool _openGLInitialized = false;
    int32_t _maxTextureSize = 0;
    bool _supportsPVRTC = false;
    bool _supportsNPOT = false;
    bool _supportsBGRA8888 = false;
    bool _supportsDiscardFramebuffer = false;
    bool _supportsShareableVAO = false;
    int32_t _maxSamplesAllowed = 0;
    int32_t _maxTextureUnits = 0;
    uint32_t _OSVersion = 0;
    std::string _glExtensions;
};
