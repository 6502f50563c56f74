#pragma once
// The publisher's values that the game's rules leave open: the reverse-domain prefix of
// the leaderboards and the store product, the store-page address form, the developer and
// social pages, the promotion table and the other game, and the identifiers of the later
// services (ads, consent, sharing). None of them is written in the code and none is ever
// logged: log lines name the key, never the value.
//
// They come from "services.plist": the one shipped in the resources, each top-level key of
// it replaced by the same key of a "services.plist" in the data directory when that file
// exists (so a build can carry its own values without touching the shipped file).
//
// Store numbers are digits only. A promotion entry whose number is anything else is
// dropped (said once for all the entries dropped, in the line of its file), and storePageAddress refuses such a number, so no address is
// ever formed around text that could change its meaning.
// Main thread only.

// STD
#include <string>
#include <vector>

// Platform
#include "platform/PropertyList.h"

namespace platform {

/// One of the maker's other applications: its image base name and its store number.
struct PromotedApp {
    std::string image;        ///< image file name without ".png"
    std::string storeNumber;  ///< digits only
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
    /// that exists. A missing or malformed shipped file leaves every value empty (one log line).
    /// Each file costs at most one line: a key it repeats and what is mended of its values (a
    /// value of the wrong kind read as empty, entries left out), together
    /// (platform/MendedFileLine.h).
    static ServiceSettings fromFiles(const std::string& resourceFile, const std::string& overrideFile);
    /// Settings of a dictionary (a none value leaves every value empty); what is mended of them is
    /// said in one line.
    explicit ServiceSettings(PropertyList values);

    /// "com.example.glintor": leaderboard and product identifiers are this, a dot and a word.
    const std::string& identifierPrefix() const { return identifierPrefix_; }
    /// The store page of storeNumber: the address form with "{number}" replaced by it;
    /// empty (and one log line) when storeNumber is not digits.
    std::string storePageAddress(const std::string& storeNumber) const;
    const std::string& developerPageAddress() const { return developerPageAddress_; }
    /// The maker's social page in a browser.
    const std::string& socialPageAddress() const { return socialPageAddress_; }
    /// The same page as a link of the social network's own application.
    const std::string& socialAppAddress() const { return socialAppAddress_; }
    /// The promotion table in file order, entries with a bad store number left out.
    const std::vector<PromotedApp>& promotions() const { return promotions_; }
    /// The maker's other game; both fields empty when it is absent or its number is bad.
    const PromotedApp& otherGame() const { return otherGame_; }
    /// Any value by its key (the later services' identifiers); none when absent.
    const PropertyList& value(const std::string& key) const { return values_[key]; }

    /// Non-empty and made of the digits 0 to 9 only.
    static bool isStoreNumber(const std::string& text);

private:
    /// What is mended of the value under key, worded "<what is wrong>, <what became of it>".
    struct Mend {
        std::string key;
        std::string text;
    };

    ServiceSettings() = default;
    /// Reads the typed values from values_; answers what was mended of them, in order.
    std::vector<Mend> readValues();
    /// The entry's image and store number; both empty when either is missing or bad.
    static PromotedApp readApp(const PropertyList& entry);

    PropertyList values_;
    std::string identifierPrefix_;
    std::string storePageForm_;
    std::string developerPageAddress_;
    std::string socialPageAddress_;
    std::string socialAppAddress_;
    std::vector<PromotedApp> promotions_;
    PromotedApp otherGame_;
};

}  // namespace platform
