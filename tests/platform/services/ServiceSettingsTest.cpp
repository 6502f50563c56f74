// Publisher values come from the shipped settings file, overridden key by key by the
// data directory's file; store numbers are digits or nothing.

// STD
#include <fstream>

// GoogleTest
#include <gtest/gtest.h>

// Glintor
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "platform/services/ServiceSettings.h"
#include "tests/support/Paths.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/UnusableDataFile.h"

using platform::PropertyList;
using platform::ServiceSettings;

namespace {

void writeList(const std::string& path, const PropertyList& list) {
    const std::vector<uint8_t> bytes = list.toBinary();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

PropertyList app(const std::string& image, const std::string& number) {
    PropertyList entry;
    entry.set("Image", PropertyList::ofString(image));
    entry.set("StoreNumber", PropertyList::ofString(number));
    return entry;
}

}  // namespace

TEST(ServiceSettingsTest, TheShippedFileHoldsPlaceholdersForEveryValue) {
    TemporaryDirectory data;
    platform::UserDefaults::setDirectory(data.path());
    ServiceSettings::setResourceDirectory(glintorResourceDir());
    const ServiceSettings& settings = ServiceSettings::shared();

    EXPECT_FALSE(settings.identifierPrefix().empty());
    EXPECT_EQ(settings.developerPageAddress().rfind("https://", 0), 0u);
    EXPECT_EQ(settings.socialPageAddress().rfind("https://", 0), 0u);
    EXPECT_FALSE(settings.socialAppAddress().empty());
    ASSERT_EQ(settings.promotions().size(), 9u);
    for (const platform::PromotedApp& promoted : settings.promotions()) {
        EXPECT_TRUE(std::ifstream(glintorResourceDir() + "/" + promoted.image + ".png").good()) << promoted.image;
        EXPECT_EQ(settings.storePageAddress(promoted.storeNumber).rfind("https://", 0), 0u);
    }
    EXPECT_TRUE(std::ifstream(glintorResourceDir() + "/" + settings.otherGame().image + ".png").good());
    EXPECT_TRUE(ServiceSettings::isStoreNumber(settings.otherGame().storeNumber));
}

TEST(ServiceSettingsTest, TheDataDirectoryFileReplacesTheKeysItHolds) {
    TemporaryDirectory resources, data;
    PropertyList shipped;
    shipped.set("IdentifierPrefix", PropertyList::ofString("com.example.shipped"));
    shipped.set("DeveloperPageAddress", PropertyList::ofString("https://shipped.example.com/dev"));
    writeList(resources.file(ServiceSettings::kFileName), shipped);
    PropertyList local;
    local.set("IdentifierPrefix", PropertyList::ofString("org.example.local"));
    writeList(data.file(ServiceSettings::kFileName), local);

    ServiceSettings::setResourceDirectory(resources.path());
    platform::UserDefaults::setDirectory(data.path());
    EXPECT_EQ(ServiceSettings::shared().identifierPrefix(), "org.example.local");
    EXPECT_EQ(ServiceSettings::shared().developerPageAddress(), "https://shipped.example.com/dev");

    // Another data directory is read afresh.
    TemporaryDirectory otherData;
    platform::UserDefaults::setDirectory(otherData.path());
    EXPECT_EQ(ServiceSettings::shared().identifierPrefix(), "com.example.shipped");
}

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
    for (const Case& c : cases) table.append(app("promo1", c.number));
    values.set("Promotions", table);
    const ServiceSettings settings(values);

    size_t kept = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(ServiceSettings::isStoreNumber(c.number), c.accepted);
        const std::string page = settings.storePageAddress(c.number);
        EXPECT_EQ(page, c.accepted ? "https://store.example.com/app/id" + std::string(c.number) + "?mt=8" : "");
        if (c.accepted) {
            EXPECT_EQ(settings.promotions().at(kept++).storeNumber, c.number);
        }
    }
    EXPECT_EQ(settings.promotions().size(), kept);
}

