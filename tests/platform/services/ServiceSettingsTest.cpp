// Publisher values come from the shipped settings file, overridden key by key by the
// data directory's file, each read, checked and mended as the files are read: one line a file,
// and nothing from the services that use them; store numbers are digits or nothing.

// STD
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Glintor
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "platform/services/BannerAdNetwork.h"
#include "platform/services/ConsentService.h"
#include "platform/services/FullscreenAdNetwork.h"
#include "platform/services/LocalSocialService.h"
#include "platform/services/LocalStoreService.h"
#include "platform/services/ServiceSettings.h"
#include "tests/support/Paths.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/UnusableDataFile.h"

using platform::PropertyList;
using platform::ServiceSettings;

namespace {

// Serializes the list in binary form and writes it over path in one call; the stream is a
// temporary, so the file is closed and flushed when the statement ends, before any later reader in
// the same test opens it.
void writeList(const std::string& path, const PropertyList& list) {
    const std::vector<uint8_t> bytes = list.toBinary();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Builds one entry with string Image and StoreNumber keys, the shape used for promotions and
// OtherGame; an empty image or a number that is not all digits makes the settings leave the entry
// out.
PropertyList app(const std::string& image, const std::string& number) {
    PropertyList entry;
    entry.set("Image", PropertyList::ofString(image));
    entry.set("StoreNumber", PropertyList::ofString(number));
    return entry;
}

// Builds a dictionary holding the given pairs, setting them in the order listed.
PropertyList dictionary(std::initializer_list<std::pair<const char*, PropertyList>> entries) {
    PropertyList values = PropertyList::newDictionary();
    for (const auto& [key, value] : entries) values.set(key, value);
    return values;
}

PropertyList text(const char* value) { return PropertyList::ofString(value); }

// Builds an array of string values in the order given, used for SocialServices.Available.
PropertyList names(std::initializer_list<const char*> texts) {
    PropertyList list = PropertyList::newArray();
    for (const char* name : texts) list.append(text(name));
    return list;
}

// Tests load this real file and replace only the keys they change, so every other key stays valid
// and only the changed keys can produce a line on stderr.
std::string shippedFile() { return glintorResourceDir() + "/" + ServiceSettings::kFileName; }

}  // namespace

// Both directories are set before shared() is first called here, since shared() reads from them;
// the data directory is empty, so every value comes from the shipped file.
TEST(ServiceSettingsTest, TheShippedFileHoldsPlaceholdersForEveryValue) {
    TemporaryDirectory data;
    platform::UserDefaults::setDirectory(data.path());
    ServiceSettings::setResourceDirectory(glintorResourceDir());
    // Stderr is captured before shared() so the load's line, if any, is what gets compared; an
    // empty capture means the shipped file alone needs no mend and lacks no key.
    testing::internal::CaptureStderr();
    const ServiceSettings& settings = ServiceSettings::shared();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "nothing to mend, nothing missing";

    EXPECT_FALSE(settings.identifierPrefix().empty());
    EXPECT_EQ(settings.developerPageAddress().rfind("https://", 0), 0u);
    EXPECT_EQ(settings.socialPageAddress().rfind("https://", 0), 0u);
    EXPECT_FALSE(settings.socialAppAddress().empty());
    // The shipped file is expected to carry exactly nine promotions, each with a PNG shipped
    // beside the settings and a store number that forms an https page.
    ASSERT_EQ(settings.promotions().size(), 9u);
    for (const platform::PromotedApp& promoted : settings.promotions()) {
        EXPECT_TRUE(std::ifstream(glintorResourceDir() + "/" + promoted.image + ".png").good()) << promoted.image;
        EXPECT_EQ(settings.storePageAddress(promoted.storeNumber).rfind("https://", 0), 0u);
    }
    EXPECT_TRUE(std::ifstream(glintorResourceDir() + "/" + settings.otherGame().image + ".png").good());
    // The other game's number has to pass the same digit-only check that promotions pass.
    EXPECT_TRUE(ServiceSettings::isStoreNumber(settings.otherGame().storeNumber));
    ASSERT_EQ(settings.storeProducts().size(), 1u);
    // A product identifier is the prefix, a dot and the product's word, so the single shipped
    // product "ad" gives prefix + ".ad".
    EXPECT_EQ(settings.storeProducts()[0].identifier, settings.identifierPrefix() + ".ad");
    const platform::ShareStorePages& pages = settings.shareStorePages();
    for (const std::string& page : {pages.english, pages.traditionalChinese, pages.simplifiedChinese})
        EXPECT_EQ(page.rfind("https://", 0), 0u);
    // The shipped sharing device offers no service and reports system version "17.0".
    EXPECT_TRUE(settings.socialDevice().available.empty());
    EXPECT_EQ(settings.socialDevice().systemVersion, "17.0");
    EXPECT_FALSE(settings.inConsentRegion());
    EXPECT_TRUE(settings.consentTestDeviceIdentifier());
    const platform::AdIdentifiers& ads = settings.adIdentifiers();
    for (const std::string& identifier : {ads.bannerUnit, ads.interstitialUnit, ads.fullscreenAppID, ads.fullscreenAppSignature})
        EXPECT_FALSE(identifier.empty());
    EXPECT_TRUE(ads.rewardedUnit.empty()) << "the game shows no rewarded ad";
}

// Checks the override rule: the data file replaces only the keys it holds, and each key it lacks
// keeps the shipped value.
TEST(ServiceSettingsTest, TheDataDirectoryFileReplacesTheKeysItHolds) {
    TemporaryDirectory resources, data;
    PropertyList shipped;
    shipped.set("IdentifierPrefix", PropertyList::ofString("com.example.shipped"));
    shipped.set("DeveloperPageAddress", PropertyList::ofString("https://shipped.example.com/dev"));
    // The shipped file here holds only two keys; this test checks values, not stderr, so the keys
    // it lacks do not matter.
    writeList(resources.file(ServiceSettings::kFileName), shipped);
    PropertyList local;
    local.set("IdentifierPrefix", PropertyList::ofString("org.example.local"));
    writeList(data.file(ServiceSettings::kFileName), local);

    ServiceSettings::setResourceDirectory(resources.path());
    platform::UserDefaults::setDirectory(data.path());
    // The prefix comes from the data file and the developer page from the shipped file, showing
    // the merge is key by key rather than file by file.
    EXPECT_EQ(ServiceSettings::shared().identifierPrefix(), "org.example.local");
    EXPECT_EQ(ServiceSettings::shared().developerPageAddress(), "https://shipped.example.com/dev");

    // Another data directory is read afresh.
    TemporaryDirectory otherData;
    // With a new data directory that holds no file, the next shared() reads afresh and the prefix
    // falls back to the shipped value, so shared() follows the current directories instead of
    // keeping its first read.
    platform::UserDefaults::setDirectory(otherData.path());
    EXPECT_EQ(ServiceSettings::shared().identifierPrefix(), "com.example.shipped");
}

// Neither a missing file nor a file that is no property list makes fromFiles fail; both leave
// values empty, even when the same path is given as the shipped and the data file.
TEST(ServiceSettingsTest, MissingOrMalformedFilesLeaveValuesEmpty) {
    TemporaryDirectory directory;
    std::ofstream(directory.file("broken.plist")) << "not a list";
    EXPECT_TRUE(ServiceSettings::fromFiles(directory.file("absent.plist"), directory.file("absent.plist"))
                    .identifierPrefix()
                    .empty());
    EXPECT_TRUE(ServiceSettings::fromFiles(directory.file("broken.plist"), directory.file("broken.plist"))
                    .promotions()
                    .empty());
}

// Each case pairs a number with whether isStoreNumber accepts it: only one or more ASCII digits
// pass, so empty text, signs, spaces, path or query characters and non-ASCII digits are refused.
TEST(ServiceSettingsTest, StoreNumbersAreDigitsOnly) {
    struct Case {
        const char* number;
        bool accepted;
    };
    const Case cases[] = {
        {"1234567890", true}, {"0", true},          {"", false},           {"12a4", false},
        {"-12", false},       {"12 34", false},     {"1/../2", false},     {"١٢٣", false},  // Arabic-Indic digits
        {"123?x=1", false},   {"12#", false},
    };
    PropertyList values;
    values.set("StorePageAddress", PropertyList::ofString("https://store.example.com/app/id{number}?mt=8"));
    PropertyList table = PropertyList::newArray();
    // Every case shares the same image, so the number alone decides whether an entry is kept.
    for (const Case& c : cases) table.append(app("promo1", c.number));
    values.set("Promotions", table);
    const ServiceSettings settings(values);

    // Promotions keep table order, so the k-th accepted number must be the k-th promotion; with
    // these cases kept ends at 2.
    size_t kept = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(ServiceSettings::isStoreNumber(c.number), c.accepted);
        // storePageAddress checks the number itself and returns empty for a refused one, not only
        // when the table is read.
        const std::string page = settings.storePageAddress(c.number);
        EXPECT_EQ(page, c.accepted ? "https://store.example.com/app/id" + std::string(c.number) + "?mt=8" : "");
        if (c.accepted) {
            EXPECT_EQ(settings.promotions().at(kept++).storeNumber, c.number);
        }
    }
    // Confirms no refused entry slipped in after the accepted ones.
    EXPECT_EQ(settings.promotions().size(), kept);
}

