// The sharing stand-in: accounts and system version from the settings (none and a modern
// version by default), and a compose sheet that shows the post and answers what the
// player pressed, once, through its deliverer.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Platform
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "platform/services/LocalSocialService.h"
#include "platform/services/ServiceSettings.h"

// Glintor
#include "tests/support/Paths.h"
#include "tests/support/TemporaryDirectory.h"

using platform::ComposeResult;
using platform::LocalSocialService;
using platform::PropertyList;
using platform::SocialServiceType;

namespace {

constexpr SocialServiceType kAll[] = {SocialServiceType::Facebook, SocialServiceType::Twitter,
                                      SocialServiceType::TencentWeibo, SocialServiceType::SinaWeibo};

/// Settings whose "SocialServices" name available and give version.
platform::ServiceSettings settingsOf(const std::vector<std::string>& available, std::optional<PropertyList> version) {
    // `Available` is always written, even when empty. `SystemVersion` is written only when a
    // version is given, so an empty optional tests the default.
    PropertyList device = PropertyList::newDictionary();
    PropertyList names = PropertyList::newArray();
    for (const std::string& name : available) names.append(PropertyList::ofString(name));
    device.set("Available", names);
    if (version) device.set("SystemVersion", *version);
    PropertyList values = PropertyList::newDictionary();
    // The mending of these values, and its log line, happen when `ServiceSettings` is constructed
    // here, not when the service reads the device.
    values.set(platform::SocialDevice::kSettingsKey, device);
    return platform::ServiceSettings(values);
}

// One flag per type, in `kAll` order: Facebook, Twitter, TencentWeibo, SinaWeibo.
std::vector<bool> availability(const LocalSocialService& service) {
    std::vector<bool> out;
    for (SocialServiceType type : kAll) out.push_back(service.isAvailableForServiceType(type));
    return out;
}

}  // namespace

// `UserDefaults` points at a fresh directory and the settings at the shipped resources. The shared
// service offers nothing, reports `kDefaultSystemVersion`, and is the same object
// `SocialService::shared()` returns.
TEST(LocalSocialServiceTest, TheShippedSettingsOfferNoServiceOnAModernSystem) {
    TemporaryDirectory data;
    platform::UserDefaults::setDirectory(data.path());
    platform::ServiceSettings::setResourceDirectory(glintorResourceDir());
    const LocalSocialService& service = LocalSocialService::shared();
    EXPECT_EQ(availability(service), std::vector<bool>(4, false));
    EXPECT_EQ(service.systemVersion(), LocalSocialService::kDefaultSystemVersion);
    EXPECT_EQ(&platform::SocialService::shared(), &service);
}