TEST(ServiceSettingsTest, EntriesWithoutAnImageOrOfTheWrongKindAreLeftOut) {
    PropertyList values;
    PropertyList table = PropertyList::newArray();
    table.append(app("", "1"));
    table.append(PropertyList::ofString("promo1"));
    table.append(app("promo2", "2"));
    values.set("Promotions", table);
    values.set("OtherGame", app("brayle", "x1"));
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
    EXPECT_EQ(ServiceSettings(values).storePageAddress("123"), "");
}

TEST(ServiceSettingsTest, EntriesLeftOutAreSaidOnceHoweverMany) {
    // Bad in every way an entry can be: no image, a number of letters, an image of the wrong kind.
    PropertyList badImage = app("promo1", "1");
    badImage.set("Image", PropertyList::ofInteger(3));
    PropertyList table = PropertyList::newArray();
    table.append(app("promo1", "1"));
    for (int i = 0; i < 20000; ++i) table.append(i % 3 == 0 ? app("", "1") : i % 3 == 1 ? app("promo2", "x") : badImage);
    PropertyList values;
    values.set("Promotions", table);

    testing::internal::CaptureStderr();
    const ServiceSettings settings(values);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ServiceSettings: Promotions 1 and 19999 more need an image and a store number of digits, left out\n");
    EXPECT_EQ(settings.promotions().size(), 1u);
}

// What is mended of a value is said in the line of the file the value came from, with a key that
// file repeats: one line a file, however much is mended in it.
TEST(ServiceSettingsTest, EachFileSaysWhatIsMendedOfItsValuesInOneLine) {
    TemporaryDirectory resources, data;
    PropertyList shipped;
    shipped.set("DeveloperPageAddress", PropertyList::ofInteger(1));
    shipped.set("SocialPageAddress", PropertyList::ofString("https://shipped.example.com/social"));
    shipped.set("OtherGame", app("", "1"));
    writeList(resources.file(ServiceSettings::kFileName), shipped);
    std::ofstream(data.file(ServiceSettings::kFileName))
        << "<plist><dict><key>IdentifierPrefix</key><string>org.example</string><key>IdentifierPrefix</key><integer>7</integer>"
           "<key>Promotions</key><array><string>promo1</string></array>"
           "<key>OtherGame</key><dict><key>Image</key><string>promo1</string><key>StoreNumber</key><string>12</string></dict>"
           "</dict></plist>";

    testing::internal::CaptureStderr();
    const ServiceSettings settings =
        ServiceSettings::fromFiles(resources.file(ServiceSettings::kFileName), data.file(ServiceSettings::kFileName));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ServiceSettings: in '" + data.file(ServiceSettings::kFileName) +
                  "', the key 'IdentifierPrefix' is repeated in its dictionary, the last value kept; 'IdentifierPrefix' is "
                  "not a string, read as empty; Promotions 0 needs an image and a store number of digits, left out\n"
                  "ServiceSettings: in '" + resources.file(ServiceSettings::kFileName) +
                  "', 'DeveloperPageAddress' is not a string, read as empty\n");
    EXPECT_TRUE(settings.identifierPrefix().empty());
    EXPECT_EQ(settings.socialPageAddress(), "https://shipped.example.com/social");
    EXPECT_EQ(settings.otherGame().storeNumber, "12");
}

// Whatever list a hostile disk puts in the data directory's file, the shipped values hold,
// with one line, and the file, which only the player writes, stays as it is.
TEST(ServiceSettingsTest, AHostileOverrideFileCostsOneLine) {
    const std::string shipped = glintorResourceDir() + "/" + ServiceSettings::kFileName;
    const std::string prefix = ServiceSettings::fromFiles(shipped, shipped).identifierPrefix();
    ASSERT_FALSE(prefix.empty());
    expectOneLineForEachHostileDataFile({ServiceSettings::kFileName, "ServiceSettings", ""}, [&](const std::string& directory) {
        EXPECT_EQ(ServiceSettings::fromFiles(shipped, directory + "/" + ServiceSettings::kFileName).identifierPrefix(), prefix);
    });
}
