#pragma once
// The tracking-permission service, in place of the phone's app-tracking prompt. The first
// request shows the prompt as a platform screen ("Allow" or "Ask App Not to Track"); the
// answer is kept in the user defaults ("TrackingAuthorizationStatus") and later requests,
// in this launch or the next, answer it without asking again.
//
// Calls are made on the main thread. The answer is asynchronous: it goes to the deliverer
// (ServiceCompletion.h), and on the phone it arrives on another thread, so callers move it
// to the main thread themselves.

// STD
#include <functional>

// Platform
#include "platform/services/ModalScreen.h"
#include "platform/services/ServiceCompletion.h"

namespace platform {

enum class TrackingAuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

class TrackingPermissionService {
public:
    static constexpr const char* kStatusKey = "TrackingAuthorizationStatus";
    static constexpr const char* kAllowLabel = "Allow";
    static constexpr const char* kDenyLabel = "Ask App Not to Track";

    using Completion = std::function<void(TrackingAuthorizationStatus status)>;

    /// The service of this launch (DataDirectoryInstance.h).
    static TrackingPermissionService& shared();

    /// The stored answer; not determined before the player has answered.
    TrackingAuthorizationStatus trackingAuthorizationStatus() const;
    /// Answers the stored status when there is one; otherwise shows the prompt through present
    /// and answers the player's choice once it is stored.
    void requestTrackingAuthorization(const ModalScreenPresenter& present, Completion completion);

    // Tests.
    void setDeliverer(ServiceDeliverer deliverer) { _deliver = std::move(deliverer); }
    /// Requests made so far.
    int requests() const { return _requests; }

private:
    void answer(TrackingAuthorizationStatus status, const Completion& completion);

    ServiceDeliverer _deliver = deliverOnMainRunLoop;
    int _requests = 0;
};

}  // namespace platform
