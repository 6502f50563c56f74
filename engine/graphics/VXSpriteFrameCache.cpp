/*
 * Fills and empties the shared map from frame names to frames. Loading a file runs
 * addSpriteFramesWithFile, then addSpriteFramesWithSheet, then readSheet; it chooses a texture
 * reference when the caller gave none, and addSpriteFramesWithDictionary then checks the format
 * and reads each entry through readFrame into an owned VXSpriteFrame. Two sets stop sheets from
 * being read again: _loadedFilenames keyed by the plist name as given, and _failedFiles keyed by
 * its resolved path. Removals clear the first set so sheets can be read again. Aliases come only
 * from format 3 and map an alias to a frame name, so lookups try the frame name first and then the
 * alias.
 */
#include "engine/graphics/VXSpriteFrameCache.h"

// STD
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// Vexel
#include "engine/runtime/VXCacheRegistry.h"
#include "engine/graphics/VXSpriteFrame.h"
#include "engine/graphics/VXTexture2D.h"
#include "engine/base/VXFileUtils.h"
#include "engine/base/VXSharedInstance.h"
#include "platform/CGGeometryStrings.h"
#include "platform/Log.h"

using platform::PropertyList;

namespace {

/// One frame of a sheet, all lengths in pixels.
struct FrameRecord {
    CGRect rect;
    bool rotated = false;
    CGPoint offset;
    CGSize originalSize;
};

// The format chooses the key names; every length read stays in pixels, because the frames are made
// with the pixel initialisers.
FrameRecord readFrame(const PropertyList& frame, int64_t format) {
    FrameRecord r;
    switch (format) {
        case 0:
            r.rect = CGRectMake(frame["x"].asReal(), frame["y"].asReal(), frame["width"].asReal(), frame["height"].asReal());
            r.offset = CGPointMake(frame["offsetX"].asReal(), frame["offsetY"].asReal());
            // llabs turns a stored negative untrimmed size positive, so -64 gives 64.
            r.originalSize = CGSizeMake(double(std::llabs(frame["originalWidth"].asInteger())),
                                        double(std::llabs(frame["originalHeight"].asInteger())));
            break;
        case 1:
        case 2:
            r.rect = CGRectFromString(frame["frame"].asString());
            // Only format 2 reads a rotation flag; format 1 frames are never rotated.
            r.rotated = format == 2 && frame["rotated"].asBool();
            r.offset = CGPointFromString(frame["offset"].asString());
            r.originalSize = CGSizeFromString(frame["sourceSize"].asString());
            break;
        // Reached only for format 3, because refusalOf has already turned away anything outside 0
        // to 3. The rect takes its origin from textureRect but its size from spriteSize.
        default: {
            const CGSize size = CGSizeFromString(frame["spriteSize"].asString());
            const CGRect textureRect = CGRectFromString(frame["textureRect"].asString());
            r.rect = CGRectMake(textureRect.origin.x, textureRect.origin.y, size.width, size.height);
            r.rotated = frame["textureRotated"].asBool();
            r.offset = CGPointFromString(frame["spriteOffset"].asString());
            r.originalSize = CGSizeFromString(frame["spriteSourceSize"].asString());
            break;
        }
    }
    return r;
}

/// Why a sheet gives no frames, worded after "sheet"; empty when it gives them.
std::string refusalOf(const PropertyList& frames, int64_t format) {
    // The frames check comes first, so a sheet that lacks frames and also has an unknown format is
    // reported for its frames.
    if (!frames.isDictionary()) return "has no \"frames\" dictionary";
    if (format < 0 || format > 3) return "has unsupported format " + std::to_string(format);
    return {};
}

}  // namespace

VXSpriteFrameCache* VXSpriteFrameCache::sharedSpriteFrameCache() { return VXSharedInstance<VXSpriteFrameCache>::get(); }

void VXSpriteFrameCache::purgeSharedSpriteFrameCache() { VXSharedInstance<VXSpriteFrameCache>::purge(); }

bool VXSpriteFrameCache::init() {
    // Registers the purge in the texture-user stage of the cache registry; the reserves only
    // presize the tables.
    VXCacheRegistry::join(VXCachePurgeStage::TextureUsers, &VXSpriteFrameCache::purgeSharedSpriteFrameCache);
    _spriteFrames.reserve(100);
    _spriteFramesAliases.reserve(10);
    _loadedFilenames.reserve(30);
    return true;
}

