#pragma once
// The sharing stand-in: the device's social accounts and system version come from the
// service settings, and a compose sheet posts nothing anywhere.
//
// Settings: the device the service settings describe (ServiceSettings::socialDevice, read and
// checked with the settings): the services it has accounts for (none by default, so the game
// offers no sharing) and its system version (kDefaultSystemVersion when the settings give none).
//
// The compose sheet is an alert titled with the service's name: the post's text and
// address as its message, the picture's name on a row, and "Cancel" and "Send". Either
// answers the completion once, through the deliverer (at once by default; tests may
// deliver elsewhere, as a phone may call back on another thread).
// Main thread only, but for the deliverer's thread.

// STD
#include <array>
#include <functional>
#include <string>

// Platform
#include "platform/services/ServiceSettings.h"
#include "platform/services/SocialService.h"

namespace platform {

class LocalSocialService final : public SocialService {
public:
    static constexpr const char* kDefaultSystemVersion = "17.0";
    static constexpr size_t kServiceCount = 4;

    /// Runs a completion somewhere.
    using Deliverer = std::function<void(std::function<void()> completion)>;

    /// The stand-in of the shared service settings, read again for each data directory.
    static LocalSocialService& shared();
    /// The stand-in of device (the default: no service, the default version).
    explicit LocalSocialService(const SocialDevice& device = {});

    // Implements SocialService.
    std::string systemVersion() const override { return _systemVersion; }
    bool isAvailableForServiceType(SocialServiceType type) const override;
    ModalScreen composeViewController(SocialServiceType type, const SocialPost& post, Completion completion) override;

    /// "Facebook", "Twitter", "Tencent Weibo", "Sina Weibo".
    static const char* serviceName(SocialServiceType type);

    // Tests.
    void setAvailable(SocialServiceType type, bool available);
    /// Ignored, with one log line, unless version is dot-separated numbers.
    void setSystemVersion(const std::string& version);
    void setDeliverer(Deliverer deliverer) { _deliver = std::move(deliverer); }

private:
    std::array<bool, kServiceCount> _available{};
    std::string _systemVersion = kDefaultSystemVersion;
    Deliverer _deliver;
};

}  // namespace platform
