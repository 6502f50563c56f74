/*
 * Parses a TMX map with expat into tilesets, layers, object groups and property maps. The static
 * handlers forward each element to parserDidStartElement and parserDidEndElement. _parentElement
 * records which element the next property belongs to, and a layer's base64 text gathers in
 * _currentString between startData and endData. A tileset with a source attribute is parsed from
 * that file into this same object, one level deep, with its first GID passed through
 * _currentFirstGID. Sizes are bounded and numbers saturate, so out-of-range values shrink rather
 * than overflow; after the parse fillMissingTiles gives every layer without cells a zeroed buffer.
 */
#include "engine/tilemaps/VXTMXMapInfo.h"

// STD
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

// expat
#include <expat.h>

// Vexel
#include "engine/base/VXFileUtils.h"
#include "engine/base/vxBase64.h"
#include "engine/base/vxZipUtils.h"
#include "engine/tilemaps/VXTMXObjectGroup.h"
#include "engine/tilemaps/VXTMXTilesetInfo.h"
#include "platform/Log.h"

namespace {

using Bytes = std::unique_ptr<uint8_t, void (*)(void*)>;

/// The longest side of a layer, in tiles.
constexpr int32_t kMaxLayerSide = 1 << 16;

// Returns a pointer into attributes, so callers can tell a missing attribute (nullptr) from an
// empty one.
const std::string* attribute(const VXTMXMapInfo::Attributes& attributes, const char* name) {
    const auto found = attributes.find(name);
    return found != attributes.end() ? &found->second : nullptr;
}

std::string stringValue(const VXTMXMapInfo::Attributes& attributes, const char* name) {
    const std::string* value = attribute(attributes, name);
    return value ? *value : std::string();
}

/// The platform's integer reading: leading blanks, a sign and digits, anything after
/// ignored, 0 without digits, saturating at the 32-bit range.
int32_t intValue(const VXTMXMapInfo::Attributes& attributes, const char* name) {
    const std::string* value = attribute(attributes, name);
    if (!value) return 0;
    // strtoll saturates at the long long range and the clamp then narrows it, so "99999999999"
    // reads as INT32_MAX and "-7px" as -7.
    return int32_t(std::clamp<long long>(std::strtoll(value->c_str(), nullptr, 10), INT32_MIN, INT32_MAX));
}

/// Sizes, spacings and ids from data are never negative.
int32_t countValue(const VXTMXMapInfo::Attributes& attributes, const char* name) {
    // A negative reading becomes 0: "-5" gives 0, "12" gives 12.
    return std::max(0, intValue(attributes, name));
}

/// A float attribute; NaN and infinities read as 0.
double floatValue(const VXTMXMapInfo::Attributes& attributes, const char* name) {
    const std::string* value = attribute(attributes, name);
    const double number = value ? std::strtod(value->c_str(), nullptr) : 0;
    return std::isfinite(number) ? number : 0;
}

/// The integer part of a sum of file values, saturating rather than overflowing.
int32_t toInt32(double value) { return int32_t(std::clamp(std::trunc(value), double(INT32_MIN), double(INT32_MAX))); }

/// Owner of an expat parser.
struct ParserFree {
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

// The handlers get the parser itself (so one of them can stop it); the map is its user data.
VXTMXMapInfo* mapOf(void* parser) { return static_cast<VXTMXMapInfo*>(XML_GetUserData(static_cast<XML_Parser>(parser))); }

void XMLCALL startElement(void* parser, const XML_Char* name, const XML_Char** pairs) {
    VXTMXMapInfo::Attributes attributes;
    // expat passes attributes as a null-terminated name, value, name, value list; emplace keeps
    // the first of two equal names.
    for (size_t i = 0; pairs[i] && pairs[i + 1]; i += 2) attributes.emplace(pairs[i], pairs[i + 1]);
    mapOf(parser)->parserDidStartElement(name, attributes);
}

void XMLCALL endElement(void* parser, const XML_Char* name) { mapOf(parser)->parserDidEndElement(name); }

void XMLCALL characters(void* parser, const XML_Char* text, int length) {
    // expat may split one text run over several calls, so parserFoundCharacters appends each
    // piece.
    if (length > 0) mapOf(parser)->parserFoundCharacters(text, size_t(length));
}

// Maps declare no entities: a document that does is stopped before it can expand them.
void XMLCALL entityDeclaration(void* parser, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                               const XML_Char*, const XML_Char*, const XML_Char*) {
    // Stopping without resume makes XML_Parse fail with XML_ERROR_ABORTED, which parseXMLData
    // reports as refused entity declarations.
    XML_StopParser(static_cast<XML_Parser>(parser), XML_FALSE);
}

}  // namespace

VXTMXMapInfo::~VXTMXMapInfo() = default;

// Creation.

VXTMXMapInfo* VXTMXMapInfo::formatWithTMXFile(const std::string& tmxFile) {
    return vxCreate<VXTMXMapInfo>([&](VXTMXMapInfo& m) { return m.initWithTMXFile(tmxFile); });
}

VXTMXMapInfo* VXTMXMapInfo::formatWithXML(const std::string& tmxString, const std::string& resourcePath) {
    return vxCreate<VXTMXMapInfo>([&](VXTMXMapInfo& m) { return m.initWithXML(tmxString, resourcePath); });
}

bool VXTMXMapInfo::initWithTMXFile(const std::string& tmxFile) {
    internalInit(tmxFile, "");
    // Relative image and tileset sources are resolved against this directory.
    _currentDirectory = std::filesystem::path(tmxFile).parent_path().string();
    // Kept so that a tileset source naming this same map can be recognised.
    _mapFullPath = VXFileUtils::sharedFileUtils()->fullPathForFilename(tmxFile);
    // Fails only when the file cannot be read; XML errors are logged, and whatever was parsed
    // before them stays.
    if (!parseXMLFile(tmxFile)) return false;
    fillMissingTiles();
    return true;
}

bool VXTMXMapInfo::initWithXML(const std::string& tmxString, const std::string& resourcePath) {
    internalInit("", resourcePath);
    _currentDirectory = resourcePath;
    // Always succeeds: parse errors are only logged, and the map keeps what was read before them.
    parseXMLString(tmxString);
    fillMissingTiles();
    return true;
}

// Clears the collected results and the parse state before an init parses into this object.
void VXTMXMapInfo::internalInit(const std::string& tmxFileName, const std::string& resourcePath) {
    _layers.clear();
    _tilesets.clear();
    _objectGroups.clear();
    _properties.clear();
    _tileProperties.clear();
    _filename = tmxFileName;
    _resources = resourcePath;
    _currentString.clear();
    _currentString.reserve(1024);
    _storingCharacters = false;
    _layerAttribs = kVXTMXLayerAttribNone;
    _parentElement = VXTMXParent::None;
    _currentFirstGID = 0;
    _mapCells = 0;
}

// Parsing.

bool VXTMXMapInfo::parseXMLFile(const std::string& xmlFilename) {
    const std::string path = VXFileUtils::sharedFileUtils()->fullPathForFilename(xmlFilename);
    uint8_t* raw = nullptr;
    // An empty full path counts as unreadable without a load attempt; Bytes frees whatever
    // loadFileIntoMemory allocated, also on failure.
    const long length = path.empty() ? -1 : loadFileIntoMemory(path, &raw);
    Bytes contents(raw, std::free);
    if (length < 0) {
        logLine("VXTMXMapInfo: cannot read '%s'", xmlFilename.c_str());
        return false;
    }
    parseXMLData(contents.get(), size_t(length));
    return true;
}

void VXTMXMapInfo::parseXMLString(const std::string& xmlString) {
    parseXMLData(reinterpret_cast<const uint8_t*>(xmlString.data()), xmlString.size());
}

void VXTMXMapInfo::parseXMLData(const uint8_t* data, size_t length) {
    // XML_Parse takes an int length, so a larger document is refused rather than cut short by the
    // cast.
    if (length > size_t(INT_MAX)) return parserParseErrorOccurred("document too large");
    std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate(nullptr));
    if (!parser) return parserParseErrorOccurred("no memory for the parser");
    XML_Parser p = parser.get();
    XML_SetUserData(p, this);
    // Handlers receive the parser instead of the user data, and mapOf reads the map back from it;
    // this lets entityDeclaration stop the parse.
    XML_UseParserAsHandlerArg(p);
    XML_SetElementHandler(p, startElement, endElement);
    XML_SetCharacterDataHandler(p, characters);
    XML_SetEntityDeclHandler(p, entityDeclaration);
    // No external entity handler and no parameter entities: nothing outside the document is read.
    XML_SetParamEntityParsing(p, XML_PARAM_ENTITY_PARSING_NEVER);
    // The whole buffer is parsed in one call, marked final.
    if (XML_Parse(p, reinterpret_cast<const char*>(data), int(length), XML_TRUE) != XML_STATUS_OK) {
        const XML_Error code = XML_GetErrorCode(p);
        parserParseErrorOccurred(code == XML_ERROR_ABORTED ? "entity declarations are not read"
                                                           : XML_ErrorString(code));
    }
    // A document cut off inside a data element must not leave the next one collecting.
    _storingCharacters = false;
    _dataLayer = nullptr;
    _currentString.clear();
}

