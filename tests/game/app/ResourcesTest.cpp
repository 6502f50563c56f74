// The committed art: every sprite frame and file the game loads by name exists for each
// device variant the file utilities look for, with the sizes the layout expects.
// The lists below are the names the game's code uses; a name added there needs its art.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Glintor
#include "engine/graphics/VXBMFontConfiguration.h"
#include "engine/graphics/VXSprite.h"
#include "engine/graphics/VXSpriteFrame.h"
#include "engine/graphics/VXSpriteFrameCache.h"
#include "engine/base/VXFileUtils.h"
#include "platform/CGGeometryStrings.h"
#include "platform/ImageDecoder.h"
#include "platform/PropertyList.h"
#include "tests/engine/graphics/SpriteTestSupport.h"
#include "tests/support/Paths.h"

namespace {

// Passed to the decoder as the largest side it should accept for any image.
constexpr uint32_t MaxTextureSide = 4096;

/// One device variant: its file suffix, pixels per point and whether it is a tablet.
struct Variant {
    // Inserted just before the extension, so "element.plist" with "-hd" becomes
    // "element-hd.plist". It is empty for the plain phone art.
    const char* suffix;
    // Turns the point sizes in the tables below into the expected pixel sizes.
    double scale;
    // Picks the tablet column of the Background and BoardCells tables instead of the phone column.
    bool tablet;
};

// GoogleTest calls PrintTo to show a parameter in failure messages; the empty suffix prints as
// "plain".
void PrintTo(const Variant& v, std::ostream* os) {
    *os << (*v.suffix ? v.suffix : "plain");
}

// Every parameterised test below runs once per entry: phone and tablet, each at scale 1 and 2.
const Variant Variants[] = {{"", 1, false}, {"-hd", 2, false}, {"-ipad", 1, true}, {"-ipadhd", 2, true}};

// Frames of "element.plist" other than the stars.
const char* const SheetFrames[] = {
    "score.png",   "level.png",    "target.png",  "highest.png", "moon.png",      "planet.png",    "button1.png",
    "button2.png", "more.png",     "option.png",  "bigLevel.png", "bigTarget.png", "bonus.png",     "remains.png",
    "gameStart.png", "newRecord.png", "bar-normal.png", "bar-alert.png", "barOutline.png",
};

// Images loaded as files (sprite files, texture-cache images, particle textures).
const char* const ImageFiles[] = {
    "title.png",     "panel.png",      "gameover.png",  "nextLevel.png",  "completed.png",  "Privacy.png",
    "facebook.png",  "brayle.png",     "promo1.png",    "promo2.png",     "promo3.png",     "promo4.png",
    "promo5.png",    "promo6.png",     "promo7.png",    "promo8.png",     "promo9.png",     "fire.png",
    "spark.png",     "starParticle.png", "bigLevel.png", "bigTarget.png", "bonus.png",      "remains.png",
    "gameStart.png", "newRecord.png",  "bar-normal.png", "bar-alert.png", "barOutline.png", "score.png",
    "level.png",     "target.png",     "highest.png",   "moon.png",       "planet.png",     "button1.png",
    "button2.png",   "more.png",       "option.png",
};

/// A background and the smallest design size, in points, it must cover.
struct Background {
    const char* name;
    // Design sizes are in points and are multiplied by the variant's scale before being compared
    // with pixels.
    CGSize phone;
    CGSize tablet;
};

// Phones are 320 wide up to 16:9 (569.17 high); long phones 320 x 692.91; tablets 768 x 1024,
// and a long tablet's design size is a little taller (1024.5 for a 1024 x 1366 screen).
const Background Backgrounds[] = {
    {"menu.jpg", {320, 569.17}, {768, 1024}},
    {"background.jpg", {320, 569.17}, {768, 1024}},
    {"menuA.jpg", {320, 692.91}, {768, 1024.5}},
    {"backgroundA.jpg", {320, 692.91}, {768, 1024.5}},
};

/// Board cell sizes in points by board size: phone, tablet.
struct BoardCells {
    // The board size also appears in star frame names, as "star-<size>-<colour>.png".
    int boardSize;
    int phone;
    int tablet;
};

// On a tablet at scale 2, a 10-cell board's star must be 76 * 2 = 152 pixels square.
const BoardCells Cells[] = {{10, 32, 76}, {12, 26, 64}, {15, 21, 50}};

// Each font's page image shares its name, with ".png" in place of ".fnt" and the variant suffix
// added.
const char* const Fonts[] = {"scoreFont.fnt", "labelFont.fnt"};

std::string resource(const std::string& name) {
    return glintorResourceDir() + "/" + name;
}

// Splits at the last dot, so "bar-normal.png" with "-ipadhd" gives "bar-normal-ipadhd.png".
std::string withSuffix(const std::string& name, const char* suffix) {
    const size_t dot = name.rfind('.');
    return name.substr(0, dot) + suffix + name.substr(dot);
}

// The tests treat an empty result as a file that is missing or does not decode.
std::optional<platform::Image> decode(const std::string& name) {
    return platform::decodeImageFile(resource(name), MaxTextureSide);
}

// v & (v - 1) clears the lowest set bit, which leaves zero only for powers of two. 1024 & 1023 is
// 0, but 768 & 767 is 512. Zero is excluded separately because it would otherwise pass.
bool isPowerOfTwo(uint32_t v) {
    return v != 0 && (v & (v - 1)) == 0;
}

// The rectangle must be non-empty and lie wholly within the image, though its edges may touch the
// image's edges. A rectangle at x 0 and 32 wide fits an image 32 wide.
bool inside(const CGRect& r, const platform::Image& image) {
    return r.origin.x >= 0 && r.origin.y >= 0 && r.size.width > 0 && r.size.height > 0 &&
           r.origin.x + r.size.width <= image.width && r.origin.y + r.size.height <= image.height;
}

// Colours 0 to 9 for each of the three board sizes make 30 names, from "star-10-0.png" to
// "star-15-9.png".
std::vector<std::string> starFrameNames() {
    std::vector<std::string> names;
    for (const BoardCells& cells : Cells) {
        for (int colour = 0; colour <= 9; ++colour) {
            names.push_back("star-" + std::to_string(cells.boardSize) + "-" + std::to_string(colour) + ".png");
        }
    }
    return names;
}

/// The integers after each "=" of a ".fnt" line, in order (the reader's by-position rule).
std::vector<long> fntValues(const std::string& line) {
    std::vector<long> values;
    // strtol stops at the first character that is not a digit, and it yields 0 for a quoted value.
    // A text field therefore still takes up its position. "char id=65 x=10" gives 65 then 10.
    for (size_t at = line.find('='); at != std::string::npos; at = line.find('=', at + 1)) {
        values.push_back(std::strtol(line.c_str() + at + 1, nullptr, 10));
    }
    return values;
}

class ResourcesTest : public testing::TestWithParam<Variant> {};

TEST_P(ResourcesTest, SheetHoldsEveryFrameInsideItsTexture) {
    const Variant& v = GetParam();
    const std::string listName = withSuffix("element.plist", v.suffix);
    const platform::PropertyList sheet = platform::PropertyList::fromFile(resource(listName));
    ASSERT_TRUE(sheet.isDictionary()) << listName;
    const platform::PropertyList& metadata = sheet["metadata"];
    // The sheet's metadata must name its own texture, under both keys, with the variant's suffix.
    EXPECT_EQ(metadata["format"].asInteger(), 2);
    const std::string textureName = metadata["textureFileName"].asString();
    EXPECT_EQ(textureName, withSuffix("element.png", v.suffix));
    EXPECT_EQ(metadata["realTextureFileName"].asString(), textureName);
    const auto texture = decode(textureName);
    ASSERT_TRUE(texture) << textureName;
    // The texture must decode, and both its sides must be powers of two.
    EXPECT_TRUE(isPowerOfTwo(texture->width) && isPowerOfTwo(texture->height));

    // The 30 star frames come first, then the other named frames. placed gathers each checked
    // rectangle, so every frame is tested against all the frames before it.
    std::vector<std::string> names = starFrameNames();
    names.insert(names.end(), std::begin(SheetFrames), std::end(SheetFrames));
    std::vector<CGRect> placed;
    for (const std::string& name : names) {
        const platform::PropertyList& frame = sheet["frames"][name];
        ASSERT_TRUE(frame.isDictionary()) << name << " missing from " << listName;
        const CGRect rect = CGRectFromString(frame["frame"].asString());
        EXPECT_TRUE(inside(rect, *texture)) << name;
        // Rotated frames are refused, so each rectangle's width and height match the frame as
        // drawn.
        EXPECT_FALSE(frame["rotated"].asBool()) << name;
        // A trimmed frame lies inside its untrimmed image, offset by whole pixels.
        const CGSize source = CGSizeFromString(frame["sourceSize"].asString());
        const CGPoint offset = CGPointFromString(frame["offset"].asString());
        EXPECT_EQ(offset.x, std::round(offset.x)) << name;
        EXPECT_EQ(offset.y, std::round(offset.y)) << name;
        // The trimmed rectangle, shifted from the centre by its offset, must stay inside the
        // untrimmed size. A source 40 wide with a rect 30 wide allows |offset.x| up to 5.
        EXPECT_LE(std::abs(offset.x) * 2 + rect.size.width, source.width) << name;
        EXPECT_LE(std::abs(offset.y) * 2 + rect.size.height, source.height) << name;
        for (const CGRect& other : placed) {
            EXPECT_FALSE(CGRectIntersectsRect(rect, other)) << name << " overlaps another frame";
        }
        placed.push_back(rect);
    }
}

TEST_P(ResourcesTest, StarFramesAreOneBoardCellUntrimmed) {
    const Variant& v = GetParam();
    const platform::PropertyList sheet =
        platform::PropertyList::fromFile(resource(withSuffix("element.plist", v.suffix)));
    for (const BoardCells& cells : Cells) {
        // The expected untrimmed star side in pixels. On a -hd phone with a 12-cell board, that is
        // 26 * 2 = 52.
        const double side = (v.tablet ? cells.tablet : cells.phone) * v.scale;
        for (int colour = 0; colour <= 9; ++colour) {
            const std::string name =
                "star-" + std::to_string(cells.boardSize) + "-" + std::to_string(colour) + ".png";
            const CGSize source = CGSizeFromString(sheet["frames"][name]["sourceSize"].asString());
            EXPECT_EQ(source.width, side) << name << v.suffix;
            EXPECT_EQ(source.height, side) << name << v.suffix;
        }
    }
}

TEST_P(ResourcesTest, EveryImageFileDecodes) {
    const Variant& v = GetParam();
    for (const char* name : ImageFiles) {
        const std::string file = withSuffix(name, v.suffix);
        const auto image = decode(file);
        ASSERT_TRUE(image) << file;
        // Every file-loaded image must carry alpha, unlike the backgrounds, which must not.
        EXPECT_TRUE(image->hasAlpha) << file;
    }
}

TEST_P(ResourcesTest, FilesAndFramesOfOneNameMatchInSize) {
    // An image that is both a frame and a file looks the same either way.
    const Variant& v = GetParam();
    const platform::PropertyList sheet =
        platform::PropertyList::fromFile(resource(withSuffix("element.plist", v.suffix)));
    for (const char* name : SheetFrames) {
        const auto image = decode(withSuffix(name, v.suffix));
        ASSERT_TRUE(image) << name;
        // sourceSize is the frame's untrimmed size, so it must equal the pixel size of the
        // separate file with the same name.
        const CGSize source = CGSizeFromString(sheet["frames"][name]["sourceSize"].asString());
        EXPECT_EQ(source.width, image->width) << name;
        EXPECT_EQ(source.height, image->height) << name;
    }
}

TEST_P(ResourcesTest, BackgroundsCoverTheDesignSize) {
    const Variant& v = GetParam();
    for (const Background& background : Backgrounds) {
        const std::string file = withSuffix(background.name, v.suffix);
        const auto image = decode(file);
        ASSERT_TRUE(image) << file;
        const CGSize design = v.tablet ? background.tablet : background.phone;
        // The required size is the design size times the scale, rounded up. menu.jpg on a -hd
        // phone needs 640 wide and ceil(1138.34) = 1139 high.
        EXPECT_GE(image->width, std::ceil(design.width * v.scale)) << file;
        EXPECT_GE(image->height, std::ceil(design.height * v.scale)) << file;
        EXPECT_FALSE(image->hasAlpha) << file;
    }
}

TEST_P(ResourcesTest, BitmapFontsCoverPrintableAsciiOnTheirPage) {
    const Variant& v = GetParam();
    for (const char* font : Fonts) {
        const std::string file = withSuffix(font, v.suffix);
        std::ifstream in(resource(file));
        ASSERT_TRUE(in) << file;
        std::map<long, CGRect> glyphs;
        std::string page;
        long lineHeight = 0;
        size_t kernings = 0;
        // Lines are classified by their leading words. Any other line, such as "info", is ignored.
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("common lineHeight", 0) == 0) {
                // at(0) turns a lineHeight line with no '=' into a thrown error instead of an
                // out-of-range read.
                lineHeight = fntValues(line).at(0);
            } else if (line.rfind("page id", 0) == 0) {
                const size_t open = line.find('"');
                // The page file name is the text between the first two quotes on the line.
                page = line.substr(open + 1, line.find('"', open + 1) - open - 1);
            } else if (line.rfind("char ", 0) == 0) {
                const std::vector<long> f = fntValues(line);
                ASSERT_GE(f.size(), 8u) << line;
                // The first five values are read as the id, x, y, width and height; any values
                // after them go unused.
                glyphs[f[0]] = CGRectMake(f[1], f[2], f[3], f[4]);
            } else if (line.rfind("kerning first", 0) == 0) {
                const std::vector<long> f = fntValues(line);
                ASSERT_EQ(f.size(), 3u) << line;
                // Both characters must be printable ASCII other than space (33 to 126), and the
                // amount must be non-zero.
                EXPECT_TRUE(f[0] > 32 && f[0] < 127 && f[1] > 32 && f[1] < 127 && f[2] != 0) << line;
                ++kernings;
            }
        }
        EXPECT_GT(lineHeight, 0) << file;
        // Drops the four characters of ".fnt" and appends ".png" before the suffix, so
        // "scoreFont.fnt" on -hd expects "scoreFont-hd.png".
        EXPECT_EQ(page, withSuffix(std::string(font).substr(0, std::string(font).size() - 4) + ".png", v.suffix));
        EXPECT_GT(kernings, 0u) << file << " has no kerning pairs";
        const auto image = decode(page);
        ASSERT_TRUE(image) << page;
        // Codes 32 to 126 must all have a glyph. Space may have an empty rectangle, so its bounds
        // are not checked.
        for (long code = 32; code < 127; ++code) {
            ASSERT_TRUE(glyphs.count(code)) << file << " lacks character " << code;
            if (code != ' ') {
                EXPECT_TRUE(inside(glyphs[code], *image)) << file << " glyph " << code;
            }
        }
    }
}

