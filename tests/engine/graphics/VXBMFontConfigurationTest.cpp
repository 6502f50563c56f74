// Bitmap-font files: the line grammar read by position, hostile lines, and the cache.

// STD
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/fsuid.h>
#include <unistd.h>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/graphics/VXBMFontCache.h"
#include "engine/graphics/VXBMFontConfiguration.h"
#include "engine/graphics/VXLabelBMFont.h"
#include "tests/engine/graphics/LabelTestSupport.h"
#include "tests/support/CaseName.h"
#include "tests/support/FailedFileRun.h"

namespace {

// Every test gets its own resource root; TearDown purges the cached configurations before removing
// the directory, so that no cache entry outlives the file it was read from.
class VXBMFontConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override { root_ = texture_test::freshResourceRoot("fnt"); }
    void TearDown() override {
        vxPurgeCachedFntConfigurations();
        std::filesystem::remove_all(root_);
    }
    // Writes text at a path relative to root_, creating folders as the name needs.
    void write(const std::string& name, const std::string& text) const { label_test::writeText(root_, name, text); }
    std::filesystem::path root_;
};

// The assertions pin the shared small font: 'B' is in the character set and 'C' isn't, and kerning
// is looked up by ordered pair, so ('A', 'B') gives -2 while ('B', 'A') has no entry and gives 0.
TEST_F(VXBMFontConfigurationTest, ReadsGlyphsKerningLineHeightAndPage) {
    write("fonts/small.fnt", label_test::kSmallFont);
    VXBMFontConfiguration* font = VXBMFontConfiguration::configurationWithFNTFile("fonts/small.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->commonHeight(), 20);
    EXPECT_EQ(font->glyphCount(), 3u);
    EXPECT_EQ(font->kerningCount(), 1u);
    // The directory of the name as given, joined with the page's file name.
    EXPECT_EQ(font->atlasName(), "fonts/page.png");
    const _BMFontDef* a = font->fontDefForCharacter('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->rect, CGRectMake(0, 0, 10, 16));
    EXPECT_EQ(a->xOffset, 1);
    EXPECT_EQ(a->yOffset, 2);
    EXPECT_EQ(a->xAdvance, 12);
    EXPECT_TRUE(font->characterSet().test('B'));
    EXPECT_FALSE(font->characterSet().test('C'));
    EXPECT_EQ(font->kerningAmount('A', 'B'), -2);
    EXPECT_EQ(font->kerningAmount('B', 'A'), 0);
    EXPECT_EQ(font->padding().top, 0);
}

// One grammar row: the file's text and the line height, glyph count, kerning count and atlas name
// expected once it is parsed; name also names the test instance.
struct GrammarCase {
    const char* name;
    std::string text;
    int64_t lineHeight;
    uint64_t glyphs;
    uint64_t kernings;
    std::string atlasName;
};

using case_name::PrintTo;

// Inherits the fresh resource root and the purge on teardown for every row.
class FntGrammarTest : public VXBMFontConfigurationTest, public ::testing::WithParamInterface<GrammarCase> {};

TEST_P(FntGrammarTest, ReadsTheLines) {
    write("f.fnt", GetParam().text);
    VXBMFontConfiguration* font = VXBMFontConfiguration::configurationWithFNTFile("f.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->commonHeight(), GetParam().lineHeight);
    EXPECT_EQ(font->glyphCount(), GetParam().glyphs);
    EXPECT_EQ(font->kerningCount(), GetParam().kernings);
    EXPECT_EQ(font->atlasName(), GetParam().atlasName);
}

// The rows show that CRLF endings are read; lines count in any order; pairs after xadvance are
// ignored; without a page line the atlas name is empty; count and info lines change nothing; lines
// missing fields, with a negative width, an unquoted file or a bare "common" are skipped while the
// valid 'D' still counts; relative paths that climb out and absolute page paths are refused; the
// last page line sets the name; an empty file still gives a configuration.
INSTANTIATE_TEST_SUITE_P(
    Files, FntGrammarTest,
    ::testing::Values(
        GrammarCase{"CarriageReturns",
                    "common lineHeight=32 base=26\r\npage id=0 file=\"p.png\"\r\n"
                    "char id=65 x=1 y=2 width=3 height=4 xoffset=5 yoffset=6 xadvance=7 page=0 chnl=15\r\n",
                    32, 1, 0, "p.png"},
        GrammarCase{"AnyLineOrder",
                    "kerning first=65 second=66 amount=3\nchar id=66 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 "
                    "xadvance=1\npage id=0 file=\"late.png\"\ncommon lineHeight=9\nchar id=65 x=0 y=0 width=1 "
                    "height=1 xoffset=0 yoffset=0 xadvance=1\n",
                    9, 2, 1, "late.png"},
        GrammarCase{"ExtraPairsAfterTheAdvance",
                    "char id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1 page=0 chnl=15 "
                    "letter=\"A\" extra=9\n",
                    0, 1, 0, ""},
        GrammarCase{"NoPageLine", "common lineHeight=5\nchar id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n",
                    5, 1, 0, ""},
        GrammarCase{"CountLinesChangeNothing", "chars count=400\nkernings count=77\ninfo face=\"x\" size=3\n", 0, 0, 0,
                    ""},
        GrammarCase{"MalformedLinesAreSkipped",
                    "char id=65\nchar id=66 x=1 y=2\nchar id=67 x=0 y=0 width=-4 height=1 xoffset=0 yoffset=0 "
                    "xadvance=1\nkerning first=65\npage id=0 file=noquotes.png\ncommon\n"
                    "char id=68 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n",
                    0, 1, 0, ""},
        GrammarCase{"PageOutsideTheResourcesIsRefused", "page id=0 file=\"../../etc/passwd\"\n", 0, 0, 0, ""},
        GrammarCase{"AbsolutePageIsRefused", "page id=0 file=\"/etc/passwd\"\n", 0, 0, 0, ""},
        GrammarCase{"LastPageWins", "page id=0 file=\"a.png\"\npage id=1 file=\"b.png\"\n", 0, 0, 0, "b.png"},
        GrammarCase{"EmptyFile", "", 0, 0, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The key puts the first code in the high 16 bits and the second in the low 16: (0xFFFF, 1) gives
// 0xFFFF0001, so codes up to 65535 keep their pairs apart.
TEST_F(VXBMFontConfigurationTest, KerningKeyIsUnsignedForHighCodes) {
    write("k.fnt", "kerning first=40000 second=65535 amount=7\nkerning first=65535 second=1 amount=-3\n");
    VXBMFontConfiguration* font = VXBMFontConfiguration::configurationWithFNTFile("k.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->kerningAmount(40000, 65535), 7);
    EXPECT_EQ(font->kerningAmount(65535, 1), -3);
    EXPECT_EQ(vxKerningKey(0xFFFF, 1), 0xFFFF0001u);
}

// Neither a missing name nor a folder that ends in .fnt gives a configuration.
TEST_F(VXBMFontConfigurationTest, UnreadableFileGivesNothing) {
    EXPECT_EQ(VXBMFontConfiguration::configurationWithFNTFile("missing.fnt"), nullptr);
    std::filesystem::create_directories(root_ / "folder.fnt");
    EXPECT_EQ(VXBMFontConfiguration::configurationWithFNTFile("folder.fnt"), nullptr);
}

TEST_F(VXBMFontConfigurationTest, InfoLinePaddingReadsTopRightBottomLeft) {
    // An initializer that only returns true makes an empty configuration, so that info-line
    // parsing can be tested without a file.
    Ref<VXBMFontConfiguration> font = vxNew<VXBMFontConfiguration>([](VXBMFontConfiguration&) { return true; });
    font->parseInfoArguments(
        "info face=\"x\" size=1 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=1,2,3,4 "
        "spacing=0,0");
    EXPECT_EQ(font->padding().top, 1);
    EXPECT_EQ(font->padding().right, 2);
    EXPECT_EQ(font->padding().bottom, 3);
    EXPECT_EQ(font->padding().left, 4);
}

// The text is matched exactly as description writes it: the class name first, then the glyph and
// kerning counts and the page image.
TEST_F(VXBMFontConfigurationTest, DescriptionCountsGlyphsAndKernings) {
    write("small.fnt", label_test::kSmallFont);
    const std::string text = VXBMFontConfiguration::configurationWithFNTFile("small.fnt")->description();
    EXPECT_EQ(text.substr(0, 24), "<VXBMFontConfiguration =");
    EXPECT_NE(text.find("| Glphys:3 Kernings:1 | Image = page.png>"), std::string::npos) << text;
}

// Entries are keyed by the name string as it was asked for, not by the resolved file, so a
// relative and an absolute name of the same file give two configurations.
TEST_F(VXBMFontConfigurationTest, CacheSharesByNameAsAsked) {
    write("fonts/small.fnt", label_test::kSmallFont);
    VXBMFontConfiguration* first = vxCachedFntConfiguration("fonts/small.fnt");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(vxCachedFntConfiguration("fonts/small.fnt"), first);
    // Another name of the same file is another entry.
    const std::string absolute = (root_ / "fonts/small.fnt").string();
    VXBMFontConfiguration* other = vxCachedFntConfiguration(absolute);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, first);

    // The Ref keeps the first configuration alive through the purge; the next lookup under the
    // same name builds a new object.
    Ref<VXBMFontConfiguration> held = first;
    VXLabelBMFont::purgeCachedData();
    EXPECT_NE(vxCachedFntConfiguration("fonts/small.fnt"), held.get());
    EXPECT_EQ(held->glyphCount(), 3u);  // a held configuration lives on
}

// A lookup that finds no file is not remembered: once the file exists, the same name loads.
TEST_F(VXBMFontConfigurationTest, AMissingFileIsLookedForAgainNextTime) {
    EXPECT_EQ(vxCachedFntConfiguration("later.fnt"), nullptr);
    write("later.fnt", label_test::kSmallFont);
    EXPECT_NE(vxCachedFntConfiguration("later.fnt"), nullptr);
}

/// While it lives, file permissions bind this thread even when it runs as root: a nonzero
/// file-system user id drops root's file capabilities.
class BoundByPermissions {
public:
    // Only a process whose effective user id is 0 changes its file-system user id, so runs that
    // aren't root are left untouched.
    BoundByPermissions() : root_(geteuid() == 0) {
        if (root_) setfsuid(65534);
    }
    ~BoundByPermissions() {
        if (root_) setfsuid(0);
    }

private:
    // Whether the file-system user id was changed and must be set back to 0 on destruction.
    bool root_;
};

// The parser takes any text: what fails is a file that cannot be read (a folder or a fifo
// counts as missing). Given read permission, the file has changed.
TEST_F(VXBMFontConfigurationTest, AnUnreadableFileIsReadOnceUntilItChangesOrAPurge) {
    // The file exists, but nobody may read it; results go into run and are judged together at the
    // end.
    write("locked.fnt", label_test::kSmallFont);
    std::filesystem::permissions(root_ / "locked.fnt", std::filesystem::perms::none);
    failed_file::Run run;
    {
        BoundByPermissions bound;
        // Confirms that the file really can't be opened under the lowered id; otherwise the
        // lookups below would prove nothing about failure.
        ASSERT_FALSE(std::ifstream(root_ / "locked.fnt"));
        // stderr is captured around each lookup, so that the logs of the first and the repeated
        // attempt can be compared.
        testing::internal::CaptureStderr();
        run.brokenLoaded = vxCachedFntConfiguration("locked.fnt") != nullptr;
        run.firstLog = testing::internal::GetCapturedStderr();
        testing::internal::CaptureStderr();
        run.brokenLoaded = run.brokenLoaded || vxCachedFntConfiguration("locked.fnt") != nullptr;
        run.secondLog = testing::internal::GetCapturedStderr();
        // After a purge the same lookup tries the file again, which shows up as new output on
        // stderr.
        vxPurgeCachedFntConfigurations();
        testing::internal::CaptureStderr();
        EXPECT_EQ(vxCachedFntConfiguration("locked.fnt"), nullptr);
        EXPECT_NE(testing::internal::GetCapturedStderr(), "") << "a purge forgets failures";
    }
    // Once bound has ended and the id is restored, the file is made readable again for the last
    // lookup.
    std::filesystem::permissions(root_ / "locked.fnt", std::filesystem::perms::all);
    run.goodLoaded = vxCachedFntConfiguration("locked.fnt") != nullptr;
    failed_file::expectDecodedOnceUntilChanged(run);
}

}  // namespace