void VXTMXMapInfo::parserParseErrorOccurred(const std::string& error) {
    logLine("VXTMXMapInfo: XML error in '%s': %s", mapName(), error.c_str());
}

void VXTMXMapInfo::parserFoundCharacters(const char* characters, size_t length) {
    if (!_storingCharacters) return;
    // _dataTextLimit is set from the layer's cell count in startData. Text past it drops the whole
    // data element, and with _dataLayer cleared, endData leaves the layer for fillMissingTiles to
    // zero.
    if (_currentString.size() + length > _dataTextLimit) {
        logLine("VXTMXMapInfo: layer data longer than its size allows in '%s'", mapName());
        _storingCharacters = false;
        _dataLayer = nullptr;
        _currentString.clear();
        return;
    }
    _currentString.append(characters, length);
}

void VXTMXMapInfo::parserDidStartElement(const std::string& elementName, const Attributes& attributes) {
    // Unknown element names are ignored; a tileset with a source attribute is read from that file
    // instead.
    if (elementName == "map") startMap(attributes);
    else if (elementName == "tileset") attribute(attributes, "source") ? startExternalTileset(attributes) : startTileset(attributes);
    else if (elementName == "tileoffset") {
        // A tileoffset applies to the most recent tileset, and only if one exists.
        if (!_tilesets.empty())
            _tilesets.back()->setTileOffset(CGPointMake(floatValue(attributes, "x"), floatValue(attributes, "y")));
    } else if (elementName == "image") startImage(attributes);
    else if (elementName == "tile") startTile(attributes);
    else if (elementName == "layer") startLayer(attributes);
    else if (elementName == "objectgroup") startObjectGroup(attributes);
    else if (elementName == "data") startData(attributes);
    else if (elementName == "object") startObject(attributes);
    else if (elementName == "property") startProperty(attributes);
    else if (elementName == "polygon") startPoints("polygonPoints", attributes);
    else if (elementName == "polyline") startPoints("polylinePoints", attributes);
}

