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

/// A string value; none reads empty, any other kind reads empty with one log line naming the key.
std::string readString(const PropertyList& values, const std::string& key) {
    const PropertyList& value = values[key];
    if (value.kind() == PropertyList::Kind::String) return value.asString();
    if (!value.isNone()) logLine("ServiceSettings: '%s' is not a string", key.c_str());
    return {};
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
    const PropertyList& table = values_["Promotions"];
    for (size_t i = 0; i < table.size(); ++i) {
        PromotedApp app = readApp(table[i], "Promotions " + std::to_string(i));
        if (!app.storeNumber.empty()) promotions_.push_back(std::move(app));
    }
    if (values_.contains("OtherGame")) otherGame_ = readApp(values_["OtherGame"], "OtherGame");
}

PromotedApp ServiceSettings::readApp(const PropertyList& entry, const std::string& where) {
    PromotedApp app{readString(entry, "Image"), readString(entry, "StoreNumber")};
    if (app.image.empty() || !isStoreNumber(app.storeNumber)) {
        logLine("ServiceSettings: %s needs an image and a store number of digits; left out", where.c_str());
        return {};
    }
    return app;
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