bool VXSpriteFrameCache::addSpriteFramesWithDictionary(const PropertyList& dictionary, const TextureReference& reference,
                                                       const std::string& sheet) {
    const PropertyList& metadata = dictionary["metadata"];
    const PropertyList& frames = dictionary["frames"];
    // A sheet without metadata counts as format 0; metadata with format 5 is refused just below
    // with one log line, and nothing is added.
    const int64_t format = metadata.isNone() ? 0 : metadata["format"].asInteger();
    const std::string refusal = refusalOf(frames, format);
    if (!refusal.empty()) {
        // The sheet name is quoted only when known, giving "sheet 'a.plist' has …" or "sheet has
        // …".
        const std::string named = sheet.empty() ? "" : " '" + sheet + "'";
        logLine("VXSpriteFrameCache: sheet%s %s", named.c_str(), refusal.c_str());
        return false;
    }
    for (const std::string& name : frames.keys()) {
        const PropertyList& frameDictionary = frames[name];
        const FrameRecord r = readFrame(frameDictionary, format);
        // A later alias with the same name overwrites an earlier one, so the last frame listed
        // wins; a frame whose name is already stored replaces the stored one.
        if (format == 3) {
            const PropertyList& aliases = frameDictionary["aliases"];
            for (size_t i = 0; i < aliases.size(); ++i) _spriteFramesAliases[aliases[i].asString()] = name;
        }
        // Owned, not autoreleased: the cache must be the only owner for removeUnusedSpriteFrames.
        _spriteFrames[name] = vxNew<VXSpriteFrame>([&](VXSpriteFrame& frame) {
            // A texture passed directly wins over a file name; frames made from a file name get
            // their texture from the cache when texture() is called.
            return reference.texture
                       ? frame.initWithTexture(reference.texture, r.rect, r.rotated, r.offset, r.originalSize)
                       : frame.initWithTextureFilename(reference.filename, r.rect, r.rotated, r.offset, r.originalSize);
        });
    }
    return true;
}

bool VXSpriteFrameCache::addSpriteFramesWithDictionary(const PropertyList& dictionary, const std::string& textureFilename) {
    return addSpriteFramesWithDictionary(dictionary, TextureReference{nullptr, textureFilename}, {});
}

bool VXSpriteFrameCache::addSpriteFramesWithDictionary(const PropertyList& dictionary, VXTexture2D* texture) {
    return addSpriteFramesWithDictionary(dictionary, TextureReference{texture, {}}, {});
}

// Static, so it depends on the file alone; both failures log and answer an empty list, which
// addSpriteFramesWithSheet treats as no sheet.
PropertyList VXSpriteFrameCache::readSheet(const std::string& plist) {
    const std::string path = VXFileUtils::sharedFileUtils()->fullPathForFilename(plist);
    if (path.empty()) {
        logLine("VXSpriteFrameCache: cannot find '%s'", plist.c_str());
        return {};
    }
    PropertyList dictionary = PropertyList::fromFile(path);
    if (!dictionary.isDictionary()) {
        logLine("VXSpriteFrameCache: '%s' is not a sprite sheet", plist.c_str());
        return {};
    }
    return dictionary;
}

void VXSpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const TextureReference& reference) {
    // Checked by the name as given, before any path lookup, so a sheet already loaded costs one
    // set lookup.
    if (_loadedFilenames.count(plist)) return;
    const std::string path = VXFileUtils::sharedFileUtils()->fullPathForFilename(plist);
    // Failures are remembered by full path, so another name that resolves to the same failed file
    // is skipped as well; success records the name, failure records the path.
    if (_failedFiles.contains(path)) return;
    if (addSpriteFramesWithSheet(plist, reference))
        _loadedFilenames.insert(plist);
    else
        _failedFiles.add(path);
}

