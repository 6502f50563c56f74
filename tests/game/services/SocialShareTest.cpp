// Sharing: which services are offered on which system, the texts of each language, and
// the compose sheet on the modal layer, whose answer reaches the delegate on the main
// thread whatever thread the service answered on, and only while the share lives.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// Platform
#include "platform/PropertyList.h"
#include "platform/RunLoop.h"
#include "platform/UserDefaults.h"
#include "platform/services/LocalSocialService.h"
#include "platform/services/ServiceSettings.h"

// Glintor
#include "game/board/GameControl.h"
#include "game/services/SocialShare.h"
#include "game/ui/ModalLayer.h"
#include "tests/support/DirectorViewTest.h"
#include "tests/support/Paths.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/ScopedEnvironment.h"

namespace {

using platform::LocalSocialService;
using platform::PropertyList;
using platform::SocialServiceType;

/// Records what the delegate hears, and on which thread.
struct RecordingDelegate : SocialShareDelegate {
    void messageSent() override { heard("sent"); }
    void messageCancel() override { heard("cancel"); }
    // Once any answer comes on a thread other than the one that built the delegate, onMainThread
    // stays false for good.
    void heard(const char* what) {
        answers.push_back(what);
        onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
    }
    std::vector<std::string> answers;
    std::thread::id mainThread = std::this_thread::get_id();
    bool onMainThread = true;
};

class SocialShareTest : public DirectorViewTest {
protected:
    // speak() sets LANGUAGE; this member scopes that variable to each test.
    const ScopedEnvironment language{"LANGUAGE"};

    void SetUp() override {
        DirectorViewTest::SetUp();
        platform::UserDefaults::setDirectory(data.path());
        platform::ServiceSettings::setResourceDirectory(glintorResourceDir());
        modal = ModalLayer::sharedModalLayer();
    }
    void TearDown() override {
        // speak() rebuilds the shared GameControl, so it is purged before the view is torn down.
        GameControl::purgeSharedGameControl();
        DirectorViewTest::TearDown();
    }

    /// A stand-in offering the named services on system version.
    static LocalSocialService serviceOf(const std::vector<std::string>& available, const char* version) {
        // Builds the service's settings as a dictionary of the available service names and a
        // system version, under the social device's settings key.
        PropertyList settings = PropertyList::newDictionary();
        PropertyList names = PropertyList::newArray();
        for (const std::string& name : available) names.append(PropertyList::ofString(name));
        settings.set("Available", names);
        settings.set("SystemVersion", PropertyList::ofString(version));
        PropertyList values = PropertyList::newDictionary();
        values.set(platform::SocialDevice::kSettingsKey, settings);
        return LocalSocialService(platform::ServiceSettings(values).socialDevice());
    }
    static Ref<SocialShare> shareOn(LocalSocialService& service) {
        // The share keeps a pointer to the caller's service, so that service must outlive the
        // share.
        return vxNew<SocialShare>([&](SocialShare& share) { return share.initWithService(&service); });
    }
    /// The game's language from the environment's locale, as at launch.
    static void speak(const char* locale) {
        // Purging and rebuilding the shared GameControl makes it read the language from the new
        // locale, as a fresh launch would.
        setenv("LANGUAGE", locale, 1);
        GameControl::purgeSharedGameControl();
        GameControl::sharedGameControl();
    }
    /// Runs what was posted to the main run loop.
    static void settle() {
        // Four passes let posted work that posts again still run within one settle().
        for (int pass = 0; pass < 4; ++pass) platform::RunLoop::main().runPass();
    }