void VXTMXMapInfo::parserDidEndElement(const std::string& elementName) {
    // Ending a tile or a tileset does not reset _parentElement; only these four elements do.
    if (elementName == "data") endData();
    else if (elementName == "map" || elementName == "layer" || elementName == "objectgroup" || elementName == "object")
        _parentElement = VXTMXParent::None;
}

// Elements.

void VXTMXMapInfo::startMap(const Attributes& attributes) {
    const std::string orientation = stringValue(attributes, "orientation");
    // An unknown or missing orientation keeps the previous value.
    if (orientation == "orthogonal") _orientation = VXTMXOrientation::Orthogonal;
    else if (orientation == "isometric") _orientation = VXTMXOrientation::Isometric;
    else if (orientation == "hexagonal") _orientation = VXTMXOrientation::Hexagonal;
    _mapSize = CGSizeMake(countValue(attributes, "width"), countValue(attributes, "height"));
    _tileSize = CGSizeMake(countValue(attributes, "tilewidth"), countValue(attributes, "tileheight"));
    _parentElement = VXTMXParent::Map;
}

void VXTMXMapInfo::startTileset(const Attributes& attributes) {
    Ref<VXTMXTilesetInfo> tileset = VXTMXTilesetInfo::tilesetInfo();
    tileset->setName(stringValue(attributes, "name"));
    // A first GID left by startExternalTileset overrides the tileset file's own firstgid
    // attribute. It is consumed here, so it serves only this tileset.
    if (_currentFirstGID != 0) {
        tileset->setFirstGid(_currentFirstGID);
        _currentFirstGID = 0;
    } else {
        tileset->setFirstGid(uint32_t(countValue(attributes, "firstgid")));
    }
    tileset->setSpacing(uint32_t(countValue(attributes, "spacing")));
    tileset->setMargin(uint32_t(countValue(attributes, "margin")));
    tileset->setTileSize(CGSizeMake(countValue(attributes, "tilewidth"), countValue(attributes, "tileheight")));
    tileset->setTileOffset(CGPointZero);
    _tilesets.push_back(tileset);
}

