#pragma once
// The publisher's values that the game's rules leave open: the reverse-domain prefix of
// the leaderboards and the store product, the store-page address form, the developer and
// social pages, the promotion table and the other game, and the values of the later
// services (the store's catalogue, the sharing device and its store pages, the consent
// region, the ads' identifiers). None of them is written in the code and none is ever
// logged: log lines name the key, never the value.
//
// They come from "services.plist": the one shipped in the resources, each top-level key of
// it replaced by the same key of a "services.plist" in the data directory when that file
// exists (so a build can carry its own values without touching the shipped file).
//
// This is the one reader of the file: every value is read, checked and mended here, at load,
// and the code that uses one takes it typed and says nothing about it. What is mended (a value
// of the wrong kind read as empty, entries left out, an address that is no web address dropped)
// is said in the one line of the file that holds what is wrong (platform/MendedFileLine.h): the
// value's, or for products the prefix's when the prefix forms no plain identifier; and so is a
// key every build must carry that neither file holds, in the shipped file's line.
//
// Store numbers are digits only. A promotion entry whose number is anything else is
// dropped, and storePageAddress refuses such a number, so no address is ever formed around
// text that could change its meaning.
// Main thread only.

// STD
#include <optional>
#include <string>
#include <vector>

// Platform
#include "platform/services/SocialService.h"
#include "platform/services/StoreService.h"

namespace platform {

class PropertyList;

/// One of the maker's other applications: its image base name and its store number.
struct PromotedApp {
    std::string image;        ///< image file name without ".png"
    std::string storeNumber;  ///< digits only
};

/// The identifiers the two ad networks start with: the settings' "Ads" dictionary of text
/// values, each of the form its network takes (BannerAdNetwork::isAdUnitID,
/// FullscreenAdNetwork::isAppID and isAppSignature), or empty when absent or not so: the
/// network then refuses it without a line.
struct AdIdentifiers {
    static constexpr const char* kSettingsKey = "Ads";
    static constexpr const char* kBannerUnitKey = "BannerUnitID";
    static constexpr const char* kInterstitialUnitKey = "InterstitialUnitID";
    static constexpr const char* kRewardedUnitKey = "RewardedUnitID";
    static constexpr const char* kAppIDKey = "FullscreenAppID";
    static constexpr const char* kAppSignatureKey = "FullscreenAppSignature";

    std::string bannerUnit;
    std::string interstitialUnit;
    /// Empty as shipped: the game shows no rewarded ad.
    std::string rewardedUnit;
    std::string fullscreenAppID;
    std::string fullscreenAppSignature;
};

/// The store page a post links to, by the language of the post's text: the settings'
/// "ShareStorePages" dictionary. Each is a web address (isWebAddress), or empty when absent or
/// not one: the post then goes without an address.
struct ShareStorePages {
    static constexpr const char* kSettingsKey = "ShareStorePages";
    static constexpr const char* kEnglishKey = "English";
    static constexpr const char* kTraditionalChineseKey = "TraditionalChinese";
    static constexpr const char* kSimplifiedChineseKey = "SimplifiedChinese";

    std::string english;
    std::string traditionalChinese;
    std::string simplifiedChinese;
};

/// The device the sharing stand-in plays: the settings' "SocialServices" dictionary, whose
/// "Available" array names the services ("Facebook", "Twitter", "TencentWeibo", "SinaWeibo")
/// and "SystemVersion" the system's version.
struct SocialDevice {
    static constexpr const char* kSettingsKey = "SocialServices";

    /// In the file's order, names of no service left out; none when absent.
    std::vector<SocialServiceType> available;
    /// Dot-separated numbers (isVersion); empty when absent or not one: the stand-in's own.
    std::string systemVersion;
};

class ServiceSettings {
public:
    /// The file name, in the resources and in the data directory.
    static constexpr const char* kFileName = "services.plist";

    /// The settings of the resource directory and of the data directory
    /// (UserDefaults::directory()); read again when either directory has changed.
    static const ServiceSettings& shared();
    /// Where the shipped file is: the launcher's resource folder, or the tests'.
    static void setResourceDirectory(const std::string& directory);

