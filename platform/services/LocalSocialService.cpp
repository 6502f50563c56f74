/*
 * Stands in for the device's sharing service. shared() builds one instance per data directory from
 * the social device in the service settings. The constructor marks that device's accounts
 * available and takes its system version. composeViewController describes an alert whose Cancel
 * and Send buttons hand the caller's completion a result through the deliverer. Availability is a
 * fixed array indexed by the service type, so a type at or past kServiceCount reads as unavailable
 * and is ignored when set.
 */
#include "platform/services/LocalSocialService.h"

// STD
#include <string>

// Platform
#include "platform/Log.h"
#include "platform/services/DataDirectoryInstance.h"
#include "platform/services/ServiceSettings.h"

namespace platform {

LocalSocialService& LocalSocialService::shared() {
    static DataDirectoryInstance<LocalSocialService> service;
    // The directory passed in is not used: the device is read from the shared settings whenever a
    // new instance is made.
    return service.get([](const std::string&) { return LocalSocialService(ServiceSettings::shared().socialDevice()); });
}

LocalSocialService::LocalSocialService(const SocialDevice& device)
    : _deliver([](std::function<void()> completion) { completion(); }) {
    for (SocialServiceType type : device.available) setAvailable(type, true);
    // An empty version keeps the default and skips the setter, so no log line is written for a
    // device that names none.
    if (!device.systemVersion.empty()) setSystemVersion(device.systemVersion);
}

bool LocalSocialService::isAvailableForServiceType(SocialServiceType type) const {
    const size_t index = size_t(type);
    return index < kServiceCount && _available[index];
}

void LocalSocialService::setAvailable(SocialServiceType type, bool available) {
    if (size_t(type) < kServiceCount) _available[size_t(type)] = available;
}

void LocalSocialService::setSystemVersion(const std::string& version) {
    if (isVersion(version))
        _systemVersion = version;
    else
        logLine("LocalSocialService: a system version must be dot-separated numbers; left unchanged");
}

const char* LocalSocialService::serviceName(SocialServiceType type) {
    switch (type) {
        case SocialServiceType::Facebook: return "Facebook";
        case SocialServiceType::Twitter: return "Twitter";
        case SocialServiceType::TencentWeibo: return "Tencent Weibo";
        case SocialServiceType::SinaWeibo: return "Sina Weibo";
    }
    // Reached only for a value outside the four cases, which gives an empty title.
    return "";
}

ModalScreen LocalSocialService::composeViewController(SocialServiceType type, const SocialPost& post,
                                                      Completion completion) {
    ModalScreen sheet{.title = serviceName(type), .message = post.text + post.address};
    if (!post.imageName.empty()) sheet.rows.push_back({.label = "Picture", .value = post.imageName});
    // Each button gets its own closure with its result fixed. An empty completion makes the button
    // only close the sheet.
    auto answer = [deliver = _deliver, completion](ComposeResult result) {
        return [deliver, completion, result] {
            if (completion) deliver([completion, result] { completion(result); });
        };
    };
    sheet.buttons.push_back({.label = "Cancel", .style = ModalButtonStyle::Cancel, .completion = answer(ComposeResult::Cancelled)});
    sheet.buttons.push_back({.label = "Send", .completion = answer(ComposeResult::Done)});
    return sheet;
}

}  // namespace platform