// Entry 0 has an empty image and entry 1 is a string rather than a dictionary, so only promo2
// survives.
TEST(ServiceSettingsTest, EntriesWithoutAnImageOrOfTheWrongKindAreLeftOut) {
    PropertyList values;
    PropertyList table = PropertyList::newArray();
    table.append(app("", "1"));
    table.append(PropertyList::ofString("promo1"));
    table.append(app("promo2", "2"));
    values.set("Promotions", table);
    // An OtherGame whose number is not all digits is cleared whole: the image is dropped as well
    // as the number.
    values.set("OtherGame", app("brayle", "x1"));
    // A prefix that is an integer reads as empty instead of being converted to text.
    values.set("IdentifierPrefix", PropertyList::ofInteger(7));
    const ServiceSettings settings(values);

    ASSERT_EQ(settings.promotions().size(), 1u);
    EXPECT_EQ(settings.promotions()[0].image, "promo2");
    EXPECT_TRUE(settings.otherGame().image.empty());
    EXPECT_TRUE(settings.otherGame().storeNumber.empty());
    EXPECT_TRUE(settings.identifierPrefix().empty());
}

TEST(ServiceSettingsTest, AnAddressFormWithoutThePlaceholderFormsNoPage) {
    PropertyList values;
    values.set("StorePageAddress", PropertyList::ofString("https://store.example.com/app"));
    // With no "{number}" to replace, no page is formed, even for a valid number.
    EXPECT_EQ(ServiceSettings(values).storePageAddress("123"), "");
}

