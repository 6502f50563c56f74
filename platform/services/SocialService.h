#pragma once
// The social-sharing service, in place of the phone's social framework: whether the
// device is set up to post to a service, the system version the game checks its
// features against, and the compose sheet that posts a text with a picture and an
// address. The game talks only to this interface; LocalSocialService is its one
// implementation here. Main thread, but a compose completion may arrive on any thread.

// STD
#include <functional>
#include <string>

// Platform
#include "platform/services/ModalScreen.h"

namespace platform {

/// The services the game can post to, numbered as the game numbers them.
enum class SocialServiceType { Facebook = 0, Twitter = 1, TencentWeibo = 2, SinaWeibo = 3 };

/// What the player did with a compose sheet, numbered as the phone reports it.
enum class ComposeResult { Cancelled = 0, Done = 1 };

/// What a compose sheet is filled with.
struct SocialPost {
    std::string text = {};
    std::string imageName = {};  ///< a picture of the application's resources, or empty
    std::string address = {};    ///< a web address, or empty
};

class SocialService {
public:
    using Completion = std::function<void(ComposeResult result)>;

    virtual ~SocialService() = default;
    /// The process's service: the local stand-in (LocalSocialService::shared()).
    static SocialService& shared();

    /// Dot-separated numbers, "17.0".
    virtual std::string systemVersion() const = 0;
    virtual bool isAvailableForServiceType(SocialServiceType type) const = 0;
    /// The compose sheet of type filled with post, to be presented; completion answers
    /// once with what the player did, on any thread.
    virtual ModalScreen composeViewController(SocialServiceType type, const SocialPost& post, Completion completion) = 0;
};

/// Compares two dotted versions numerically part by part, a missing part counting 0
/// ("7" equals "7.0", "10.1" is above "9.3"): negative, 0 or positive as a is below,
/// equal to or above b.
int compareVersions(const std::string& a, const std::string& b);

/// One or more numbers of digits joined by single dots.
bool isVersion(const std::string& text);

}  // namespace platform
