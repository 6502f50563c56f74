// The rewarded ads of both adapters: for every outcome the player or the network can give
// (watched to the end, closed early, no fill, a network error), the report the adapter's
// delegate hears, once, on the main thread; and the banner network's shipped empty unit.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// Glintor
#include "game/services/AdSupport.h"
#include "game/services/RewardedAdDelegate.h"
#include "tests/game/services/AdTestSupport.h"

namespace {

// Keeps every report in order, so a test can tell one report from a repeated or wrong one.
class ReportRecorder : public RewardedAdDelegate {
public:
    void getReward() override { reports.push_back("getReward"); }
    void incompleteReward() override { reports.push_back("incompleteReward"); }
    void noReward() override { reports.push_back("noReward"); }
    std::vector<std::string> reports;
};

/// One adapter's rewarded path, and the network behind it.
struct RewardedPath {
    const char* name;
    // Returns the scripted network behind this adapter, whose next load outcome a test sets.
    std::function<platform::AdNetworkScript&()> network;
    std::function<void(RewardedAdDelegate*)> setDelegate;
    std::function<void()> load;
    std::function<bool()> available;
    std::function<void()> play;
};

class RewardedAdDelegateTest : public AdTest {
protected:
    /// The shipped settings with a rewarded unit for the banner network, in the data directory.
    void setRewardedUnit(const std::string& unit) const {
        using platform::AdIdentifiers;
        platform::PropertyList adSettings =
            platform::PropertyList::fromFile(glintorResourceDir() + "/services.plist")[AdIdentifiers::kSettingsKey];
        adSettings.set(AdIdentifiers::kRewardedUnitKey, platform::PropertyList::ofString(unit));
        platform::PropertyList settings = platform::PropertyList::newDictionary();
        settings.set(AdIdentifiers::kSettingsKey, adSettings);
        const std::vector<uint8_t> bytes = settings.toBinary();
        std::ofstream(dataDirectory.file(platform::ServiceSettings::kFileName), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // Each entry wraps one shared adapter's calls, so a single loop can drive both adapters
    // through the same steps.
    std::vector<RewardedPath> paths() {
        AdmobAdapter* admob = AdmobAdapter::sharedAdapter();
        ChartboostAdapter* chartboost = ChartboostAdapter::sharedAdapter();
        return {{"banner network", [] () -> platform::AdNetworkScript& { return bannerNetwork(); },
                 [admob](RewardedAdDelegate* d) { admob->setDelegate(d); }, [admob] { admob->loadRewardAd(); },
                 [admob] { return admob->isRewardAdAvailable(); }, [admob] { admob->playRewardVideo(); }},
                {"full-screen network", [] () -> platform::AdNetworkScript& { return fullscreenNetwork(); },
                 [chartboost](RewardedAdDelegate* d) { chartboost->setDelegate(d); },
                 [chartboost] { chartboost->loadRewardAd(); }, [chartboost] { return chartboost->isRewardAdAvailable(); },
                 [chartboost] { chartboost->playRewardVideo(); }}};
    }
};

TEST_F(RewardedAdDelegateTest, EachOutcomeOfEachAdapterReachesItsDelegateOnce) {
    // A non-empty rewarded unit is written before the networks are set up; with the shipped empty
    // unit the banner network loads nothing.
    setRewardedUnit("pub-0000000000000000/0000000003");
    setUpNetworks();
    using platform::AdLoadOutcome;
    const struct {
        const char* name;
        AdLoadOutcome load;
        const char* button;  // pressed on the ad's screen, when one loaded
        const char* report;
    } outcomes[] = {
        {"watched to the end", AdLoadOutcome::Loaded, platform::AdNetworkScript::kWatchedLabel, "getReward"},
        {"closed early", AdLoadOutcome::Loaded, platform::AdNetworkScript::kCloseLabel, "incompleteReward"},
        {"no fill", AdLoadOutcome::NoFill, nullptr, "noReward"},
        {"network error", AdLoadOutcome::Error, nullptr, "noReward"},
    };
    for (const RewardedPath& path : paths()) {
        for (const auto& outcome : outcomes) {
            SCOPED_TRACE(std::string(path.name) + ", " + outcome.name);
            // Each outcome gets a new recorder, so the reports checked are that outcome's alone.
            ReportRecorder recorder;
            path.setDelegate(&recorder);
            path.network().setOutcome(outcome.load);
            path.load();
            settle();
            // An ad is available only after a load that filled; no fill and errors leave nothing
            // to play.
            ASSERT_EQ(path.available(), outcome.button != nullptr);
            if (outcome.button) {
                path.play();
                // Playing alone reports nothing; the report comes only once the ad's screen is
                // closed by a button.
                EXPECT_TRUE(recorder.reports.empty()) << "nothing before the ad is closed";
                ASSERT_TRUE(modal()->pressButton(outcome.button));
                settle();
                EXPECT_FALSE(path.available()) << "a shown ad is spent";
            }
            EXPECT_EQ(recorder.reports, std::vector<std::string>{outcome.report});
            // The adapters are shared and outlive this loop's recorder, so the delegate is cleared
            // before the recorder goes out of scope.
            path.setDelegate(nullptr);
        }
    }
}

// The shipped settings carry an empty rewarded unit, so a load reports noReward once and leaves no
// ad to play.
TEST_F(RewardedAdDelegateTest, TheShippedEmptyRewardedUnitLoadsNothing) {
    setUpNetworks();
    ReportRecorder recorder;
    AdmobAdapter* admob = AdmobAdapter::sharedAdapter();
    admob->setDelegate(&recorder);
    admob->loadRewardAd();
    settle();
    EXPECT_FALSE(admob->isRewardAdAvailable());
    EXPECT_EQ(recorder.reports, std::vector<std::string>{"noReward"});
    admob->setDelegate(nullptr);
}

}  // namespace
