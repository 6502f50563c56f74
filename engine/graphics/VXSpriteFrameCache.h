#pragma once
// The shared store of sprite frames by name, filled from sprite-sheet property lists
// (formats 0 to 3; format 3 adds aliases). A sheet file is read once until something
// makes the cache forget it (a removal); its texture is the metadata's
// "textureFileName" beside the list, or the list's own name with ".png".
//
// Sheets come from outside: a list that is missing, unreadable, of an unknown format
// or whose texture name would leave the resource root adds nothing and logs one line.
// A file that failed is not read again until it changes on disk or removeSpriteFrames
// purges the cache; a missing one is looked for at every call. Director's thread.

// STD
#include <string>
#include <unordered_map>
#include <unordered_set>

// Vexel
#include "engine/base/VXFailedFiles.h"
#include "engine/base/VXObject.h"
#include "platform/PropertyList.h"

class VXSpriteFrame;
class VXTexture2D;

class VXSpriteFrameCache : public VXObject {
    VX_CLASS(VXSpriteFrameCache)

public:
    /// Created on first use.
    static VXSpriteFrameCache* sharedSpriteFrameCache();
    /// Releases the shared cache (the director does so when it ends).
    static void purgeSharedSpriteFrameCache();
    bool init();

    /// Reads the sheet at the file utilities' full path of plist, once.
    void addSpriteFramesWithFile(const std::string& plist);
    /// As above with the frames' texture file named here (also the older textureFile: form).
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFilename);
    void addSpriteFramesWithFile(const std::string& plist, VXTexture2D* texture);
    /// Adds the frames of a sheet dictionary, each naming textureFilename; false (nothing added) for an unknown format.
    bool addSpriteFramesWithDictionary(const platform::PropertyList& dictionary, const std::string& textureFilename);
    bool addSpriteFramesWithDictionary(const platform::PropertyList& dictionary, VXTexture2D* texture);
    /// Stores frame under name, replacing any (retained).
    void addSpriteFrame(VXSpriteFrame* frame, const std::string& name);

    /// The frame of name, else of the frame an alias of that name points to, else nullptr.
    VXSpriteFrame* spriteFrameByName(const std::string& name) const;

    /// Empties frames, aliases and the set of read sheets.
    void removeSpriteFrames();
    /// Drops every frame only the cache holds; when any went, every sheet may be read again.
    void removeUnusedSpriteFrames();
    /// An alias removes itself and the frame it names; every sheet may be read again.
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    /// Removes the frames named in the dictionary's "frames".
    void removeSpriteFramesFromDictionary(const platform::PropertyList& dictionary);
    /// Removes the frames that hold exactly this texture object.
    void removeSpriteFramesFromTexture(VXTexture2D* texture);

    uint64_t frameCount() const { return _spriteFrames.size(); }
    /// Whether plist counts as read.
    bool isLoaded(const std::string& plist) const { return _loadedFilenames.count(plist) != 0; }

    /// "<VXSpriteFrameCache = 0x… | num of sprite frames =  N>"
    std::string description() const override;

protected:
    VXSpriteFrameCache() = default;

private:
    /// Either a texture or the name of its file; neither gives frames without texture.
    struct TextureReference {
        VXTexture2D* texture = nullptr;
        std::string filename;
    };
    /// Adds the frames of a sheet dictionary; false (nothing added) for an unknown format or no frames, said
    /// in one line that names sheet, the file it came from, unless empty.
    bool addSpriteFramesWithDictionary(const platform::PropertyList& dictionary, const TextureReference& reference,
                                       const std::string& sheet);
    void addSpriteFramesWithFile(const std::string& plist, const TextureReference& reference);
    /// Reads plist and adds its frames; false (logged) when it gives none.
    bool addSpriteFramesWithSheet(const std::string& plist, const TextureReference& reference);
    /// The sheet's list, or none (logged) when it cannot be read.
    static platform::PropertyList readSheet(const std::string& plist);

    std::unordered_map<std::string, Ref<VXSpriteFrame>> _spriteFrames;
    std::unordered_map<std::string, std::string> _spriteFramesAliases;
    std::unordered_set<std::string> _loadedFilenames;
    VXFailedFiles _failedFiles;
};
