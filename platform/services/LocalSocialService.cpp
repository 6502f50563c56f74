#include "platform/services/LocalSocialService.h"

// STD
#include <string>
#include <string_view>

// Platform
#include "platform/EntryTally.h"
#include "platform/Log.h"
#include "platform/services/DataDirectoryInstance.h"
#include "platform/services/ServiceSettings.h"

namespace platform {

namespace {

/// The settings' names of the services, in the services' order.
constexpr std::array<std::string_view, LocalSocialService::kServiceCount> kSettingNames = {
    "Facebook", "Twitter", "TencentWeibo", "SinaWeibo"};

}  // namespace

LocalSocialService& LocalSocialService::shared() {
    static DataDirectoryInstance<LocalSocialService> service;
    return service.get([](const std::string&) { return LocalSocialService(ServiceSettings::shared().value(kSettingsKey)); });
}

LocalSocialService::LocalSocialService(const PropertyList& settings)
    : _deliver([](std::function<void()> completion) { completion(); }) {
    const PropertyList& available = settings["Available"];
    EntryTally leftOut;
    for (size_t i = 0; i < available.size(); ++i) {
        const std::string name = available[i].kind() == PropertyList::Kind::String ? available[i].asString() : "";
        size_t type = 0;
        while (type < kServiceCount && kSettingNames[type] != name) ++type;
        if (type < kServiceCount)
            _available[type] = true;
        else
            leftOut.add(i);
    }
    if (!leftOut.empty())
        logLine("LocalSocialService: %s; left out",
                leftOut.said(std::string(kSettingsKey) + " Available", "names no service", "name no service").c_str());
    // Text only: a number such as 7.1 would read back as "7.1" but 7.10 as "7.1" too.
    const PropertyList& version = settings["SystemVersion"];
    if (version.kind() == PropertyList::Kind::String)
        setSystemVersion(version.asString());
    else if (!version.isNone())
        logLine("LocalSocialService: '%s' SystemVersion is not text; left unchanged", kSettingsKey);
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
        logLine("LocalSocialService: '%s' SystemVersion is not a version; left unchanged", kSettingsKey);
}

const char* LocalSocialService::serviceName(SocialServiceType type) {
    switch (type) {
        case SocialServiceType::Facebook: return "Facebook";
        case SocialServiceType::Twitter: return "Twitter";
        case SocialServiceType::TencentWeibo: return "Tencent Weibo";
        case SocialServiceType::SinaWeibo: return "Sina Weibo";
    }
    return "";
}

ModalScreen LocalSocialService::composeViewController(SocialServiceType type, const SocialPost& post,
                                                      Completion completion) {
    ModalScreen sheet{.title = serviceName(type), .message = post.text + post.address};
    if (!post.imageName.empty()) sheet.rows.push_back({.label = "Picture", .value = post.imageName});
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