bool VXSpriteFrameCache::addSpriteFramesWithSheet(const std::string& plist, const TextureReference& reference) {
    const PropertyList dictionary = readSheet(plist);
    if (dictionary.isNone()) return false;
    TextureReference texture = reference;
    // A texture or file name given by the caller is used as it is; the sheet's metadata chooses
    // only when neither was given.
    if (!texture.texture && texture.filename.empty()) {
        const PropertyList& textureName = dictionary["metadata"]["textureFileName"];
        if (textureName.isNone()) {
            // Without textureFileName, the texture is the list's own path with .png, so
            // sheets/hero.plist gives sheets/hero.png.
            texture.filename = std::filesystem::path(plist).replace_extension("png").string();
        } else if (VXFileUtils::isSafeResourceName(textureName.asString())) {
            // A named texture is looked for beside the list, so textureFileName hero.png in
            // sheets/hero.plist gives sheets/hero.png.
            texture.filename = (std::filesystem::path(plist).parent_path() / textureName.asString()).string();
        } else {
            // The name comes from the file: it must not reach outside the resources.
            logLine("VXSpriteFrameCache: refusing texture '%s' of '%s'", textureName.asString().c_str(), plist.c_str());
            return false;
        }
    }
    // plist is passed only to name the sheet in the refusal log line.
    return addSpriteFramesWithDictionary(dictionary, texture, plist);
}

void VXSpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { addSpriteFramesWithFile(plist, TextureReference{}); }

void VXSpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFilename) {
    addSpriteFramesWithFile(plist, TextureReference{nullptr, textureFilename});
}

void VXSpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, VXTexture2D* texture) {
    addSpriteFramesWithFile(plist, TextureReference{texture, {}});
}

// Leaves aliases and the set of loaded sheets untouched.
void VXSpriteFrameCache::addSpriteFrame(VXSpriteFrame* frame, const std::string& name) { _spriteFrames[name] = frame; }

VXSpriteFrame* VXSpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto found = _spriteFrames.find(name);
    if (found != _spriteFrames.end()) return found->second.get();
    auto alias = _spriteFramesAliases.find(name);
    if (alias == _spriteFramesAliases.end()) return nullptr;
    // An alias whose frame was removed stays stored and answers nullptr here.
    found = _spriteFrames.find(alias->second);
    return found != _spriteFrames.end() ? found->second.get() : nullptr;
}

void VXSpriteFrameCache::removeSpriteFrames() {
    _spriteFrames.clear();
    _spriteFramesAliases.clear();
    _loadedFilenames.clear();
    _failedFiles.clear();
}

// A retain count of 1 means the map holds the only reference; that is why frames from sheets are
// stored owned and not autoreleased.
void VXSpriteFrameCache::removeUnusedSpriteFrames() {
    bool removed = false;
    for (auto it = _spriteFrames.begin(); it != _spriteFrames.end();) {
        if (it->second->retainCount() == 1) {
            it = _spriteFrames.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    // A removed frame may belong to a loaded sheet, so every sheet may load again.
    if (removed) _loadedFilenames.clear();
}

void VXSpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    if (name.empty()) return;
    // An alias name removes both the alias and its target frame; a plain frame name leaves the
    // aliases that point to it, and those then resolve to nullptr.
    auto alias = _spriteFramesAliases.find(name);
    if (alias != _spriteFramesAliases.end()) {
        _spriteFrames.erase(alias->second);
        _spriteFramesAliases.erase(alias);
    } else {
        _spriteFrames.erase(name);
    }
    _loadedFilenames.clear();
}

// Reads the file again to learn its frame names; any frame stored under one of those names is
// removed, including one added later by addSpriteFrame.
void VXSpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    const PropertyList dictionary = readSheet(plist);
    removeSpriteFramesFromDictionary(dictionary);
    _loadedFilenames.erase(plist);
}

void VXSpriteFrameCache::removeSpriteFramesFromDictionary(const PropertyList& dictionary) {
    const PropertyList& frames = dictionary["frames"];
    // Aliases of the erased frames stay in the alias map.
    for (const std::string& name : frames.keys()) _spriteFrames.erase(name);
}

void VXSpriteFrameCache::removeSpriteFramesFromTexture(VXTexture2D* texture) {
    // Compares through texture(), so a frame that has only a file name is compared with the
    // cache's image for that file, and the call asks the texture cache for it.
    std::erase_if(_spriteFrames, [texture](const auto& entry) { return entry.second->texture() == texture; });
}

// Counts frames only, not aliases.
std::string VXSpriteFrameCache::description() const {
    char text[128];
    std::snprintf(text, sizeof text, "<%s = %p | num of sprite frames =  %zu>", className(),
                  static_cast<const void*>(this), _spriteFrames.size());
    return text;
}