// The table holds 20001 entries: one valid entry, then 20000 refused ones.
TEST(ServiceSettingsTest, EntriesLeftOutAreSaidOnceHoweverMany) {
    // Bad in every way an entry can be: no image, a number of letters, an image of the wrong kind.
    PropertyList badImage = app("promo1", "1");
    badImage.set("Image", PropertyList::ofInteger(3));
    PropertyList table = PropertyList::newArray();
    table.append(app("promo1", "1"));
    // i % 3 picks the fault: 0 an empty image, 1 the number "x", 2 the entry whose image is an
    // integer.
    for (int i = 0; i < 20000; ++i) table.append(i % 3 == 0 ? app("", "1") : i % 3 == 1 ? app("promo2", "x") : badImage);
    PropertyList values;
    values.set("Promotions", table);

    testing::internal::CaptureStderr();
    const ServiceSettings settings(values);
    // All refused entries cost one line naming the first refused index, 1, and counting the other
    // 19999, so the line does not grow with the number of entries refused.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ServiceSettings: Promotions 1 and 19999 more need an image and a store number of digits, left out\n");
    EXPECT_EQ(settings.promotions().size(), 1u);
}

// What is mended of a value is said in the line of the file the value came from, with a key that
// file repeats: one line a file, however much is mended in it.
TEST(ServiceSettingsTest, EachFileSaysWhatIsMendedOfItsValuesInOneLine) {
    // The shipped copy gets an integer developer page, a valid social page and an OtherGame with
    // no image; the data file repeats IdentifierPrefix, holds a string where a promotion entry
    // belongs, and gives a valid OtherGame.
    TemporaryDirectory resources, data;
    PropertyList shipped = PropertyList::fromFile(shippedFile());
    shipped.set("DeveloperPageAddress", PropertyList::ofInteger(1));
    shipped.set("SocialPageAddress", PropertyList::ofString("https://shipped.example.com/social"));
    // The data file's OtherGame replaces this one whole, so its missing image is never said: the
    // expected output shows mends only for values that are actually taken.
    shipped.set("OtherGame", app("", "1"));
    writeList(resources.file(ServiceSettings::kFileName), shipped);
    // Raw XML is written because a PropertyList built in code cannot hold a repeated key; the
    // second IdentifierPrefix is an integer.
    std::ofstream(data.file(ServiceSettings::kFileName))
        << "<plist><dict><key>IdentifierPrefix</key><string>org.example</string><key>IdentifierPrefix</key><integer>7</integer>"
           "<key>Promotions</key><array><string>promo1</string></array>"
           "<key>OtherGame</key><dict><key>Image</key><string>promo1</string><key>StoreNumber</key><string>12</string></dict>"
           "</dict></plist>";

    testing::internal::CaptureStderr();
    const ServiceSettings settings =
        ServiceSettings::fromFiles(resources.file(ServiceSettings::kFileName), data.file(ServiceSettings::kFileName));
    // The data file's line comes before the shipped file's, each joins its mends with "; ", and
    // here the data line lists them in the order the keys appear in that file.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ServiceSettings: in '" + data.file(ServiceSettings::kFileName) +
                  "', the key 'IdentifierPrefix' is repeated in its dictionary, the last value kept; 'IdentifierPrefix' is "
                  "not a string, read as empty; Promotions 0 needs an image and a store number of digits, left out\n"
                  "ServiceSettings: in '" + resources.file(ServiceSettings::kFileName) +
                  "', 'DeveloperPageAddress' is not a string, read as empty\n");
    // The last value kept is the integer 7, which reads as empty, so the valid first string is
    // lost.
    EXPECT_TRUE(settings.identifierPrefix().empty());
    EXPECT_EQ(settings.socialPageAddress(), "https://shipped.example.com/social");
    // The data file's OtherGame, whose number is all digits, replaces the shipped one.
    EXPECT_EQ(settings.otherGame().storeNumber, "12");
}