// Instances are named after the suffix without its dash, such as "hd" or "ipadhd", and "phone" for
// the plain art.
INSTANTIATE_TEST_SUITE_P(Devices, ResourcesTest, testing::ValuesIn(Variants),
                         [](const testing::TestParamInfo<Variant>& info) {
                             const std::string suffix = info.param.suffix;
                             return suffix.empty() ? std::string("phone") : suffix.substr(1);
                         });

// The engine's own readers, on whichever variant the file utilities pick for the
// device of the test run.
class ResourcesEngineTest : public sprite_test::SpriteGLTest {
protected:
    // After the resource root is set, the file utilities pick the sheet for the current device.
    // That full path is matched against each variant's path to learn which variant the engine will
    // read. Setup fails if none matches.
    void SetUp() override {
        SpriteGLTest::SetUp();
        VXFileUtils::setResourceRoot(glintorResourceDir());
        const std::string sheet = VXFileUtils::sharedFileUtils()->fullPathForFilename("element.plist");
        for (const Variant& v : Variants) {
            if (sheet == resource(withSuffix("element.plist", v.suffix))) {
                variant_ = &v;
            }
        }
        ASSERT_NE(variant_, nullptr) << sheet;
    }
    // Points into the static Variants table; it stays null until SetUp finds a match.
    const Variant* variant_ = nullptr;
};

