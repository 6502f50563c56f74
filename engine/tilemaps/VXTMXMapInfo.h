#pragma once
// Reads a TMX map (a file or an XML string) into plain records: the map's orientation
// and sizes, its tile layers, tilesets and object groups in file order, and the
// properties of the map and of single tiles. expat does the XML, with external
// entities and entity declarations refused; this object receives its events.
//
// Outside data is distrusted, and each refusal logs one line and parsing goes on:
// - tileset and image sources must be plain relative names (no absolute path, no
//   ".."); they are looked up beside the file that names them. External tilesets go
//   one level deep: a tileset file that names another, or a map naming itself, is refused;
// - a layer's data encoding and compression belong to that layer alone; only base64
//   (plain, gzip or zlib) is read, and decoded data must be exactly width × height × 4
//   bytes. Layer sizes are bounded (kVXTMXMaxLayerCells per layer,
//   kVXTMXMaxMapCells for the map); a bigger layer is dropped;
// - elements outside their parent (a tile before any tileset, data outside a layer, a
//   property before its owner) are ignored; opacity is clamped to 0…255;
// - after the parse every layer has cells: unreadable or missing data gives empty ones.
//
// An XML error stops the parse and keeps what was read. Main thread only.

// STD
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Vexel
#include "engine/base/VXObject.h"
#include "engine/tilemaps/VXTMXLayerInfo.h"
#include "engine/tilemaps/VXTMXObjectGroup.h"
#include "engine/tilemaps/VXTMXTilesetInfo.h"
#include "platform/CGGeometry.h"


/// Map orientations, as numbered in saved maps and read by the tiled map.
enum class VXTMXOrientation : int32_t { Orthogonal = 0, Hexagonal = 1, Isometric = 2 };

/// Layer data bits (OR-ed): 1 none, then how the data element is encoded.
inline constexpr int32_t kVXTMXLayerAttribNone = 1;
inline constexpr int32_t kVXTMXLayerAttribBase64 = 2;
inline constexpr int32_t kVXTMXLayerAttribGzip = 4;
inline constexpr int32_t kVXTMXLayerAttribZlib = 8;

/// The most cells of one layer (2048 × 2048) and of all the layers of a map.
inline constexpr uint64_t kVXTMXMaxLayerCells = uint64_t(1) << 22;
inline constexpr uint64_t kVXTMXMaxMapCells = uint64_t(1) << 24;

/// Where the next property goes.
enum class VXTMXParent : int32_t { None = 0, Map = 1, Layer = 2, ObjectGroup = 3, Object = 4, Tile = 5 };

class VXTMXMapInfo : public VXObject {
    VX_CLASS(VXTMXMapInfo)

public:
    /// An element's attributes, name → value.
    using Attributes = std::map<std::string, std::string>;

    /// nullptr (one log line) when the file cannot be found or read.
    static VXTMXMapInfo* formatWithTMXFile(const std::string& tmxFile);
    /// resourcePath: the directory tileset and image sources are relative to.
    static VXTMXMapInfo* formatWithXML(const std::string& tmxString, const std::string& resourcePath);

    bool initWithTMXFile(const std::string& tmxFile);
    bool initWithXML(const std::string& tmxString, const std::string& resourcePath);
    /// Empty containers, the two names stored, layer bits none, no parent, no remembered first GID.
    void internalInit(const std::string& tmxFileName, const std::string& resourcePath);

    /// Resolves the name (VXFileUtils) and parses the file; false when it cannot be read.
    bool parseXMLFile(const std::string& xmlFilename);
    void parseXMLString(const std::string& xmlString);
    /// Parses synchronously; an XML error ends the parse with one log line.
    void parseXMLData(const uint8_t* data, size_t length);

    // The XML parser's events.
    void parserDidStartElement(const std::string& elementName, const Attributes& attributes);
    void parserDidEndElement(const std::string& elementName);
    void parserFoundCharacters(const char* characters, size_t length);
    void parserParseErrorOccurred(const std::string& error);

