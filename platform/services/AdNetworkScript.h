#pragma once
// What the two ad-network stand-ins share: the scripted outcome of their requests (an ad,
// no fill or a network error), the deliverer their completions go through, and the
// screens ads are shown as: an interstitial's ("Close" dismisses it) and a rewarded ad's,
// where the player (or a test, pressing the button) watches it to the end, which earns
// the reward, or closes it early. Nothing leaves the machine.

// STD
#include <functional>
#include <optional>
#include <string>

// Platform
#include "platform/services/ModalScreen.h"
#include "platform/services/ServiceCompletion.h"

namespace platform {

/// How an ad request ends.
enum class AdLoadOutcome { Loaded, NoFill, Error };

class AdNetworkScript {
public:
    /// Error codes of a request: nothing to show, a (pretended) network failure, a
    /// request before the network was started, a malformed or missing identifier.
    static constexpr int kNoFillCode = 1;
    static constexpr int kNetworkErrorCode = 2;
    static constexpr int kNotStartedCode = 3;
    static constexpr int kBadIdentifierCode = 4;
    /// The label of the button that dismisses an interstitial, or a rewarded ad early.
    static constexpr const char* kCloseLabel = "Close";
    /// The label of the button that watches a rewarded ad to the end.
    static constexpr const char* kWatchedLabel = "Watch to the End";

    /// Every later request ends with outcome (Loaded until set).
    void setOutcome(AdLoadOutcome outcome) { outcome_ = outcome; }
    void setDeliverer(ServiceDeliverer deliverer) { deliver_ = std::move(deliverer); }
    const ServiceDeliverer& deliverer() const { return deliver_; }
    /// Requests answered so far (loaded or not).
    int requestCount() const { return requests_; }

    /// The screen an interstitial is shown as; closing it runs closed.
    static ModalScreen interstitialScreen(std::function<void()> closed);
    /// The screen a rewarded ad is shown as: watching it to the end runs watched, closing it early closed.
    static ModalScreen rewardedScreen(std::function<void()> watched, std::function<void()> closed);

protected:
    AdNetworkScript() = default;
    ~AdNetworkScript() = default;

    /// What a request names its ad by.
    enum class Identifier {
        /// Nothing: what gives none says why where it can (the settings read a bad value as
        /// empty, with their own line).
        None,
        WellFormed,
        Malformed,
    };
    /// None for an empty identifier, else WellFormed or Malformed as wellFormed says.
    static Identifier identifierOf(const std::string& identifier, bool wellFormed);
    /// Counts a request and answers its error: kind names the request, with its article ("an
    /// interstitial"), in the log line of a malformed identifier (whose value is never logged); one
    /// that names nothing is refused the same way without a line; none when an ad is to load.
    std::optional<ServiceError> answerRequest(const char* kind, bool started, Identifier identifier);

private:
    AdLoadOutcome outcome_ = AdLoadOutcome::Loaded;
    ServiceDeliverer deliver_ = deliverOnMainRunLoop;
    int requests_ = 0;
};

/// text is count characters of 0-9 and a-f or A-F.
bool isHexDigits(const std::string& text, size_t count);
/// text is count characters of 0-9.
bool isDecimalDigits(const std::string& text, size_t count);

}  // namespace platform