// Names must match exactly: "Myspace" and "Sina Weibo" with a space are left out. "17.0" is the
// version whenever no string version is usable, so "seven" and a real 7.0 both fall back to it.
TEST(LocalSocialServiceTest, SettingsChooseTheAccountsAndTheVersion) {
    const struct {
        const char* name;
        std::vector<std::string> available;
        std::optional<PropertyList> version;
        std::vector<bool> expected;
        std::string systemVersion;
    } cases[] = {
        {"nothing set", {}, {}, {false, false, false, false}, "17.0"},
        {"every service", {"Facebook", "Twitter", "TencentWeibo", "SinaWeibo"}, PropertyList::ofString("6.1"),
         {true, true, true, true}, "6.1"},
        {"only Twitter", {"Twitter"}, {}, {false, true, false, false}, "17.0"},
        {"unknown names left out", {"Myspace", "Sina Weibo", "SinaWeibo"}, {}, {false, false, false, true}, "17.0"},
        {"bad version kept out", {}, PropertyList::ofString("seven"), {false, false, false, false}, "17.0"},
        {"version of another kind", {}, PropertyList::ofReal(7.0), {false, false, false, false}, "17.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LocalSocialService service(settingsOf(c.available, c.version).socialDevice());
        EXPECT_EQ(availability(service), c.expected);
        EXPECT_EQ(service.systemVersion(), c.systemVersion);
    }
    // A value outside the four named types, cast from 9, is reported unavailable.
    EXPECT_FALSE(LocalSocialService().isAvailableForServiceType(SocialServiceType(9)));
}

// What the settings give is read and mended with them, in their one line: the stand-in made of it
// says nothing.
TEST(LocalSocialServiceTest, NamesOfNoServiceAreSaidInOneLineHoweverMany) {
    // There are 1000 unknown names and then one real one. The log names position 0 and 999 more,
    // and Twitter still counts.
    std::vector<std::string> names(1000, "Myspace");
    names.push_back("Twitter");
    testing::internal::CaptureStderr();
    const platform::ServiceSettings settings = settingsOf(names, PropertyList::ofString("seven"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ServiceSettings: SocialServices.Available 0 and 999 more name no service, left out; "
              "'SocialServices.SystemVersion' is not a version, the default kept\n");
    // Building the service from the already-mended device writes nothing more.
    testing::internal::CaptureStderr();
    const LocalSocialService service(settings.socialDevice());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(availability(service), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(service.systemVersion(), LocalSocialService::kDefaultSystemVersion);
}

// The installed deliverer runs each completion on a new thread and joins it. The answer is
// therefore recorded before the button's completion returns, and it is checked without a run-loop
// pass.
TEST(LocalSocialServiceTest, TheComposeSheetShowsThePostAndAnswersThePressedButtonOnce) {
    LocalSocialService service;
    const platform::SocialPost post{.text = "Glintor. Very addictive!\n",
                                    .imageName = "Glintor.jpg",
                                    .address = "https://apps.example.com/us/app/id1"};
    for (const auto& [label, result] : {std::pair{"Send", ComposeResult::Done}, std::pair{"Cancel", ComposeResult::Cancelled}}) {
        SCOPED_TRACE(label);
        std::vector<ComposeResult> answers;
        std::optional<std::thread::id> answeredOn;
        // The lambda captures by reference, which is valid only because `join` ends the thread
        // before the lambda returns.
        service.setDeliverer([&](std::function<void()> completion) {
            std::thread([&, completion] {
                answeredOn = std::this_thread::get_id();
                completion();
            }).join();
        });
        platform::ModalScreen sheet =
            service.composeViewController(SocialServiceType::SinaWeibo, post, [&](ComposeResult r) { answers.push_back(r); });
        // The title is the service's display name, "Sina Weibo" for `SinaWeibo`. The message is
        // the text followed directly by the address, and the text's own newline separates them.
        EXPECT_EQ(sheet.title, "Sina Weibo");
        EXPECT_EQ(sheet.message, "Glintor. Very addictive!\nhttps://apps.example.com/us/app/id1");
        ASSERT_EQ(sheet.rows.size(), 1u);
        EXPECT_EQ(sheet.rows[0].value, "Glintor.jpg");
        ASSERT_EQ(sheet.buttons.size(), 2u);
        EXPECT_EQ(sheet.buttons[0].label, "Cancel");
        EXPECT_EQ(sheet.buttons[0].style, platform::ModalButtonStyle::Cancel);
        EXPECT_EQ(sheet.buttons[1].label, "Send");
        // Only the button named by the case is pressed, so one press must give exactly one answer.
        for (platform::ModalButton& button : sheet.buttons)
            if (button.label == label) button.completion();
        EXPECT_EQ(answers, std::vector<ComposeResult>{result});
        ASSERT_TRUE(answeredOn);
        EXPECT_NE(*answeredOn, std::this_thread::get_id()) << "the deliverer chooses the thread";
    }
}

// A text-only post has no picture row, and its message is the text alone. A null completion is
// passed, and each button is then pressed with nothing to answer.
TEST(LocalSocialServiceTest, APostWithoutPictureHasNoPictureRow) {
    LocalSocialService service;
    const platform::ModalScreen sheet =
        service.composeViewController(SocialServiceType::Facebook, {.text = "Hi\n"}, nullptr);
    EXPECT_EQ(sheet.title, "Facebook");
    EXPECT_EQ(sheet.message, "Hi\n");
    EXPECT_TRUE(sheet.rows.empty());
    for (const platform::ModalButton& button : sheet.buttons) button.completion();  // no completion: nothing to answer
}