// A product identifier is the prefix, a dot and the product's word, and the two may come from
// different files: a product left out is said in the line of the file that holds what is wrong.
TEST(ServiceSettingsTest, AProductLeftOutIsSaidInTheLineOfTheFileThatHoldsWhatIsWrong) {
    // product is valid, unpriced lacks a Price, and spaced is a prefix containing a space, which
    // forms no plain identifier.
    const PropertyList product = dictionary({{"Price", PropertyList::ofInteger(1)}, {"PriceLocale", text("en_US")}});
    const PropertyList unpriced = dictionary({{"PriceLocale", text("en_US")}});
    const PropertyList spaced = text("com example");
    // The prefix mend is said in the line of the file that gives the prefix; the entry mend in the
    // line of the file that gives the products.
    const std::string prefixMend = "'IdentifierPrefix' forms no plain product identifier, nothing sold";
    const std::string entryMend = "StoreProducts 0 needs a plain identifier, a price and a price locale, left out";
    // Each case says which keys the shipped copy replaces, what the player's file holds, the text
    // each file's line is expected to carry, and how many products are sold.
    const struct {
        const char* name;
        PropertyList shipped;  // keys replacing the shipped file's own
        PropertyList player;
        std::string shippedMends, playerMends;  // "": the file says nothing
        size_t sold;
    } cases[] = {
        {"the player's prefix, the shipped products", {}, dictionary({{"IdentifierPrefix", spaced}}), "", prefixMend, 0},
        {"the shipped prefix, the player's products", dictionary({{"IdentifierPrefix", spaced}}),
         dictionary({{"StoreProducts", dictionary({{"ad", product}})}}), prefixMend, "", 0},
        {"the player's prefix and products", {},
         dictionary({{"IdentifierPrefix", spaced}, {"StoreProducts", dictionary({{"ad", product}})}}), "", prefixMend, 0},
        {"the player's word, the shipped prefix", {},
         dictionary({{"StoreProducts", dictionary({{"two words", product}, {"ad", product}})}}), "", entryMend, 1},
        {"the player's prefix, the shipped price", dictionary({{"StoreProducts", dictionary({{"ad", unpriced}})}}),
         dictionary({{"IdentifierPrefix", spaced}}), entryMend, prefixMend, 0},
        {"the player's prefix and price", {},
         dictionary({{"IdentifierPrefix", spaced}, {"StoreProducts", dictionary({{"ad", unpriced}})}}), "",
         entryMend + "; " + prefixMend, 0},
    };
    // When the prefix is bad nothing is sold, and its mend stays in the line of the prefix's file
    // even when the products come from the other file; an entry's own fault, a word with a space
    // or a missing price, goes in the line of the file holding that entry, and when both faults
    // share a file the entry mend comes first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDirectory resources, data;
        PropertyList shipped = PropertyList::fromFile(shippedFile());
        // Copies each key of the case's shipped dictionary over the real shipped values, leaving
        // all other keys as shipped.
        for (const std::string& key : c.shipped.keys()) shipped.set(key, c.shipped[key]);
        writeList(resources.file(ServiceSettings::kFileName), shipped);
        // The player's file is written even when the case gives {}, so a data file always exists.
        writeList(data.file(ServiceSettings::kFileName), c.player);

        testing::internal::CaptureStderr();
        const ServiceSettings settings =
            ServiceSettings::fromFiles(resources.file(ServiceSettings::kFileName), data.file(ServiceSettings::kFileName));
        // Builds the expected line for one file, or nothing when that file has no mends.
        const auto line = [](const std::string& file, const std::string& mends) {
            return mends.empty() ? "" : "ServiceSettings: in '" + file + "', " + mends + "\n";
        };
        // The player's line is expected before the shipped file's line.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), line(data.file(ServiceSettings::kFileName), c.playerMends) +
                                                              line(resources.file(ServiceSettings::kFileName), c.shippedMends));
        EXPECT_EQ(settings.storeProducts().size(), c.sold);
    }
}