void VXTMXMapInfo::startExternalTileset(const Attributes& attributes) {
    // The dereference holds because parserDidStartElement calls this only when source is present.
    const std::string& source = *attribute(attributes, "source");
    // A depth above zero means this element sits inside a tileset file; refusing to nest keeps the
    // recursion one file deep.
    if (_fileDepth > 0) {
        logLine("VXTMXMapInfo: tileset file names another tileset '%s' in '%s'", source.c_str(), mapName());
        return;
    }
    const std::string path = sourcePath(source, "tileset");
    if (path.empty()) return;
    // Compares full paths to keep the map from parsing itself as its own tileset.
    if (!_mapFullPath.empty() && VXFileUtils::sharedFileUtils()->fullPathForFilename(path) == _mapFullPath) {
        logLine("VXTMXMapInfo: map '%s' names itself as a tileset", mapName());
        return;
    }
    _currentFirstGID = uint32_t(countValue(attributes, "firstgid"));
    // The tileset's image source resolves relative to the tileset file, so the directory is
    // switched for the nested parse and restored after it.
    const std::string directory = _currentDirectory;
    _currentDirectory = std::filesystem::path(path).parent_path().string();
    ++_fileDepth;
    // Parses into this same object: the file's tileset element appends to _tilesets and takes
    // _currentFirstGID.
    parseXMLFile(path);
    --_fileDepth;
    _currentDirectory = directory;
    // A tileset file without a tileset element must not hand its first GID to the next tileset.
    _currentFirstGID = 0;
}

void VXTMXMapInfo::startImage(const Attributes& attributes) {
    if (_tilesets.empty()) return;
    _tilesets.back()->setSourceImage(sourcePath(stringValue(attributes, "source"), "image"));
}

void VXTMXMapInfo::startTile(const Attributes& attributes) {
    if (_tilesets.empty()) {
        // The tile's properties must not land on whatever owned the last ones.
        _parentElement = VXTMXParent::None;
        return;
    }
    // GIDs are map-wide: firstgid 1 and id 5 give GID 6. Properties already recorded for that GID
    // are replaced by an empty map.
    _parentGID = _tilesets.back()->firstGid() + uint32_t(countValue(attributes, "id"));
    _tileProperties[_parentGID] = VXTMXProperties();
    _parentElement = VXTMXParent::Tile;
}

void VXTMXMapInfo::startLayer(const Attributes& attributes) {
    const int32_t width = countValue(attributes, "width");
    const int32_t height = countValue(attributes, "height");
    // Both factors are non-negative and below 2^31, so the 64-bit product cannot overflow.
    const uint64_t cells = uint64_t(width) * uint64_t(height);
    // A rejected layer is not added, and _parentElement becomes None, so its properties and data
    // element do not land on the previous layer.
    if (width > kMaxLayerSide || height > kMaxLayerSide || cells > kVXTMXMaxLayerCells ||
        _mapCells + cells > kVXTMXMaxMapCells) {
        logLine("VXTMXMapInfo: layer '%s' of %d x %d tiles is too large in '%s'", stringValue(attributes, "name").c_str(),
                width, height, mapName());
        _parentElement = VXTMXParent::None;
        return;
    }
    // _mapCells sums the accepted layers, so the whole map stays within kVXTMXMaxMapCells.
    _mapCells += cells;
    Ref<VXTMXLayerInfo> layer = VXTMXLayerInfo::layerInfo();
    layer->setName(stringValue(attributes, "name"));
    layer->setLayerSize(CGSizeMake(width, height));
    // Only the exact value "0" hides a layer; a missing attribute leaves it visible.
    layer->setVisible(stringValue(attributes, "visible") != "0");
    if (attribute(attributes, "opacity")) {
        // Clamped before the single-precision product, which a huge value would overflow.
        const float opacity = float(std::clamp(floatValue(attributes, "opacity"), -1.0, 2.0)) * 255.0f;
        // Example: 0.5 gives 127.5, truncated to 127; 3 is clamped to 2, giving 510 and then 255;
        // negative values give 0.
        layer->setOpacity(uint8_t(std::clamp(std::trunc(opacity), 0.0f, 255.0f)));
    }
    layer->setOffset(CGPointMake(intValue(attributes, "x"), intValue(attributes, "y")));
    _layers.push_back(layer);
    _parentElement = VXTMXParent::Layer;
}

