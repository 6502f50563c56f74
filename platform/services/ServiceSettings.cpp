#include "platform/services/ServiceSettings.h"

// STD
#include <optional>

// Platform
#include "platform/Log.h"
#include "platform/StoredList.h"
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

/// A string value; none reads empty, any other kind reads empty with one log line naming the key.
std::string readString(const PropertyList& values, const std::string& key) {
    const PropertyList& value = values[key];
    if (!value.isNone() && value.kind() != PropertyList::Kind::String)
        logLine("ServiceSettings: '%s' is not a string", key.c_str());
    return stringIn(value);
}

// What a promotion entry or the other game needs, for the line that leaves it out.
constexpr const char* kAppNeeds = "an image and a store number of digits; left out";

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
    PropertyList values = PropertyList::fromFile(resourceFile);
    if (!values.isDictionary()) {
        logLine("ServiceSettings: '%s' holds no settings", resourceFile.c_str());
        values = PropertyList::newDictionary();
    }
    const PropertyList overrides = readStoredList(overrideFile, "ServiceSettings");
    if (overrides.isDictionary()) {
        for (const std::string& key : overrides.keys()) values.set(key, overrides[key]);
    } else if (!overrides.isNone()) {
        logLine("ServiceSettings: '%s' holds no settings; using the shipped ones", overrideFile.c_str());
    }
    return ServiceSettings(std::move(values));
}

ServiceSettings::ServiceSettings(PropertyList values) : values_(std::move(values)) {
    identifierPrefix_ = readString(values_, "IdentifierPrefix");
    storePageForm_ = readString(values_, "StorePageAddress");
    developerPageAddress_ = readString(values_, "DeveloperPageAddress");
    socialPageAddress_ = readString(values_, "SocialPageAddress");
    socialAppAddress_ = readString(values_, "SocialAppAddress");
    // One line for all the entries left out, however many: it names the first.
    const PropertyList& table = values_["Promotions"];
    size_t leftOut = 0, firstLeftOut = 0;
    for (size_t i = 0; i < table.size(); ++i) {
        PromotedApp app = readApp(table[i]);
        if (!app.storeNumber.empty())
            promotions_.push_back(std::move(app));
        else if (leftOut++ == 0)
            firstLeftOut = i;
    }
    if (leftOut == 1) logLine("ServiceSettings: Promotions %zu needs %s", firstLeftOut, kAppNeeds);
    if (leftOut > 1) logLine("ServiceSettings: Promotions %zu and %zu more need %s", firstLeftOut, leftOut - 1, kAppNeeds);
    if (values_.contains("OtherGame")) {
        otherGame_ = readApp(values_["OtherGame"]);
        if (otherGame_.storeNumber.empty()) logLine("ServiceSettings: OtherGame needs %s", kAppNeeds);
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
    std::string address = storePageForm_;
    const size_t at = address.find(kNumberPlaceholder);
    if (at == std::string::npos) {
        logLine("ServiceSettings: 'StorePageAddress' has no %s", kNumberPlaceholder);
        return {};
    }
    return address.replace(at, std::string(kNumberPlaceholder).size(), storeNumber);
}

}  // namespace platform