// A key every build carries that neither file holds is the shipped file's fault, said in its line;
// one the player's file gives is not missing; a shipped file refused whole says its refusal alone.
TEST(ServiceSettingsTest, AKeyEveryBuildCarriesThatNeitherFileHoldsIsSaidInTheShippedLine) {
    TemporaryDirectory resources, data;
    PropertyList shipped = PropertyList::fromFile(shippedFile());
    // remove reports whether the key was there; asserting it makes sure the shipped file held each
    // key, so the test really removes them.
    for (const char* key : {"StorePageAddress", "Promotions", "Ads"}) ASSERT_TRUE(shipped.remove(key)) << key;
    writeList(resources.file(ServiceSettings::kFileName), shipped);
    // The player gives StorePageAddress, so its absence from the shipped file is not reported;
    // Promotions and Ads are missing from both files and go in the shipped file's line.
    writeList(data.file(ServiceSettings::kFileName),
              dictionary({{"StorePageAddress", text("https://store.example.com/id{number}")}}));

    testing::internal::CaptureStderr();
    const ServiceSettings settings =
        ServiceSettings::fromFiles(resources.file(ServiceSettings::kFileName), data.file(ServiceSettings::kFileName));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ServiceSettings: in '" + resources.file(ServiceSettings::kFileName) +
                  "', 'Promotions' is missing, no promotion shown; 'Ads' is missing, every ad identifier read as empty\n");
    // The placeholder in the player's form is replaced, giving ".../id12".
    EXPECT_EQ(settings.storePageAddress("12"), "https://store.example.com/id12");
    EXPECT_TRUE(settings.promotions().empty());
    EXPECT_TRUE(settings.adIdentifiers().bannerUnit.empty());

    // A shipped file that is no property list tests the refusal path.
    std::ofstream(resources.file("broken.plist")) << "not a list";
    testing::internal::CaptureStderr();
    const ServiceSettings refused =
        ServiceSettings::fromFiles(resources.file("broken.plist"), data.file(ServiceSettings::kFileName));
    const std::string said = testing::internal::GetCapturedStderr();
    // A refused shipped file costs exactly one line, starting "cannot read" with a reason in
    // parentheses; the keys it therefore lacks are not reported as well.
    EXPECT_EQ(said.rfind("ServiceSettings: cannot read '" + resources.file("broken.plist") + "' (", 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    // Even with the shipped file refused, the player's values still apply.
    EXPECT_EQ(refused.storePageAddress("12"), "https://store.example.com/id12");
}

// Each value the services take is checked as it is read: what is wrong with it and what became of
// it is said as the read ends, and the services take what it became.
TEST(ServiceSettingsTest, EachValueIsCheckedAndMendedAsItIsRead) {
    using Holds = std::function<bool(const ServiceSettings&)>;
    // The ads dictionary is taken from the real shipped file so that the identifiers left
    // unchanged have valid forms and only the replaced ones are mended.
    const PropertyList shippedAds = PropertyList::fromFile(shippedFile())[platform::AdIdentifiers::kSettingsKey];
    PropertyList badAds = shippedAds;
    badAds.set(platform::AdIdentifiers::kBannerUnitKey, PropertyList::ofInteger(1));
    badAds.remove(platform::AdIdentifiers::kRewardedUnitKey);
    PropertyList malformedAds = shippedAds;
    // The values put in here are expected to fail the form check for their keys, each read as
    // empty.
    malformedAds.set(platform::AdIdentifiers::kInterstitialUnitKey, text("pub-1/2"));
    malformedAds.set(platform::AdIdentifiers::kAppIDKey, text("00000000000000000000000g"));
    malformedAds.set(platform::AdIdentifiers::kAppSignatureKey, text("0"));
    const PropertyList product = dictionary({{"Price", PropertyList::ofInteger(1)}, {"PriceLocale", text("en_US")}});
    // An infinite price is not finite, so an entry with it is left out as unpriced.
    const PropertyList unpriced = dictionary({{"Price", PropertyList::ofReal(INFINITY)}, {"PriceLocale", text("en_US")}});
    // Each case reads settings from a dictionary holding only its key; with no prefix given, the
    // product "ad" that survives in the price case has the identifier ".ad".
    const struct {
        const char* name;
        const char* key;
        PropertyList value;
        std::string mend;  // "" when nothing is mended
        Holds holds;
    } cases[] = {
        {"a page form without the placeholder", "StorePageAddress", text("https://store.example.com/app"),
         "'StorePageAddress' has no {number}, no store page formed", [](auto& s) { return s.storePageAddress("1").empty(); }},
        {"a page form that forms no web address", "StorePageAddress", text("javascript:{number}"),
         "'StorePageAddress' is not a web address, no store page formed", [](auto& s) { return s.storePageAddress("1").empty(); }},
        {"a page form of another kind", "StorePageAddress", PropertyList::ofInteger(1),
         "'StorePageAddress' is not a string, no store page formed", [](auto& s) { return s.storePageAddress("1").empty(); }},
        {"a developer page that is no web address", "DeveloperPageAddress", text("javascript:alert(1)"),
         "'DeveloperPageAddress' is not a web address, read as empty", [](auto& s) { return s.developerPageAddress().empty(); }},
        {"a social page", "SocialPageAddress", text("https://social.example.com/p"), "",
         [](auto& s) { return s.socialPageAddress() == "https://social.example.com/p"; }},
        {"an empty promotion table", "Promotions", PropertyList::newArray(), "'Promotions' holds no entry, no promotion shown",
         [](auto& s) { return s.promotions().empty(); }},
        {"a catalogue that is no dictionary", "StoreProducts", PropertyList::newArray(),
         "'StoreProducts' is not a dictionary, nothing sold", [](auto& s) { return s.storeProducts().empty(); }},
        {"a price that is not finite", "StoreProducts", dictionary({{"ad", product}, {"gems", unpriced}}),
         "StoreProducts 1 needs a plain identifier, a price and a price locale, left out",
         [](auto& s) { return s.storeProducts() == std::vector<platform::StoreProduct>{{".ad", 1, "en_US"}}; }},
        {"a sharing device that is no dictionary", "SocialServices", text("Twitter"),
         "'SocialServices' is not a dictionary, no service offered", [](auto& s) { return s.socialDevice().available.empty(); }},
        {"a system version of another kind", "SocialServices", dictionary({{"SystemVersion", PropertyList::ofReal(7.0)}}),
         "'SocialServices.SystemVersion' is not a string, the default kept",
         [](auto& s) { return s.socialDevice().systemVersion.empty(); }},
        {"a sharing device", "SocialServices",
         dictionary({{"Available", names({"SinaWeibo"})}, {"SystemVersion", text("6.1")}}), "",
         [](auto& s) {
             // The name "SinaWeibo" maps to its service type, and the string system version is
             // taken as given.
             return s.socialDevice().available == std::vector{platform::SocialServiceType::SinaWeibo} &&
                    s.socialDevice().systemVersion == "6.1";
         }},
        {"share pages that are no dictionary", "ShareStorePages", PropertyList::newArray(),
         "'ShareStorePages' is not a dictionary, posts go without a store page",
         [](auto& s) { return s.shareStorePages().english.empty(); }},
        {"a share page missing", "ShareStorePages",
         dictionary({{"English", text("https://a.example.com/en")}, {"TraditionalChinese", text("http://a.example.com/tw")}}),
         "'ShareStorePages.SimplifiedChinese' is missing, the post goes without a store page",
         [](auto& s) {
             // An http page is accepted for a share page, and the missing SimplifiedChinese page
             // reads as empty without touching the other two.
             return s.shareStorePages().english == "https://a.example.com/en" &&
                    s.shareStorePages().traditionalChinese == "http://a.example.com/tw" &&
                    s.shareStorePages().simplifiedChinese.empty();
         }},
        {"a consent region that is no boolean", "InConsentRegion", text("YES"),
         "'InConsentRegion' is not a boolean, read as outside", [](auto& s) { return !s.inConsentRegion(); }},
        {"a consent region", "InConsentRegion", PropertyList::ofBoolean(true), "", [](auto& s) { return s.inConsentRegion(); }},
        {"a test device that is no text", "ConsentTestDeviceIdentifier", PropertyList::ofInteger(0),
         "'ConsentTestDeviceIdentifier' is not a string, read as empty",
         [](auto& s) { return !s.consentTestDeviceIdentifier(); }},
        {"ads that are no dictionary", "Ads", PropertyList::newArray(), "'Ads' is not a dictionary, every ad identifier read as empty",
         [](auto& s) { return s.adIdentifiers().interstitialUnit.empty(); }},
        {"an ad identifier of another kind and one missing", "Ads", badAds,
         "'Ads.BannerUnitID' is not a string, read as empty; 'Ads.RewardedUnitID' is missing, read as empty",
         [&](auto& s) {
             // One bad key does not clear the rest: the integer banner unit and the missing
             // rewarded unit read as empty, while the interstitial unit keeps its shipped value.
             return s.adIdentifiers().bannerUnit.empty() && s.adIdentifiers().rewardedUnit.empty() &&
                    s.adIdentifiers().interstitialUnit == shippedAds[platform::AdIdentifiers::kInterstitialUnitKey].asString();
         }},
        {"ad identifiers of a form no network takes", "Ads", malformedAds,
         "'Ads.InterstitialUnitID' is not an ad unit, read as empty; 'Ads.FullscreenAppID' is not an application ID, read "
         "as empty; 'Ads.FullscreenAppSignature' is not an application signature, read as empty",
         [&](auto& s) {
             // The three malformed identifiers read as empty and the untouched banner unit keeps
             // its shipped value.
             return s.adIdentifiers().interstitialUnit.empty() && s.adIdentifiers().fullscreenAppID.empty() &&
                    s.adIdentifiers().fullscreenAppSignature.empty() &&
                    s.adIdentifiers().bannerUnit == shippedAds[platform::AdIdentifiers::kBannerUnitKey].asString();
         }},
    };
    // The settings are built straight from a dictionary, so no file name appears in the line, and
    // the keys the dictionary lacks cause no line of their own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        const ServiceSettings settings(dictionary({{c.key, c.value}}));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.mend.empty() ? "" : "ServiceSettings: " + c.mend + "\n");
        EXPECT_TRUE(c.holds(settings));
    }
}