void VXTMXMapInfo::startObjectGroup(const Attributes& attributes) {
    Ref<VXTMXObjectGroup> group = VXTMXObjectGroup::objectGroup();
    group->setGroupName(stringValue(attributes, "name"));
    // Group x and y are read in tiles: x 2 with 32-pixel tiles is an offset of 64.
    group->setPositionOffset(CGPointMake(double(intValue(attributes, "x")) * _tileSize.width,
                                         double(intValue(attributes, "y")) * _tileSize.height));
    _objectGroups.push_back(group);
    _parentElement = VXTMXParent::ObjectGroup;
}

void VXTMXMapInfo::startData(const Attributes& attributes) {
    // The bits describe this data element only: a plain layer after a compressed one stays plain.
    _layerAttribs = kVXTMXLayerAttribNone;
    // Data outside an accepted layer, or not in base64, is not collected, and that layer gets its
    // cells from fillMissingTiles.
    if (_parentElement != VXTMXParent::Layer || _layers.empty()) return;
    const std::string encoding = stringValue(attributes, "encoding");
    if (encoding != "base64") {
        logLine("VXTMXMapInfo: layer '%s' has data encoded as '%s', which is not read, in '%s'",
                _layers.back()->name().c_str(), encoding.c_str(), mapName());
        return;
    }
    _layerAttribs |= kVXTMXLayerAttribBase64;
    const std::string compression = stringValue(attributes, "compression");
    // Any other compression value is read as uncompressed data.
    if (compression == "gzip") _layerAttribs |= kVXTMXLayerAttribGzip;
    else if (compression == "zlib") _layerAttribs |= kVXTMXLayerAttribZlib;
    // This is the layer whose cells the text fills. For 100 × 100 cells the limit below is 40000
    // bytes, 53333 base64 characters, doubled to 106666, plus 4096, giving 110762.
    _dataLayer = _layers.back();
    // Room for the layer's bytes in base64 twice over (compression may grow them a little) and blanks.
    _dataTextLimit = size_t(_dataLayer->cellCount()) * 4 * 4 / 3 * 2 + 4096;
    _currentString.clear();
    _storingCharacters = true;
}

void VXTMXMapInfo::endData() {
    // Takes the layer chosen by startData. It is null when that data element was not collected or
    // its text overflowed, and then nothing more is logged here.
    const Ref<VXTMXLayerInfo> layer = std::move(_dataLayer);
    _storingCharacters = false;
    if (!layer) return;
    // Four bytes per cell.
    const size_t expected = size_t(layer->cellCount()) * 4;
    uint8_t* raw = nullptr;
    size_t length = base64Decode(_currentString.data(), _currentString.size(), &raw);
    _currentString.clear();
    Bytes bytes(raw, std::free);
    if (bytes && (_layerAttribs & (kVXTMXLayerAttribGzip | kVXTMXLayerAttribZlib))) {
        uint8_t* inflated = nullptr;
        length = inflateMemoryWithHint(bytes.get(), length, &inflated, std::max<size_t>(expected, 1), expected);
        bytes.reset(inflated);
    }
    // A failed decode or inflate, or any size but width × height × 4 bytes, leaves the layer
    // without cells, so fillMissingTiles zeroes it.
    if (!bytes || length != expected) {
        logLine("VXTMXMapInfo: layer '%s' data does not hold its %zu tiles in '%s'", layer->name().c_str(),
                expected / 4, mapName());
        return;
    }
    // Cells are little-endian in the file, whatever this machine is.
    uint8_t* p = bytes.get();
    // The conversion works in place: tiles[i] covers the same four bytes as p, and they are read
    // before they are written.
    uint32_t* tiles = reinterpret_cast<uint32_t*>(p);
    for (size_t i = 0; i < expected / 4; ++i, p += 4)
        tiles[i] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    // The buffer passes to the layer, which frees any cells it owned before.
    layer->adoptTiles(reinterpret_cast<uint32_t*>(bytes.release()));
}

