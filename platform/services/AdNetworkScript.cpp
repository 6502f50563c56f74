/*
 * Holds the request logic the ad networks share: digit checks for identifiers, the two ad screens,
 * and answerRequest, which counts each request and turns the start state, the identifier's
 * validity and the scripted outcome into an error or none.
 */
#include "platform/services/AdNetworkScript.h"

// STD
#include <algorithm>
#include <cctype>

// Platform
#include "platform/Log.h"

namespace platform {

namespace {

template <class Predicate>
bool isDigits(const std::string& text, size_t count, Predicate digit) {
    // The size must match exactly, so an empty text passes only when count is 0; each char is
    // widened to unsigned char because the ctype functions take only that range or EOF.
    return text.size() == count &&
           std::all_of(text.begin(), text.end(), [&](char c) { return digit(static_cast<unsigned char>(c)); });
}

}  // namespace

bool isHexDigits(const std::string& text, size_t count) {
    return isDigits(text, count, [](unsigned char c) { return std::isxdigit(c) != 0; });
}

bool isDecimalDigits(const std::string& text, size_t count) {
    return isDigits(text, count, [](unsigned char c) { return std::isdigit(c) != 0; });
}

ModalScreen AdNetworkScript::interstitialScreen(std::function<void()> closed) {
    return {.title = "Advertisement",
            .message = "Ad",
            .buttons = {{.label = kCloseLabel, .style = ModalButtonStyle::Cancel, .completion = std::move(closed)}}};
}

ModalScreen AdNetworkScript::rewardedScreen(std::function<void()> watched, std::function<void()> closed) {
    return {.title = "Advertisement",
            .message = "Rewarded ad",
            .buttons = {{.label = kWatchedLabel, .completion = std::move(watched)},
                        {.label = kCloseLabel, .style = ModalButtonStyle::Cancel, .completion = std::move(closed)}}};
}

AdNetworkScript::Identifier AdNetworkScript::identifierOf(const std::string& identifier, bool wellFormed) {
    if (identifier.empty()) return Identifier::None;
    return wellFormed ? Identifier::WellFormed : Identifier::Malformed;
}

std::optional<ServiceError> AdNetworkScript::answerRequest(const char* kind, bool started, Identifier identifier) {
    // Counted before any check, so refused requests are also included in requestCount.
    ++requests_;
    // Checks run in this order: an unstarted network is reported before a bad identifier, and only
    // a request that passes both reaches the scripted outcome.
    if (!started) return ServiceError{kNotStartedCode, "The ad network is not started"};
    if (identifier == Identifier::None) return ServiceError{kBadIdentifierCode, "No identifier"};
    if (identifier == Identifier::Malformed) {
        logLine("AdNetwork: %s request names a malformed identifier; refused", kind);
        return ServiceError{kBadIdentifierCode, "Malformed identifier"};
    }
    switch (outcome_) {
        case AdLoadOutcome::Loaded: return std::nullopt;
        case AdLoadOutcome::NoFill: return ServiceError{kNoFillCode, "No ad to show"};
        case AdLoadOutcome::Error: return ServiceError{kNetworkErrorCode, "The request failed"};
    }
    // Reached only by an outcome value that is none of the three cases above; it is answered as a
    // network error.
    return ServiceError{kNetworkErrorCode, "The request failed"};
}

}  // namespace platform