    /// Reads resourceFile, then replaces its top-level keys by those of overrideFile when
    /// that exists. A missing or malformed shipped file leaves every value empty (one log line);
    /// an override file that holds no dictionary is left out, its line ending "the shipped settings kept".
    /// Each file costs at most one line: a key it repeats and what is mended of its values
    /// together (platform/MendedFileLine.h); a key every build must carry that neither file
    /// holds is said in the shipped file's line.
    static ServiceSettings fromFiles(const std::string& resourceFile, const std::string& overrideFile);
    /// Settings of a dictionary (a none value leaves every value empty); what is mended of its
    /// values is said in one line, and keys it lacks are taken as absent, unsaid.
    explicit ServiceSettings(const PropertyList& values);

    /// "com.example.glintor": leaderboard and product identifiers are this, a dot and a word.
    const std::string& identifierPrefix() const { return identifierPrefix_; }
    /// The store page of storeNumber: the address form with "{number}" replaced by it;
    /// empty when the form is unusable (said at load), and with one log line when storeNumber
    /// is not digits.
    std::string storePageAddress(const std::string& storeNumber) const;
    /// A web address, or empty when absent or not one.
    const std::string& developerPageAddress() const { return developerPageAddress_; }
    /// The maker's social page in a browser: a web address, or empty when absent or not one.
    const std::string& socialPageAddress() const { return socialPageAddress_; }
    /// The same page as a link of the social network's own application.
    const std::string& socialAppAddress() const { return socialAppAddress_; }
    /// The promotion table in file order, entries with a bad store number left out.
    const std::vector<PromotedApp>& promotions() const { return promotions_; }
    /// The maker's other game; both fields empty when it is absent or its number is bad.
    const PromotedApp& otherGame() const { return otherGame_; }
    /// The store's catalogue ("StoreProducts": each key a product word, the product's
    /// identifier the prefix, a dot and the word; each entry a non-negative "Price" and a
    /// "PriceLocale"), in file order, entries without a usable price or identifier left out.
    const std::vector<StoreProduct>& storeProducts() const { return storeProducts_; }
    const SocialDevice& socialDevice() const { return socialDevice_; }
    const ShareStorePages& shareStorePages() const { return shareStorePages_; }
    /// Whether the player is in a region where personalised ads need consent ("InConsentRegion",
    /// a boolean); outside when absent.
    bool inConsentRegion() const { return inConsentRegion_; }
    /// The one test device the consent chain's debug settings name; none when absent or not text.
    const std::optional<std::string>& consentTestDeviceIdentifier() const { return consentTestDeviceIdentifier_; }
    const AdIdentifiers& adIdentifiers() const { return adIdentifiers_; }

    /// Non-empty and made of the digits 0 to 9 only.
    static bool isStoreNumber(const std::string& text);

private:
    /// A mend, worded "<what is wrong>, <what became of it>", of the value under key or of what
    /// that value spoils (a prefix that forms no plain identifier leaves the products out): it is
    /// said in the line of the file that holds the value.
    struct Mend {
        std::string key;
        std::string text;
    };

    ServiceSettings() = default;
    /// Reads the typed values from the settings' dictionary; answers what was mended of them, in order.
    std::vector<Mend> readValues(const PropertyList& values);
    /// The dictionary under key; null when absent, and when of another kind, mended with what
    /// becomes of it (without).
    static const PropertyList* dictionaryAt(const PropertyList& values, const char* key, const char* without,
                                            std::vector<Mend>& mends);
    /// The store-page address form, the promotion table and the other game.
    void readPromotions(const PropertyList& values, std::vector<Mend>& mends);
    void readStoreProducts(const PropertyList& values, std::vector<Mend>& mends);
    void readSocialDevice(const PropertyList& values, std::vector<Mend>& mends);
    void readShareStorePages(const PropertyList& values, std::vector<Mend>& mends);
    void readAdIdentifiers(const PropertyList& values, std::vector<Mend>& mends);
    /// The entry's image and store number; both empty when either is missing or bad.
    static PromotedApp readApp(const PropertyList& entry);

    std::string identifierPrefix_;
    std::string storePageForm_;
    std::string developerPageAddress_;
    std::string socialPageAddress_;
    std::string socialAppAddress_;
    std::vector<PromotedApp> promotions_;
    PromotedApp otherGame_;
    std::vector<StoreProduct> storeProducts_;
    SocialDevice socialDevice_;
    ShareStorePages shareStorePages_;
    bool inConsentRegion_ = false;
    std::optional<std::string> consentTestDeviceIdentifier_;
    AdIdentifiers adIdentifiers_;
};

}  // namespace platform