void VXTMXMapInfo::startObject(const Attributes& attributes) {
    // An object before any group is dropped, and so are its properties.
    if (_objectGroups.empty()) {
        _parentElement = VXTMXParent::None;
        return;
    }
    VXTMXObjectGroup* group = _objectGroups.back();
    VXTMXProperties object;
    // These attributes are copied as written; x and y are converted below.
    for (const char* key : {"name", "type", "width", "height", "gid"}) {
        if (const std::string* value = attribute(attributes, key)) object[key] = *value;
    }
    const CGPoint offset = group->positionOffset();
    // The group offset plus the object's x, saturated: offset 64 and x 10 give "74".
    if (attribute(attributes, "x")) object["x"] = std::to_string(toInt32(offset.x + intValue(attributes, "x")));
    if (attribute(attributes, "y")) {
        // Flipped to a bottom-left origin.
        const int32_t y = toInt32(offset.y + intValue(attributes, "y"));
        // Example: a 10-tile map of 32-pixel tiles is 320 high, so y 64 and height 32 give 320 −
        // 64 − 32 = 224.
        object["y"] = std::to_string(
            toInt32(_mapSize.height * _tileSize.height - double(y) - double(intValue(attributes, "height"))));
    }
    group->objects().push_back(std::move(object));
    _parentElement = VXTMXParent::Object;
}

void VXTMXMapInfo::startProperty(const Attributes& attributes) {
    const std::string* name = attribute(attributes, "name");
    VXTMXProperties* owner = propertyOwner();
    // A property without a name, or with no current owner, is ignored; a repeated name overwrites
    // the earlier value.
    if (name && owner) (*owner)[*name] = stringValue(attributes, "value");
}

VXTMXProperties* VXTMXMapInfo::propertyOwner() {
    switch (_parentElement) {
        case VXTMXParent::Map: return &_properties;
        case VXTMXParent::Layer: return _layers.empty() ? nullptr : &_layers.back()->properties();
        case VXTMXParent::ObjectGroup: return _objectGroups.empty() ? nullptr : &_objectGroups.back()->properties();
        case VXTMXParent::Object:
            if (_objectGroups.empty() || _objectGroups.back()->objects().empty()) return nullptr;
            return &_objectGroups.back()->objects().back();
        case VXTMXParent::Tile: {
            // Uses find rather than operator[], so a GID that startTile never recorded gets no
            // entry.
            const auto found = _tileProperties.find(_parentGID);
            return found != _tileProperties.end() ? &found->second : nullptr;
        }
        case VXTMXParent::None: break;
    }
    return nullptr;
}

void VXTMXMapInfo::startPoints(const std::string& key, const Attributes& attributes) {
    const std::string* points = attribute(attributes, "points");
    // Points attach to the last object of the last group, whatever _parentElement is.
    if (!points || _objectGroups.empty() || _objectGroups.back()->objects().empty()) return;
    _objectGroups.back()->objects().back()[key] = *points;
}

// Helpers.

std::string VXTMXMapInfo::sourcePath(const std::string& source, const char* what) const {
    // A refused name gives an empty path. startExternalTileset then reads no file, and startImage
    // stores the empty path as the image source.
    if (!VXFileUtils::isSafeResourceName(source)) {
        logLine("VXTMXMapInfo: refusing %s source '%s' in '%s'", what, source.c_str(), mapName());
        return "";
    }
    // The path is relative to the directory of the file being parsed: the map's, or the tileset
    // file's during its nested parse.
    return _currentDirectory.empty() ? source : (std::filesystem::path(_currentDirectory) / source).string();
}

// Names the source in log lines; a map parsed from a string shows as (string).
const char* VXTMXMapInfo::mapName() const { return _filename.empty() ? "(string)" : _filename.c_str(); }

void VXTMXMapInfo::fillMissingTiles() {
    // Runs after each init's parse so that every layer has cells; zero GIDs read as empty tiles.
    for (const Ref<VXTMXLayerInfo>& layer : _layers) {
        // Layers that got cells from their data element keep them.
        if (layer->tiles()) continue;
        // calloc of at least one cell, so that even an empty layer has a buffer.
        layer->adoptTiles(static_cast<uint32_t*>(std::calloc(std::max<uint64_t>(layer->cellCount(), 1), 4)));
    }
}
