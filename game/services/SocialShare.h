#pragma once
// Sharing the game on a social service: which of the four services the device can post
// to (Tencent Weibo only on system 7.0 or later), and the compose sheet filled with the
// recommendation text of the player's language, the picture "Glintor.jpg" and the store
// page of that language, presented on the modal layer.
//
// Service numbers: 0 Facebook, 1 Twitter, 2 Tencent Weibo, 3 Sina Weibo. Languages follow
// GameControl: 0 English, 1 traditional Chinese, 2 simplified Chinese; any other reads
// as English. The store pages are the service settings' (ServiceSettings::shareStorePages,
// checked there as web addresses): never written here and never logged; a language the
// settings give none for posts without an address.
//
// The service may answer a compose sheet on any thread: the answer reaches the delegate
// on the main thread, and only while this object lives (MainThreadLink).
// Main thread only.

// STD
#include <array>
#include <cstdint>
#include <string>

// Platform
#include "platform/MainThreadLink.h"
#include "platform/services/SocialService.h"

// Vexel
#include "engine/base/VXObject.h"

/// Hears what became of a compose sheet.
class SocialShareDelegate {
public:
    virtual ~SocialShareDelegate() = default;
    virtual void messageSent() {}
    virtual void messageCancel() {}
};

/// The sharing texts of one language.
struct ShareTexts {
    const char* title;                     ///< the action sheet's title
    std::array<const char*, 4> services;  ///< the sheet's entry of each service number
    const char* decline;                   ///< the sheet's destructive button
    const char* post;                      ///< the compose sheet's text
};

class SocialShare : public VXObject {
    VX_CLASS(SocialShare)

public:
    static constexpr int32_t kServiceCount = 4;
    static constexpr const char* kPicture = "Glintor.jpg";

    /// The singleton on the platform's service, created on first use.
    static SocialShare* shared();
    /// Drops the singleton (tests; a new launch).
    static void purgeShared();

    bool init() { return initWithService(&platform::SocialService::shared()); }
    /// On service, which outlives this object; reads the system version once.
    bool initWithService(platform::SocialService* service);

    /// YES when at least one service is available.
    bool isAvailable() const;
    /// The platform's answer for service; NO below 7.0 for Tencent Weibo and for numbers outside 0…3.
    bool isAvailable(int32_t service) const;
    /// Presents the compose sheet of service in the player's language; numbers outside 0…3 do nothing.
    void sendMessageUsing(int32_t service);

    SocialShareDelegate* delegate() const { return _delegate; }
    void setDelegate(SocialShareDelegate* delegate) { _delegate = delegate; }
    bool isOSVer70() const { return _isOSVer70; }
    /// The system version compared numerically with minimum is not lower.
    bool isSystemVersionAtLeast(const std::string& minimum) const;

    /// The texts of language (English for an unknown one).
    static const ShareTexts& texts(int32_t language);
    /// The store page of language from the service settings, or "".
    static std::string storePage(int32_t language);

protected:
    SocialShare() = default;

private:
    SocialShareDelegate* _delegate = nullptr;  // not retained
    bool _isOSVer70 = false;
    platform::SocialService* _service = nullptr;  // outlives this object
    platform::MainThreadLink<SocialShare> _link{this};
};