// The one reader: a player's file repeating a key and holding a bad value for each service costs
// one line as the settings are read, and nothing more when the services start and use them.
TEST(ServiceSettingsTest, APlayersFileOfBadValuesCostsOneLineAtLoadAndNothingLater) {
    // Uses the real shipped file with a data file that holds a bad value for each service, then
    // starts those services and checks that they print nothing.
    TemporaryDirectory data;
    platform::UserDefaults::setDirectory(data.path());
    ServiceSettings::setResourceDirectory(glintorResourceDir());
    const std::string file = data.file(ServiceSettings::kFileName);
    // Among the bad values, the rewarded unit is an empty string; it does not appear in the
    // expected line, so an empty value there is not mended.
    std::ofstream(file)
        << "<plist><dict><key>InConsentRegion</key><false/><key>InConsentRegion</key><true/>"
           "<key>StoreProducts</key><dict>"
           "<key>ad</key><dict><key>Price</key><real>0.99</real><key>PriceLocale</key><string>en_US</string></dict>"
           "<key>gems</key><dict><key>Price</key><string>free</string></dict></dict>"
           "<key>SocialServices</key><dict><key>Available</key><array><string>Twitter</string><string>Myspace</string>"
           "</array></dict>"
           "<key>ShareStorePages</key><dict><key>English</key><string>javascript:alert(1)</string>"
           "<key>TraditionalChinese</key><string>https://a.example.com/tw</string>"
           "<key>SimplifiedChinese</key><string>https://a.example.com/cn</string></dict>"
           "<key>Ads</key><dict><key>BannerUnitID</key><string>pub-0000000000000000/0000000001</string>"
           "<key>InterstitialUnitID</key><integer>2</integer>"
           "<key>RewardedUnitID</key><string></string>"
           "<key>FullscreenAppID</key><string>not hexadecimal</string>"
           "<key>FullscreenAppSignature</key><string>0000000000000000000000000000000000000000</string></dict>"
           "</dict></plist>";

    testing::internal::CaptureStderr();
    const ServiceSettings& settings = ServiceSettings::shared();
    // All mends go in one line for the data file; the shipped file, being complete, adds none. In
    // the Available list, index 1 is the unknown name, while Twitter is kept.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ServiceSettings: in '" + file +
                  "', the key 'InConsentRegion' is repeated in its dictionary, the last value kept; StoreProducts 1 needs a "
                  "plain identifier, a price and a price locale, left out; SocialServices.Available 1 names no service, left "
                  "out; 'ShareStorePages.English' is not a web address, the post goes without one; 'Ads.InterstitialUnitID' "
                  "is not a string, read as empty; 'Ads.FullscreenAppID' is not an application ID, read as empty\n");

    // A second capture covers starting and using the services; it must stay empty because every
    // mend was already said at load.
    testing::internal::CaptureStderr();
    const platform::LocalStoreService& store = platform::LocalStoreService::shared();
    const platform::LocalSocialService& social = platform::LocalSocialService::shared();
    platform::ConsentService::shared();
    const platform::AdIdentifiers& ads = ServiceSettings::shared().adIdentifiers();
    // The networks start with them and refuse what the settings read as empty, saying nothing.
    platform::FullscreenAdNetwork& fullscreen = platform::FullscreenAdNetwork::shared();
    // The fullscreen network is given the app ID that was read as empty, and the test expects it
    // not to start.
    fullscreen.start(ads.fullscreenAppID, ads.fullscreenAppSignature, {});
    platform::BannerAdNetwork& banners = platform::BannerAdNetwork::shared();
    // The deliverer runs each answer at once, so the interstitial load's result is set before the
    // checks below.
    banners.setDeliverer([](std::function<void()> answer) { answer(); });
    banners.start();
    std::optional<platform::ServiceError> interstitialError;
    // The interstitial unit was read as empty, so the load is expected to fail with
    // kBadIdentifierCode.
    banners.loadInterstitial(ads.interstitialUnit, {}, [&](auto, auto error) { interstitialError = error; });
    const platform::ShareStorePages& pages = ServiceSettings::shared().shareStorePages();
    // Forming a page for each promotion must add no output either.
    for (const platform::PromotedApp& promoted : settings.promotions()) settings.storePageAddress(promoted.storeNumber);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "said once, as the settings were read";

    // While the directories stay the same, shared() returns the same object and does not read
    // again.
    EXPECT_EQ(&ServiceSettings::shared(), &settings) << "read once";
    ASSERT_EQ(store.catalogue().size(), 1u);
    // Only "ad" is sold, named from the shipped prefix, since the player's file sets no prefix;
    // "gems" was left out.
    EXPECT_EQ(store.catalogue()[0].identifier, "com.example.glintor.ad");
    EXPECT_TRUE(social.isAvailableForServiceType(platform::SocialServiceType::Twitter));
    // Twitter is offered because the player's list names it; Facebook is not offered because that
    // list leaves it out.
    EXPECT_FALSE(social.isAvailableForServiceType(platform::SocialServiceType::Facebook));
    // The second InConsentRegion value, true, replaced the first.
    EXPECT_TRUE(settings.inConsentRegion()) << "the last value kept";
    EXPECT_TRUE(ads.interstitialUnit.empty());
    EXPECT_EQ(ads.bannerUnit, "pub-0000000000000000/0000000001");
    EXPECT_FALSE(fullscreen.isStarted());
    ASSERT_TRUE(interstitialError);
    EXPECT_EQ(interstitialError->code, platform::AdNetworkScript::kBadIdentifierCode);
    EXPECT_TRUE(pages.english.empty());
    EXPECT_EQ(pages.traditionalChinese, "https://a.example.com/tw");
}