    TemporaryDirectory data;
    ModalLayer* modal = nullptr;
};

// Services are indexed 0 to 3 in the order of every; service 2 is offered only when the platform
// lists it and the system version is 7 or later, so 6.1 and 6.1.3 leave it out and 7 and 7.0 offer
// it.
TEST_F(SocialShareTest, OffersWhatThePlatformOffersButTencentWeiboOnlyFromSeven) {
    const std::vector<std::string> every = {"Facebook", "Twitter", "TencentWeibo", "SinaWeibo"};
    const struct {
        const char* name;
        std::vector<std::string> available;
        const char* version;
        std::vector<bool> offered;  // services 0 … 3
    } cases[] = {
        {"nothing set up", {}, "17.0", {false, false, false, false}},
        {"everything on 7.0", every, "7.0", {true, true, true, true}},
        {"everything on 6.1.3", every, "6.1.3", {true, true, false, true}},
        {"Tencent only on 6.1", {"TencentWeibo"}, "6.1", {false, false, false, false}},
        {"Tencent only on 7", {"TencentWeibo"}, "7", {false, false, true, false}},
        {"Twitter only", {"Twitter"}, "17.0", {false, true, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LocalSocialService service = serviceOf(c.available, c.version);
        const Ref<SocialShare> share = shareOn(service);
        std::vector<bool> offered;
        bool any = false;
        for (int32_t n = 0; n < SocialShare::kServiceCount; ++n) {
            offered.push_back(share->isAvailable(n));
            any = any || offered.back();
        }
        EXPECT_EQ(offered, c.offered);
        // isAvailable() without an index is true when any single service is offered.
        EXPECT_EQ(share->isAvailable(), any);
        // Indexes outside 0 to 3 are never offered.
        for (int32_t outside : {-1, 4, 100}) EXPECT_FALSE(share->isAvailable(outside)) << outside;
    }
}

TEST_F(SocialShareTest, TextsOfEachLanguage) {
    const struct {
        int32_t language;
        const char *title, *facebook, *twitter, *tencent, *sina, *decline, *post;
    } cases[] = {
        {0, "Share this game", "Share to Facebook", "Share to Twitter", "Share to Tencent weibo", "Share to Sina weibo",
         "No, Thanks", "Glintor. Very addictive!\n"},
        {1, "分享此遊戲", "Facebook 分享", "Twitter 分享", "騰訊微博 分享", "新浪微博 分享", "不用了，謝謝",
         "Glintor, 推薦你下載來玩!\n"},
        {2, "分享此游戏", "Facebook 分享", "Twitter 分享", "腾讯微博 分享", "新浪微博 分享", "不用了，谢谢",
         "Glintor, 推荐你下载来玩!\n"},
        {7, "Share this game", "Share to Facebook", "Share to Twitter", "Share to Tencent weibo", "Share to Sina weibo",
         "No, Thanks", "Glintor. Very addictive!\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const ShareTexts& texts = SocialShare::texts(c.language);
        EXPECT_STREQ(texts.title, c.title);
        EXPECT_STREQ(texts.services[0], c.facebook);
        EXPECT_STREQ(texts.services[1], c.twitter);
        EXPECT_STREQ(texts.services[2], c.tencent);
        EXPECT_STREQ(texts.services[3], c.sina);
        EXPECT_STREQ(texts.decline, c.decline);
        EXPECT_STREQ(texts.post, c.post);
    }
}

TEST_F(SocialShareTest, TheComposeSheetCarriesThePostPictureAndStorePageOfTheLanguage) {
    const struct {
        const char* locale;
        int32_t language;
        SocialServiceType type;
        const char* title;
    } cases[] = {
        {"en_US", 0, SocialServiceType::Facebook, "Facebook"},
        {"zh_TW", 1, SocialServiceType::TencentWeibo, "Tencent Weibo"},
        {"zh_CN", 2, SocialServiceType::SinaWeibo, "Sina Weibo"},
    };
    LocalSocialService service = serviceOf({"Facebook", "TencentWeibo", "SinaWeibo"}, "17.0");
    const Ref<SocialShare> share = shareOn(service);
    std::vector<std::string> pages;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // The game's language is set before the sheet is sent, so the post text and store page
        // come from that language.
        speak(c.locale);
        const std::string page = SocialShare::storePage(c.language);
        EXPECT_EQ(page.rfind("https://", 0), 0u);
        pages.push_back(page);

        share->sendMessageUsing(int32_t(c.type));
        ASSERT_TRUE(modal->isShowing());
        const platform::ModalScreen& sheet = modal->screen();
        EXPECT_EQ(sheet.title, c.title);
        // The message is the language's post text followed directly by its store page; the sheet's
        // single row carries the picture file.
        EXPECT_EQ(sheet.message, SocialShare::texts(c.language).post + page);
        ASSERT_EQ(sheet.rows.size(), 1u);
        EXPECT_EQ(sheet.rows[0].value, "Glintor.jpg");
        modal->dismiss();
    }
    EXPECT_NE(pages[0], pages[1]);
    EXPECT_NE(pages[1], pages[2]);
    // Out-of-range service numbers show no sheet.
    for (int32_t outside : {-1, 4}) {
        share->sendMessageUsing(outside);
        EXPECT_FALSE(modal->isShowing()) << outside;
    }
}

TEST_F(SocialShareTest, TheDelegateHearsTheAnswerOnTheMainThread) {
    LocalSocialService service = serviceOf({"Twitter"}, "17.0");
    // The deliverer runs each completion on a new thread and joins it, so the service answers off
    // the main thread.
    service.setDeliverer([](std::function<void()> completion) { std::thread(std::move(completion)).join(); });
    Ref<SocialShare> share = shareOn(service);
    RecordingDelegate delegate;
    share->setDelegate(&delegate);
    for (const auto& [button, heard] : {std::pair{"Send", "sent"}, std::pair{"Cancel", "cancel"}}) {
        SCOPED_TRACE(button);
        delegate.answers.clear();
        share->sendMessageUsing(1);
        ASSERT_TRUE(modal->pressButton(button));
        // The answer is posted to the main run loop, so the delegate hears it only after settle().
        EXPECT_TRUE(delegate.answers.empty()) << "answered on its thread, heard on the main one";
        settle();
        EXPECT_EQ(delegate.answers, std::vector<std::string>{heard});
    }
    EXPECT_TRUE(delegate.onMainThread);

    share->setDelegate(nullptr);
    share->sendMessageUsing(1);
    ASSERT_TRUE(modal->pressButton("Send"));
    settle();
    // The answers are still the single "cancel" from the loop's last pass, so the send made
    // without a delegate reached nobody.
    EXPECT_EQ(delegate.answers, std::vector<std::string>{"cancel"}) << "with no delegate nobody hears";

    share->setDelegate(&delegate);
    share->sendMessageUsing(1);
    ASSERT_TRUE(modal->pressButton("Send"));
    // The share is released after the button but before the posted answer runs, so that answer
    // must find no share and reach no delegate.
    share = nullptr;
    settle();
    EXPECT_EQ(delegate.answers, std::vector<std::string>{"cancel"}) << "an answer outliving the share reaches nobody";
}

// A page that is no web address is said as the settings are read, in their file's line, and the
// post goes without it, saying nothing more.
TEST_F(SocialShareTest, AStorePageThatIsNoWebAddressIsLeftOut) {
    // The overriding store pages give English a non-web address and TraditionalChinese an integer,
    // and leave SimplifiedChinese out.
    PropertyList pages = PropertyList::newDictionary();
    pages.set("English", PropertyList::ofString("javascript:alert(1)"));
    pages.set("TraditionalChinese", PropertyList::ofInteger(7));
    PropertyList overrides = PropertyList::newDictionary();
    overrides.set(platform::ShareStorePages::kSettingsKey, pages);
    const std::vector<uint8_t> bytes = overrides.toBinary();
    const std::string file = data.file(platform::ServiceSettings::kFileName);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    testing::internal::CaptureStderr();
    // Each language's store page reads as empty, whichever way it failed.
    EXPECT_EQ(SocialShare::storePage(0), "");
    EXPECT_EQ(SocialShare::storePage(1), "") << "not text";
    EXPECT_EQ(SocialShare::storePage(2), "") << "absent";

    speak("en_US");
    LocalSocialService service = serviceOf({"Facebook"}, "17.0");
    // Two sheets are sent, each with the bare post text, while stderr holds the settings' single
    // line, so the page's faults are reported once, when the settings are read, and not with each
    // post.
    for (int post = 0; post < 2; ++post) {
        shareOn(service)->sendMessageUsing(0);
        ASSERT_TRUE(modal->isShowing());
        EXPECT_EQ(modal->screen().message, "Glintor. Very addictive!\n");
        modal->dismiss();
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ServiceSettings: in '" + file +
                  "', 'ShareStorePages.English' is not a web address, the post goes without one; "
                  "'ShareStorePages.TraditionalChinese' is not a web address, the post goes without one; "
                  "'ShareStorePages.SimplifiedChinese' is missing, the post goes without a store page\n");
}

}  // namespace
