#include "platform/services/ServiceSettings.h"

// STD
#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Platform
#include "platform/EntryTally.h"
#include "platform/Log.h"
#include "platform/MendedFileLine.h"
#include "platform/PropertyList.h"
#include "platform/StoredDictionary.h"
#include "platform/UserDefaults.h"
#include "platform/services/AddressOpener.h"
#include "platform/services/BannerAdNetwork.h"
#include "platform/services/FullscreenAdNetwork.h"

namespace platform {

namespace {

// Stands for the store number in the store-page address form.
constexpr const char* kNumberPlaceholder = "{number}";
// The start of every product and leaderboard identifier.
constexpr const char* kPrefixKey = "IdentifierPrefix";

// What the game does without a value.
constexpr const char* kReadAsEmpty = "read as empty";
constexpr const char* kNoStorePage = "no store page formed";
constexpr const char* kNoPromotion = "no promotion shown";
constexpr const char* kNothingSold = "nothing sold";
constexpr const char* kNoShareStorePage = "posts go without a store page";
constexpr const char* kNoAdIdentifier = "every ad identifier read as empty";

/// The keys every build carries, and what the game does without each: the shipped file holds
/// them all, so one that neither file holds is the shipped file's fault.
constexpr std::pair<const char*, const char*> kCarriedKeys[] = {
    {kPrefixKey, kReadAsEmpty},
    {"StorePageAddress", kNoStorePage},
    {"DeveloperPageAddress", kReadAsEmpty},
    {"SocialPageAddress", kReadAsEmpty},
    {"Promotions", kNoPromotion},
    {"StoreProducts", kNothingSold},
    {ShareStorePages::kSettingsKey, kNoShareStorePage},
    {AdIdentifiers::kSettingsKey, kNoAdIdentifier},
};

/// The settings' names of the sharing services.
constexpr std::pair<std::string_view, SocialServiceType> kSocialServiceNames[] = {
    {"Facebook", SocialServiceType::Facebook},
    {"Twitter", SocialServiceType::Twitter},
    {"TencentWeibo", SocialServiceType::TencentWeibo},
    {"SinaWeibo", SocialServiceType::SinaWeibo},
};

struct SharedSettings {
    std::string resourceDirectory;
    std::optional<ServiceSettings> settings;
    std::string loadedResourceDirectory;
    std::string loadedDataDirectory;
};

SharedSettings& sharedSettings() {
    static SharedSettings shared;
    return shared;
}

std::string pathIn(const std::string& directory) {
    return directory.empty() ? ServiceSettings::kFileName : directory + "/" + ServiceSettings::kFileName;
}

/// The text of a string value; empty for any other kind.
std::string stringIn(const PropertyList& value) {
    return value.kind() == PropertyList::Kind::String ? value.asString() : std::string();
}

/// 'Ads.BannerUnitID': the key of a value inside the dictionary under the top-level key.
std::string quoted(std::string_view key, std::string_view inner = {}) {
    std::string name = "'";
    name += key;
    if (!inner.empty()) (name += '.') += inner;
    return name + "'";
}

// What a promotion entry or the other game needs, for the mend that leaves it out.
constexpr const char* kAppNeeds = "an image and a store number of digits";
// What a catalogue entry needs, for the mend that leaves it out.
constexpr const char* kProductNeeds = "a plain identifier, a price and a price locale";

/// The entries a list leaves out for one reason, as one mend naming the first.
std::string leftOutMend(const EntryTally& leftOut, std::string_view list, std::string_view needs) {
    return leftOut.said(list, "needs " + std::string(needs), "need " + std::string(needs)) + ", left out";
}

}  // namespace

const ServiceSettings& ServiceSettings::shared() {
    SharedSettings& shared = sharedSettings();
    const std::string dataDirectory = UserDefaults::directory();
    if (!shared.settings || shared.loadedResourceDirectory != shared.resourceDirectory ||
        shared.loadedDataDirectory != dataDirectory) {
        shared.settings = fromFiles(pathIn(shared.resourceDirectory), pathIn(dataDirectory));
        shared.loadedResourceDirectory = shared.resourceDirectory;
        shared.loadedDataDirectory = dataDirectory;
    }
    return *shared.settings;
}

void ServiceSettings::setResourceDirectory(const std::string& directory) {
    sharedSettings().resourceDirectory = directory;
}

ServiceSettings ServiceSettings::fromFiles(const std::string& resourceFile, const std::string& overrideFile) {
    MendedFileLine shippedLine("ServiceSettings", resourceFile);
    PropertyList::ReadReport report;
    PropertyList values = PropertyList::fromFile(resourceFile, report);
    const bool shippedRead = values.isDictionary();
    if (shippedRead) {
        shippedLine.add(report.repeatedKeys);
    } else {
        if (values.isNone())
            logLine("ServiceSettings: cannot read '%s' (%s)", resourceFile.c_str(), report.refusal.c_str());
        else
            logLine("ServiceSettings: '%s' holds no dictionary", resourceFile.c_str());
        values = PropertyList::newDictionary();
    }
    // The player writes this file and the game never does: a refused one stays for them to mend.
    StoredDictionary overrides(overrideFile, "ServiceSettings", OnRefusal::LeaveInPlace, "the shipped settings kept");
    PropertyList merged = overrides.take();
    // The shipped keys join the player's, which are taken as they were read: however many the
    // player's file holds, none is copied. The player's come first.
    const size_t overridden = merged.size();
    for (const std::string& key : values.keys())
        if (!merged.contains(key)) merged.set(key, values[key]);
    ServiceSettings settings;
    // What is mended under a key is said in the line of the file its value came from.
    const std::vector<std::string>& keys = merged.keys();
    const auto shippedKeys = keys.begin() + std::ptrdiff_t(overridden);
    for (const Mend& mend : settings.readValues(merged)) {
        if (std::find(keys.begin(), shippedKeys, mend.key) != shippedKeys)
            overrides.mended(mend.text);
        else
            shippedLine.add(mend.text);
    }
    // A shipped file refused whole has said so: its line says nothing more.
    if (shippedRead)
        for (const auto& [key, without] : kCarriedKeys)
            if (!merged.contains(key)) shippedLine.add(quoted(key) + " is missing, " + without);
    return settings;
}

ServiceSettings::ServiceSettings(const PropertyList& values) {
    MendedFileLine line("ServiceSettings", "");
    for (const Mend& mend : readValues(values)) line.add(mend.text);
}

std::vector<ServiceSettings::Mend> ServiceSettings::readValues(const PropertyList& values) {
    std::vector<Mend> mends;
    // A string value; none reads empty, any other kind reads empty, mended.
    const auto readText = [&](const char* key, std::string& into) {
        const PropertyList& value = values[key];
        into = stringIn(value);
        if (value.isNone() || value.kind() == PropertyList::Kind::String) return true;
        mends.push_back({key, quoted(key) + " is not a string, " + kReadAsEmpty});
        return false;
    };
    // A page the game opens: a web address, or empty.
    const auto readPage = [&](const char* key, std::string& into) {
        if (readText(key, into) && values.contains(key) && !isWebAddress(into)) {
            mends.push_back({key, quoted(key) + " is not a web address, " + kReadAsEmpty});
            into.clear();
        }
    };
    readText(kPrefixKey, identifierPrefix_);
    readPage("DeveloperPageAddress", developerPageAddress_);
    readPage("SocialPageAddress", socialPageAddress_);
    readText("SocialAppAddress", socialAppAddress_);
    readPromotions(values, mends);
    readStoreProducts(values, mends);
    readSocialDevice(values, mends);
    readShareStorePages(values, mends);
    const PropertyList& region = values["InConsentRegion"];
    inConsentRegion_ = region.kind() == PropertyList::Kind::Boolean && region.asBool();
    if (!region.isNone() && region.kind() != PropertyList::Kind::Boolean)
        mends.push_back({"InConsentRegion", "'InConsentRegion' is not a boolean, read as outside"});
    std::string device;
    if (readText("ConsentTestDeviceIdentifier", device) && values.contains("ConsentTestDeviceIdentifier"))
        consentTestDeviceIdentifier_ = std::move(device);
    readAdIdentifiers(values, mends);
    return mends;
}

void ServiceSettings::readPromotions(const PropertyList& values, std::vector<Mend>& mends) {
    constexpr const char* kFormKey = "StorePageAddress";
    const PropertyList& form = values[kFormKey];
    if (form.kind() == PropertyList::Kind::String) {
        storePageForm_ = form.asString();
        const size_t at = storePageForm_.find(kNumberPlaceholder);
        const char* wrong = nullptr;
        if (at == std::string::npos)
            wrong = "has no {number}";
        // Any number in the placeholder's place: only digits ever take it.
        else if (!isWebAddress(std::string(storePageForm_).replace(at, std::string_view(kNumberPlaceholder).size(), "0")))
            wrong = "is not a web address";
        if (wrong) {
            mends.push_back({kFormKey, quoted(kFormKey) + " " + wrong + ", " + kNoStorePage});
            storePageForm_.clear();
        }
    } else if (!form.isNone()) {
        mends.push_back({kFormKey, quoted(kFormKey) + " is not a string, " + kNoStorePage});
    }
    constexpr const char* kTableKey = "Promotions";
    const PropertyList& table = values[kTableKey];
    EntryTally leftOut;
    for (size_t i = 0; i < table.size(); ++i) {
        PromotedApp app = readApp(table[i]);
        if (!app.storeNumber.empty())
            promotions_.push_back(std::move(app));
        else
            leftOut.add(i);
    }
    if (!leftOut.empty())
        mends.push_back({kTableKey, leftOutMend(leftOut, kTableKey, kAppNeeds)});
    else if (promotions_.empty() && !table.isNone())
        mends.push_back({kTableKey, quoted(kTableKey) + " holds no entry, " + kNoPromotion});
    if (values.contains("OtherGame")) {
        otherGame_ = readApp(values["OtherGame"]);
        if (otherGame_.storeNumber.empty()) mends.push_back({"OtherGame", std::string("OtherGame needs ") + kAppNeeds + ", left out"});
    }
}

const PropertyList* ServiceSettings::dictionaryAt(const PropertyList& values, const char* key, const char* without,
                                                  std::vector<Mend>& mends) {
    const PropertyList& value = values[key];
    if (value.isDictionary()) return &value;
    if (!value.isNone()) mends.push_back({key, quoted(key) + " is not a dictionary, " + without});
    return nullptr;
}

void ServiceSettings::readStoreProducts(const PropertyList& values, std::vector<Mend>& mends) {
    constexpr const char* kKey = "StoreProducts";
    const PropertyList* catalogue = dictionaryAt(values, kKey, kNothingSold, mends);
    if (!catalogue) return;
    const PropertyList& entries = *catalogue;
    const std::vector<std::string>& words = entries.keys();
    // An identifier is the prefix, a dot and the word: each part is checked with the dot, so that
    // what is wrong is said in the line of the file that holds it, which may not be the entry's.
    const bool plainPrefix = isProductIdentifier(identifierPrefix_ + ".");
    EntryTally leftOut;
    for (size_t i = 0; i < words.size(); ++i) {
        const PropertyList& entry = entries[words[i]];
        const PropertyList& price = entry["Price"];
        const double value = price.kind() == PropertyList::Kind::Real      ? price.asReal()
                             : price.kind() == PropertyList::Kind::Integer ? double(price.asInteger())
                                                                           : -1;
        const PropertyList& locale = entry["PriceLocale"];
        if (!std::isfinite(value) || value < 0 || locale.kind() != PropertyList::Kind::String ||
            !isProductIdentifier("." + words[i])) {
            leftOut.add(i);
            continue;
        }
        if (plainPrefix) storeProducts_.push_back({identifierPrefix_ + "." + words[i], value, locale.asString()});
    }
    if (!leftOut.empty()) mends.push_back({kKey, leftOutMend(leftOut, kKey, kProductNeeds)});
    if (!plainPrefix && !words.empty())
        mends.push_back({kPrefixKey, quoted(kPrefixKey) + " forms no plain product identifier, " + kNothingSold});
}

void ServiceSettings::readSocialDevice(const PropertyList& values, std::vector<Mend>& mends) {
    const char* key = SocialDevice::kSettingsKey;
    const PropertyList* device = dictionaryAt(values, key, "no service offered", mends);
    if (!device) return;
    const PropertyList& available = (*device)["Available"];
    EntryTally leftOut;
    for (size_t i = 0; i < available.size(); ++i) {
        const std::string name = stringIn(available[i]);
        const auto known = std::find_if(std::begin(kSocialServiceNames), std::end(kSocialServiceNames),
                                        [&](const auto& service) { return service.first == name; });
        if (known != std::end(kSocialServiceNames))
            socialDevice_.available.push_back(known->second);
        else
            leftOut.add(i);
    }
    if (!leftOut.empty())
        mends.push_back({key, leftOut.said(std::string(key) + ".Available", "names no service", "name no service") + ", left out"});
    // Text only: a number such as 7.1 would read back as "7.1" but 7.10 as "7.1" too.
    const PropertyList& version = (*device)["SystemVersion"];
    if (version.isNone()) return;
    if (version.kind() != PropertyList::Kind::String || !isVersion(version.asString())) {
        const char* wrong = version.kind() != PropertyList::Kind::String ? " is not a string" : " is not a version";
        mends.push_back({key, quoted(key, "SystemVersion") + wrong + ", the default kept"});
        return;
    }
    socialDevice_.systemVersion = version.asString();
}

void ServiceSettings::readShareStorePages(const PropertyList& values, std::vector<Mend>& mends) {
    const char* key = ShareStorePages::kSettingsKey;
    const PropertyList* pages = dictionaryAt(values, key, kNoShareStorePage, mends);
    if (!pages) return;
    const std::pair<const char*, std::string ShareStorePages::*> languages[] = {
        {ShareStorePages::kEnglishKey, &ShareStorePages::english},
        {ShareStorePages::kTraditionalChineseKey, &ShareStorePages::traditionalChinese},
        {ShareStorePages::kSimplifiedChineseKey, &ShareStorePages::simplifiedChinese},
    };
    for (const auto& [language, page] : languages) {
        const PropertyList& address = (*pages)[language];
        if (address.isNone())
            mends.push_back({key, quoted(key, language) + " is missing, the post goes without a store page"});
        else if (!isWebAddress(stringIn(address)))
            mends.push_back({key, quoted(key, language) + " is not a web address, the post goes without one"});
        else
            shareStorePages_.*page = address.asString();
    }
}

void ServiceSettings::readAdIdentifiers(const PropertyList& values, std::vector<Mend>& mends) {
    const char* key = AdIdentifiers::kSettingsKey;
    const PropertyList* ads = dictionaryAt(values, key, kNoAdIdentifier, mends);
    if (!ads) return;
    // Each with the form its network takes (the networks refuse any other), and what it is not.
    const struct {
        const char* name;
        std::string AdIdentifiers::*identifier;
        bool (*isWellFormed)(const std::string&);
        const char* notWellFormed;
    } identifiers[] = {
        {AdIdentifiers::kBannerUnitKey, &AdIdentifiers::bannerUnit, BannerAdNetwork::isAdUnitID, "an ad unit"},
        {AdIdentifiers::kInterstitialUnitKey, &AdIdentifiers::interstitialUnit, BannerAdNetwork::isAdUnitID, "an ad unit"},
        {AdIdentifiers::kRewardedUnitKey, &AdIdentifiers::rewardedUnit, BannerAdNetwork::isAdUnitID, "an ad unit"},
        {AdIdentifiers::kAppIDKey, &AdIdentifiers::fullscreenAppID, FullscreenAdNetwork::isAppID, "an application ID"},
        {AdIdentifiers::kAppSignatureKey, &AdIdentifiers::fullscreenAppSignature, FullscreenAdNetwork::isAppSignature,
         "an application signature"},
    };
    for (const auto& [name, identifier, isWellFormed, notWellFormed] : identifiers) {
        const PropertyList& value = (*ads)[name];
        std::string wrong;
        if (value.isNone())
            wrong = "is missing";
        else if (value.kind() != PropertyList::Kind::String)
            wrong = "is not a string";
        else if (!value.asString().empty() && !isWellFormed(value.asString()))  // empty names none, as shipped
            wrong = std::string("is not ") + notWellFormed;
        if (wrong.empty())
            adIdentifiers_.*identifier = value.asString();
        else
            mends.push_back({key, quoted(key, name) + " " + wrong + ", " + kReadAsEmpty});
    }
}

PromotedApp ServiceSettings::readApp(const PropertyList& entry) {
    PromotedApp app{stringIn(entry["Image"]), stringIn(entry["StoreNumber"])};
    return app.image.empty() || !isStoreNumber(app.storeNumber) ? PromotedApp{} : app;
}

bool ServiceSettings::isStoreNumber(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

std::string ServiceSettings::storePageAddress(const std::string& storeNumber) const {
    if (!isStoreNumber(storeNumber)) {
        logLine("ServiceSettings: a store number must be digits; no store page formed");
        return {};
    }
    // An unusable form was said at load, and read as empty.
    std::string address = storePageForm_;
    const size_t at = address.find(kNumberPlaceholder);
    if (at == std::string::npos) return {};
    return address.replace(at, std::string_view(kNumberPlaceholder).size(), storeNumber);
}

}  // namespace platform
