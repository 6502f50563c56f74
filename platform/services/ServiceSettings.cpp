#include "platform/services/ServiceSettings.h"

// STD
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

// Platform
#include "platform/EntryTally.h"
#include "platform/Log.h"
#include "platform/MendedFileLine.h"
#include "platform/StoredDictionary.h"
#include "platform/UserDefaults.h"

namespace platform {

namespace {

// Stands for the store number in the store-page address form.
constexpr const char* kNumberPlaceholder = "{number}";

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

/// A string value; none reads empty, any other kind reads empty, mended.
std::string readString(const PropertyList& values, const std::string& key, std::string& mend) {
    const PropertyList& value = values[key];
    if (!value.isNone() && value.kind() != PropertyList::Kind::String) mend = "'" + key + "' is not a string, read as empty";
    return stringIn(value);
}

// What a promotion entry or the other game needs, for the line that leaves it out.
constexpr const char* kAppNeeds = "an image and a store number of digits";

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
    if (values.isDictionary()) {
        shippedLine.add(report.repeatedKeys);
    } else {
        if (values.isNone())
            logLine("ServiceSettings: cannot read '%s' (%s)", resourceFile.c_str(), report.refusal.c_str());
        else
            logLine("ServiceSettings: '%s' holds no dictionary", resourceFile.c_str());
        values = PropertyList::newDictionary();
    }
    // The player writes this file and the game never does: a refused one stays for them to mend.
    StoredDictionary overrides(overrideFile, "ServiceSettings", OnRefusal::LeaveInPlace);
    PropertyList merged = overrides.take();
    // The shipped keys join the player's, which are taken as they were read: however many the
    // player's file holds, none is copied. The player's come first.
    const size_t overridden = merged.size();
    for (const std::string& key : values.keys())
        if (!merged.contains(key)) merged.set(key, values[key]);
    ServiceSettings settings;
    settings.values_ = std::move(merged);
    // What is mended under a key is said in the line of the file its value came from.
    const std::vector<std::string>& keys = settings.values_.keys();
    const auto shippedKeys = keys.begin() + std::ptrdiff_t(overridden);
    for (const Mend& mend : settings.readValues()) {
        if (std::find(keys.begin(), shippedKeys, mend.key) != shippedKeys)
            overrides.mended(mend.text);
        else
            shippedLine.add(mend.text);
    }
    return settings;
}

ServiceSettings::ServiceSettings(PropertyList values) : values_(std::move(values)) {
    MendedFileLine line("ServiceSettings", "");
    for (const Mend& mend : readValues()) line.add(mend.text);
}

std::vector<ServiceSettings::Mend> ServiceSettings::readValues() {
    std::vector<Mend> mends;
    const auto readText = [&](const std::string& key, std::string& into) {
        std::string mend;
        into = readString(values_, key, mend);
        if (!mend.empty()) mends.push_back({key, std::move(mend)});
    };
    readText("IdentifierPrefix", identifierPrefix_);
    readText("StorePageAddress", storePageForm_);
    readText("DeveloperPageAddress", developerPageAddress_);
    readText("SocialPageAddress", socialPageAddress_);
    readText("SocialAppAddress", socialAppAddress_);
    const PropertyList& table = values_["Promotions"];
    EntryTally leftOut;
    for (size_t i = 0; i < table.size(); ++i) {
        PromotedApp app = readApp(table[i]);
        if (!app.storeNumber.empty())
            promotions_.push_back(std::move(app));
        else
            leftOut.add(i);
    }
    if (!leftOut.empty())
        mends.push_back({"Promotions", leftOut.said("Promotions", std::string("needs ") + kAppNeeds,
                                                    std::string("need ") + kAppNeeds) + ", left out"});
    if (values_.contains("OtherGame")) {
        otherGame_ = readApp(values_["OtherGame"]);
        if (otherGame_.storeNumber.empty()) mends.push_back({"OtherGame", std::string("OtherGame needs ") + kAppNeeds + ", left out"});
    }
    return mends;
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
    std::string address = storePageForm_;
    const size_t at = address.find(kNumberPlaceholder);
    if (at == std::string::npos) {
        logLine("ServiceSettings: 'StorePageAddress' has no %s", kNumberPlaceholder);
        return {};
    }
    return address.replace(at, std::string(kNumberPlaceholder).size(), storeNumber);
}

}  // namespace platform