// An override file that is no dictionary changes nothing: its line says the shipped settings stay.
TEST(ServiceSettingsTest, AnOverrideFileThatIsNoDictionarySaysTheShippedSettingsAreKept) {
    TemporaryDirectory data;
    // The shipped prefix is read directly to compare against; it must not be empty, or an empty
    // result could not be told apart from a kept one.
    const std::string shippedPrefix = PropertyList::fromFile(shippedFile())["IdentifierPrefix"].asString();
    ASSERT_FALSE(shippedPrefix.empty());
    const std::string file = data.file(ServiceSettings::kFileName);
    const struct {
        const char* name;
        std::string list;
        std::string line;
    } cases[] = {
        {"no list", "half a list <dict>",
         "ServiceSettings: cannot read '" + file + "' (not a property list); the shipped settings kept\n"},
        {"an array", "<plist><array><string>org.example</string></array></plist>",
         "ServiceSettings: '" + file + "' holds no dictionary; the shipped settings kept\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is truncated for each case, so one case's text cannot carry into the next.
        std::ofstream(file, std::ios::trunc) << c.list;
        testing::internal::CaptureStderr();
        const ServiceSettings settings = ServiceSettings::fromFiles(shippedFile(), file);
        // Unreadable text gives "cannot read ... (not a property list)" and an array gives "holds
        // no dictionary"; both lines end by saying the shipped settings are kept, and the prefix
        // is expected to equal the shipped one.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
        EXPECT_EQ(settings.identifierPrefix(), shippedPrefix);
    }
}

// Whatever list a hostile disk puts in the data directory's file, the shipped values hold,
// with one line, and the file, which only the player writes, stays as it is.
TEST(ServiceSettingsTest, AHostileOverrideFileCostsOneLine) {
    const std::string shipped = glintorResourceDir() + "/" + ServiceSettings::kFileName;
    // Giving the shipped file as both inputs yields the shipped prefix, the value each data file
    // below must leave in place.
    const std::string prefix = ServiceSettings::fromFiles(shipped, shipped).identifierPrefix();
    ASSERT_FALSE(prefix.empty());
    // For each data file the helper writes, the callback reads settings with that directory's file
    // as the override and expects the shipped prefix back.
    expectOneLineForEachHostileDataFile({ServiceSettings::kFileName, "ServiceSettings", ""}, [&](const std::string& directory) {
        EXPECT_EQ(ServiceSettings::fromFiles(shipped, directory + "/" + ServiceSettings::kFileName).identifierPrefix(), prefix);
    });
}
