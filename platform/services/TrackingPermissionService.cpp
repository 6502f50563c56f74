/*
 * Answers the tracking-permission prompt from a status stored in the user defaults under
 * kStatusKey, asking the player only while none is decided. A request with a decided status, or
 * without a presenter, answers at once; otherwise the prompt's Deny or Allow button stores the
 * choice and answers. Every answer reaches the caller through _deliver.
 */
#include "platform/services/TrackingPermissionService.h"

// STD
#include <cstdint>

// Platform
#include "platform/UserDefaults.h"
#include "platform/services/DataDirectoryInstance.h"

namespace platform {

TrackingPermissionService& TrackingPermissionService::shared() {
    static DataDirectoryInstance<TrackingPermissionService> service;
    return service.get([](const std::string&) { return TrackingPermissionService(); });
}

TrackingAuthorizationStatus TrackingPermissionService::trackingAuthorizationStatus() const {
    // A stored value outside NotDetermined to Authorized, such as -1, is read as NotDetermined.
    const int64_t stored = UserDefaults::shared().integerForKey(kStatusKey);
    // Read as the other stored settings are, without a line of its own (the settings file has
    // one, at its read): the prompt asks again, and its answer replaces it.
    if (stored < 0 || stored > static_cast<int64_t>(TrackingAuthorizationStatus::Authorized))
        return TrackingAuthorizationStatus::NotDetermined;
    return static_cast<TrackingAuthorizationStatus>(stored);
}

void TrackingPermissionService::requestTrackingAuthorization(const ModalScreenPresenter& present,
                                                             Completion completion) {
    ++_requests;
    const TrackingAuthorizationStatus status = trackingAuthorizationStatus();
    // Without a presenter, NotDetermined is answered unstored, so a later request with a presenter
    // still prompts.
    if (status != TrackingAuthorizationStatus::NotDetermined || !present) return answer(status, completion);
    // Each button captures this and completion, so the service must outlive the shown prompt.
    present({.title = "Allow \"Glintor\" to track your activity across other companies' apps and websites?",
             .message = "Your data will be used to deliver personalised ads to you.",
             .buttons = {{.label = kDenyLabel,
                          .completion = [this, completion] { answer(TrackingAuthorizationStatus::Denied, completion); }},
                         {.label = kAllowLabel, .completion = [this, completion] {
                              answer(TrackingAuthorizationStatus::Authorized, completion);
                          }}}});
}

void TrackingPermissionService::answer(TrackingAuthorizationStatus status, const Completion& completion) {
    // NotDetermined is never written, leaving any stored value in place.
    if (status != TrackingAuthorizationStatus::NotDetermined)
        UserDefaults::shared().setInteger(static_cast<int64_t>(status), kStatusKey);
    _deliver([completion, status] { completion(status); });
}

}  // namespace platform