TEST_F(ResourcesEngineTest, FrameCacheReadsEveryFrameAtItsUntrimmedSize) {
    VXSpriteFrameCache* cache = VXSpriteFrameCache::sharedSpriteFrameCache();
    cache->addSpriteFramesWithFile("element.plist");
    ASSERT_TRUE(cache->isLoaded("element.plist"));
    for (const BoardCells& cells : Cells) {
        for (int colour = 0; colour <= 9; ++colour) {
            const std::string name =
                "star-" + std::to_string(cells.boardSize) + "-" + std::to_string(colour) + ".png";
            VXSpriteFrame* frame = cache->spriteFrameByName(name);
            ASSERT_NE(frame, nullptr) << name;
            const double side = (variant_->tablet ? cells.tablet : cells.phone) * variant_->scale;
            // The frame cache must report each star at its untrimmed size in pixels for the chosen
            // variant.
            EXPECT_EQ(frame->originalSizeInPixels(), CGSizeMake(side, side)) << name;
        }
    }
    for (const char* name : SheetFrames) {
        VXSpriteFrame* frame = cache->spriteFrameByName(name);
        ASSERT_NE(frame, nullptr) << name;
        const auto image = decode(withSuffix(name, variant_->suffix));
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(frame->originalSizeInPixels(), CGSizeMake(image->width, image->height)) << name;
    }
}

