/*
 * Decides which social services the device can post to and presents a compose sheet for one of
 * them. Availability asks the platform service for each service number, after the Tencent Weibo
 * version gate that init reads once. sendMessageUsing takes the player's language from
 * GameControl, that language's post text and store page, and the picture when it is found among
 * the resources. It then presents the platform's compose sheet on the modal layer, and the answer
 * returns through the main-thread link as messageSent or messageCancel.
 */
#include "game/services/SocialShare.h"

// Platform
#include "platform/Log.h"
#include "platform/services/ServiceSettings.h"

// Vexel
#include "engine/base/VXFileUtils.h"
#include "engine/base/VXSharedInstance.h"

// Glintor
#include "game/board/GameControl.h"
#include "game/ui/ModalLayer.h"

namespace {

// The service number whose availability also requires system 7.0.
constexpr int32_t kTencentWeibo = 2;

// Indexed by languageIndex; in each entry the services array follows the service numbers 0 … 3.
constexpr std::array<ShareTexts, 3> kTexts = {{
    {"Share this game",
     {"Share to Facebook", "Share to Twitter", "Share to Tencent weibo", "Share to Sina weibo"},
     "No, Thanks",
     "Glintor. Very addictive!\n"},
    {"分享此遊戲",
     {"Facebook 分享", "Twitter 分享", "騰訊微博 分享", "新浪微博 分享"},
     "不用了，謝謝",
     "Glintor, 推薦你下載來玩!\n"},
    {"分享此游戏",
     {"Facebook 分享", "Twitter 分享", "腾讯微博 分享", "新浪微博 分享"},
     "不用了，谢谢",
     "Glintor, 推荐你下载来玩!\n"},
}};

/// The store page of each language.
constexpr std::array<std::string platform::ShareStorePages::*, 3> kStorePages = {
    &platform::ShareStorePages::english, &platform::ShareStorePages::traditionalChinese,
    &platform::ShareStorePages::simplifiedChinese};

// Maps an out-of-range language to English: for example, 5 or -1 gives 0, while 2 stays 2.
size_t languageIndex(int32_t language) { return language >= 0 && language < 3 ? size_t(language) : 0; }

}  // namespace

SocialShare* SocialShare::shared() { return VXSharedInstance<SocialShare>::get(); }

void SocialShare::purgeShared() { VXSharedInstance<SocialShare>::purge(); }

bool SocialShare::initWithService(platform::SocialService* service) {
    if (!service) return false;
    _service = service;
    // The version is read only here; isAvailable later uses the cached flag.
    _isOSVer70 = isSystemVersionAtLeast("7.0");
    return true;
}

bool SocialShare::isSystemVersionAtLeast(const std::string& minimum) const {
    // A comparison result of zero or more means equal or newer, so "7.0" itself passes.
    return platform::compareVersions(_service->systemVersion(), minimum) >= 0;
}

bool SocialShare::isAvailable() const {
    // True at the first available service; false only after all four have been checked.
    for (int32_t service = 0; service < kServiceCount; ++service)
        if (isAvailable(service)) return true;
    return false;
}

bool SocialShare::isAvailable(int32_t service) const {
    if (service < 0 || service >= kServiceCount) return false;
    // Tencent Weibo below 7.0 is refused without asking the platform.
    if (service == kTencentWeibo && !_isOSVer70) return false;
    // Valid numbers convert directly to SocialServiceType by value.
    return _service->isAvailableForServiceType(platform::SocialServiceType(service));
}

const ShareTexts& SocialShare::texts(int32_t language) { return kTexts[languageIndex(language)]; }

std::string SocialShare::storePage(int32_t language) {
    // The member pointer selects the language's page from the settings' struct; the result may be
    // empty.
    return platform::ServiceSettings::shared().shareStorePages().*kStorePages[languageIndex(language)];
}

void SocialShare::sendMessageUsing(int32_t service) {
    if (service < 0 || service >= kServiceCount) return;
    // The language is read at each send, so a change in settings applies to the next sheet.
    const int32_t language = GameControl::sharedGameControl()->language();
    platform::SocialPost post{.text = texts(language).post, .address = storePage(language)};
    // Looked up by name among the resources, as the phone's named images are.
    if (!VXFileUtils::sharedFileUtils()->fullPathForFilenameIgnoringResolutions(kPicture).empty())
        post.imageName = kPicture;
    else
        logLine("SocialShare: no picture '%s'; the post goes without one", kPicture);
    // The handler is made through _link, so an answer that comes after this object is gone is
    // dropped.
    platform::ModalScreen sheet = _service->composeViewController(
        platform::SocialServiceType(service), post,
        _link.handler<platform::ComposeResult>([](SocialShare& self, platform::ComposeResult result) {
            // The delegate is read when the answer runs, not when the sheet was made.
            SocialShareDelegate* delegate = self.delegate();
            if (!delegate) return;
            // Any result other than Done counts as a cancel.
            if (result == platform::ComposeResult::Done)
                delegate->messageSent();
            else
                delegate->messageCancel();
        }));
    ModalLayer::sharedModalLayer()->present(std::move(sheet));
}