    VXTMXOrientation orientation() const { return _orientation; }
    void setOrientation(VXTMXOrientation orientation) { _orientation = orientation; }
    /// Tiles.
    CGSize mapSize() const { return _mapSize; }
    void setMapSize(CGSize size) { _mapSize = size; }
    /// Pixels.
    CGSize tileSize() const { return _tileSize; }
    void setTileSize(CGSize size) { _tileSize = size; }
    const std::vector<Ref<VXTMXLayerInfo>>& layers() const { return _layers; }
    void setLayers(const std::vector<Ref<VXTMXLayerInfo>>& layers) { _layers = layers; }
    const std::vector<Ref<VXTMXTilesetInfo>>& tilesets() const { return _tilesets; }
    void setTilesets(const std::vector<Ref<VXTMXTilesetInfo>>& tilesets) { _tilesets = tilesets; }
    const std::vector<Ref<VXTMXObjectGroup>>& objectGroups() const { return _objectGroups; }
    void setObjectGroups(const std::vector<Ref<VXTMXObjectGroup>>& groups) { _objectGroups = groups; }
    const VXTMXProperties& properties() const { return _properties; }
    void setProperties(const VXTMXProperties& properties) { _properties = properties; }
    /// GID → the tile's properties.
    const std::map<uint32_t, VXTMXProperties>& tileProperties() const { return _tileProperties; }
    void setTileProperties(const std::map<uint32_t, VXTMXProperties>& properties) { _tileProperties = properties; }
    /// The map file as given; empty for a map from a string.
    const std::string& filename() const { return _filename; }
    void setFilename(const std::string& filename) { _filename = filename; }
    const std::string& resources() const { return _resources; }
    void setResources(const std::string& resources) { _resources = resources; }

protected:
    VXTMXMapInfo() = default;
    ~VXTMXMapInfo() override;

private:
    void startMap(const Attributes& attributes);
    void startTileset(const Attributes& attributes);
    void startExternalTileset(const Attributes& attributes);
    void startImage(const Attributes& attributes);
    void startTile(const Attributes& attributes);
    void startLayer(const Attributes& attributes);
    void startObjectGroup(const Attributes& attributes);
    void startData(const Attributes& attributes);
    void startObject(const Attributes& attributes);
    void startProperty(const Attributes& attributes);
    void startPoints(const std::string& key, const Attributes& attributes);
    void endData();
    /// The owner of the next property, or nullptr when there is none.
    VXTMXProperties* propertyOwner();
    /// directory joined with a relative name from data; empty (logged) when the name is unsafe.
    std::string sourcePath(const std::string& source, const char* what) const;
    /// The map file for log lines, "(string)" for a map from a string.
    const char* mapName() const;
    /// Gives every layer without cells empty ones.
    void fillMissingTiles();

    std::string _currentString;
    bool _storingCharacters = false;
    int32_t _layerAttribs = kVXTMXLayerAttribNone;
    VXTMXParent _parentElement = VXTMXParent::None;
    uint32_t _parentGID = 0;
    uint32_t _currentFirstGID = 0;
    std::string _filename;
    std::string _resources;
    VXTMXOrientation _orientation = VXTMXOrientation::Orthogonal;
    CGSize _mapSize{};
    CGSize _tileSize{};
    std::vector<Ref<VXTMXLayerInfo>> _layers;
    std::vector<Ref<VXTMXTilesetInfo>> _tilesets;
    std::vector<Ref<VXTMXObjectGroup>> _objectGroups;
    VXTMXProperties _properties;
    std::map<uint32_t, VXTMXProperties> _tileProperties;

    /// The layer whose data element is being read; nullptr outside one.
    Ref<VXTMXLayerInfo> _dataLayer;
    /// The most characters the data element being read may hold.
    size_t _dataTextLimit = 0;
    /// Directory of the file being parsed, for the sources it names.
    std::string _currentDirectory;
    /// Full path of the map file, which no tileset may name.
    std::string _mapFullPath;
    /// Nested file parses under way: 1 inside an external tileset.
    int _fileDepth = 0;
    uint64_t _mapCells = 0;
};