TEST_F(ResourcesEngineTest, StarsDrawInTheirOwnColourInsideTheirCell) {
    // Drawn at the variant's content scale, a star covers one board cell of points.
    setContentScale(float(variant_->scale));
    VXSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("element.plist");
    // Only the 10-cell board's stars are drawn, so its cell size sets both the expected size and
    // the positions sampled.
    const double cell = variant_->tablet ? Cells[0].tablet : Cells[0].phone;
    const double half = cell / 2;
    struct Case {
        int colour;
        int strongest;  // channel that dominates the star's body: 0 red, 1 green, 2 blue
    };
    for (const Case& c : {Case{1, 0}, Case{3, 2}, Case{4, 1}, Case{8, 0}}) {
        // Clearing between cases keeps the previous star from showing through in the pixels read.
        glClear(GL_COLOR_BUFFER_BIT);
        VXSprite* star = VXSprite::spriteWithSpriteFrameName("star-10-" + std::to_string(c.colour) + ".png");
        ASSERT_NE(star->texture(), nullptr) << c.colour;
        EXPECT_EQ(star->contentSize(), CGSizeMake(cell, cell));
        star->setPosition(CGPointMake(kWidth / 2, kHeight / 2));
        star->visit();
        // Below the middle, on the shaded lower facets, the colour is at its purest.
        const _vxColor4B body = readPixel(kWidth / 2, int(kHeight / 2 - half * 0.25));
        const int channels[3] = {body.r, body.g, body.b};
        for (int other = 0; other < 3; ++other) {
            if (other != c.strongest) {
                // The expected channel must beat each other channel by more than 20 out of 255.
                EXPECT_GT(channels[c.strongest], channels[other] + 20) << "colour " << c.colour;
            }
        }
        // The cell's corners lie outside the star: at most a trace of its glow.
        for (const double dx : {-1.0, 1.0}) {
            for (const double dy : {-1.0, 1.0}) {
                // Each corner sample lies 0.9 of a half cell from the centre, 14.4 for a 32-point
                // cell, truncated by int. Samples that fall outside the drawing area are skipped.
                const int x = int(kWidth / 2 + dx * half * 0.9), y = int(kHeight / 2 + dy * half * 0.9);
                if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) {
                    continue;
                }
                const _vxColor4B corner = readPixel(x, y);
                EXPECT_LT(std::max({corner.r, corner.g, corner.b}), 60) << "colour " << c.colour << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(ResourcesEngineTest, FontReaderTakesBothFontsWithKerning) {
    for (const char* font : Fonts) {
        VXBMFontConfiguration* config = VXBMFontConfiguration::configurationWithFNTFile(font);
        ASSERT_NE(config, nullptr) << font;
        // 95 glyphs are the printable ASCII characters from 32 to 126.
        EXPECT_EQ(config->glyphCount(), 95u) << font;
        EXPECT_GT(config->commonHeight(), 0) << font;
        const std::string page = std::string(font).substr(0, std::string(font).size() - 4) + ".png";
        EXPECT_EQ(config->atlasName(), withSuffix(page, variant_->suffix));
        // The A-V pair must carry a negative kerning amount, which draws the two glyphs closer.
        EXPECT_LT(config->kerningAmount('A', 'V'), 0) << font;
        const _BMFontDef* zero = config->fontDefForCharacter('0');
        ASSERT_NE(zero, nullptr) << font;
        EXPECT_GT(zero->xAdvance, 0) << font;
    }
}

TEST(ResourcesShareTest, SharePictureExists) {
    // Loaded under its plain name with no variant suffix; it only needs to be at least 512 pixels
    // wide.
    const auto image = decode("Glintor.jpg");
    ASSERT_TRUE(image);
    EXPECT_GE(image->width, 512u);
}

}  // namespace
