#pragma once
// Header-only helpers of the tile-map tests: TMX text made from parts (map element,
// layer data in each encoding) and a fresh resource root for the files of a test.

// STD
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "platform/ImageEncoder.h"
#include "tests/engine/graphics/SpriteTestSupport.h"
#include "tests/engine/graphics/TextureTestSupport.h"
#include "tests/support/DataEncoding.h"

namespace tilemap_test {

/// The encodings a layer's data can have.
enum class Encoding { Base64, Gzip, Zlib };

/// The cells as little-endian bytes, the way maps store them.
inline std::vector<uint8_t> cellBytes(const std::vector<uint32_t>& cells) {
    std::vector<uint8_t> bytes;
    for (uint32_t cell : cells) bytes.insert(bytes.end(), {uint8_t(cell), uint8_t(cell >> 8), uint8_t(cell >> 16), uint8_t(cell >> 24)});
    return bytes;
}

/// A data element holding the cells.
inline std::string data(const std::vector<uint32_t>& cells, Encoding encoding = Encoding::Base64) {
    const std::vector<uint8_t> bytes = cellBytes(cells);
    switch (encoding) {
        case Encoding::Base64: return "<data encoding=\"base64\">\n  " + test_encoding::base64(bytes) + "\n</data>";
        case Encoding::Gzip:
            return "<data encoding=\"base64\" compression=\"gzip\">" + test_encoding::base64(test_encoding::deflated(bytes, 31)) + "</data>";
        case Encoding::Zlib:
            return "<data encoding=\"base64\" compression=\"zlib\">" + test_encoding::base64(test_encoding::deflated(bytes, 15)) + "</data>";
    }
    return "";
}

/// A layer element of width × height cells.
inline std::string layer(const std::string& name, int width, int height, const std::vector<uint32_t>& cells,
                         Encoding encoding = Encoding::Base64, const std::string& extra = "") {
    return "<layer name=\"" + name + "\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
           "\"" + extra + ">" + data(cells, encoding) + "</layer>";
}

/// A whole map document around body.
inline std::string map(const std::string& orientation, int width, int height, int tileWidth, int tileHeight,
                       const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.0\" orientation=\"" + orientation +
           "\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" tilewidth=\"" +
           std::to_string(tileWidth) + "\" tileheight=\"" + std::to_string(tileHeight) + "\">\n" + body + "\n</map>\n";
}

/// An inline tileset of tiles cut from image.
inline std::string tileset(const std::string& name, uint32_t firstGid, int tileWidth, int tileHeight,
                           const std::string& image, const std::string& extra = "") {
    return "<tileset name=\"" + name + "\" firstgid=\"" + std::to_string(firstGid) + "\" tilewidth=\"" +
           std::to_string(tileWidth) + "\" tileheight=\"" + std::to_string(tileHeight) + "\"" + extra + ">" +
           "<image source=\"" + image + "\"/></tileset>";
}

/// A fresh resource root for the test's files, removed at the end.
class ResourceRoot {
public:
    ResourceRoot() : root_(texture_test::freshResourceRoot(::testing::UnitTest::GetInstance()->current_test_info()->name())) {}
    ~ResourceRoot() { std::filesystem::remove_all(root_); }
    ResourceRoot(const ResourceRoot&) = delete;
    ResourceRoot& operator=(const ResourceRoot&) = delete;

    /// Writes bytes (text) to root/name, making its directories.
    void write(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories((root_ / name).parent_path());
        std::ofstream(root_ / name, std::ios::binary) << bytes;
    }
    const std::filesystem::path& path() const { return root_; }

private:
    std::filesystem::path root_;
};

/// A TGA file: the 18-byte header (an ID field of idLength bytes of junk follows it), then data.
inline std::string tga(uint8_t type, int16_t width, int16_t height, uint8_t depth, const std::vector<uint8_t>& data,
                       uint8_t descriptor = 0, uint8_t idLength = 0) {
    std::string bytes = {char(idLength), 0, char(type), 0, 0, 0, 0, 0, 0, 0, 0, 0,
                         char(width & 0xFF), char(uint16_t(width) >> 8), char(height & 0xFF), char(uint16_t(height) >> 8),
                         char(depth), char(descriptor)};
    bytes.append(idLength, '?');
    bytes.append(data.begin(), data.end());
    return bytes;
}

/// Opaque tile colours, one per tile of the tileset image, in tile order.
inline const std::vector<_vxColor4B> kTileColours = {
    {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255},
    {255, 0, 255, 255}, {0, 255, 255, 255}, {255, 255, 255, 255}, {128, 64, 0, 255}};

/// A tileset image of solid tiles of side pixels, perRow across, colours from kTileColours in order.
inline void writeTilesetImage(const ResourceRoot& root, const std::string& name, int side, int perRow, int rows) {
    const int width = side * perRow, height = side * rows;
    std::vector<uint8_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const _vxColor4B& c = kTileColours[size_t((y / side) * perRow + x / side) % kTileColours.size()];
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    }
    std::filesystem::create_directories((root.path() / name).parent_path());
    ASSERT_TRUE(platform::writePNG((root.path() / name).string(), width, height, pixels));
}

/// The sprite tests' drawing fixture (real GL context, one point per pixel) with a fresh resource
/// root holding "tiles.png": 8-pixel tiles, four to a row, two rows, coloured kTileColours.
class TileMapGLTest : public sprite_test::SpriteGLTest {
protected:
    void SetUp() override {
        SpriteGLTest::SetUp();
        root_ = std::make_unique<ResourceRoot>();
        writeTilesetImage(*root_, "tiles.png", 8, 4, 2);
    }
    void TearDown() override {
        SpriteGLTest::TearDown();
        root_.reset();
    }

    std::unique_ptr<ResourceRoot> root_;
};

}  // namespace tilemap_test
