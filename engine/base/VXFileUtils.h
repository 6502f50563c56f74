#pragma once
// The resource path resolver: turns every name the engine loads (images, sprite sheets,
// fonts, particle files, maps) into a full path, trying the running device's variants
// first. In suffix mode (searchMode 0, the start) a suffix such as "-hd" goes before the
// extension; in directory mode the name is looked up in a device directory such as
// "resources-iphonehd". Results are cached by the name asked for.
//
// The bundle is the resource root: the --resources directory, by default the source
// tree's resources folder (setResourceRoot). Relative names are looked up below it and
// never leave it: a relative name or directory with a ".." component finds nothing.
// Absolute names pass through unchanged (the program's own code gives them); names that
// come from data go through isSafeResourceName first.
//
// A path that answers "none" is the empty string. The caches are locked, so the texture
// loader's thread may resolve names while the main thread does; the tables and the
// search order are set on the main thread at start-up.

// STD
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

// Platform
#include "platform/Bundle.h"
#include "platform/FileManager.h"

// Vexel
#include "engine/base/VXObject.h"

/// Resolution types of a resolved file.
enum VXResolutionType : int32_t {
    kVXResolutionUnknown = 0,
    kVXResolutioniPhone = 1,
    kVXResolutioniPhoneRetinaDisplay = 2,
    kVXResolutioniPhone5 = 3,
    kVXResolutioniPhone5RetinaDisplay = 4,
    kVXResolutioniPad = 5,
    kVXResolutioniPadRetinaDisplay = 6,
};

/// A cached resolution: the path found and the resolution type of its variant.
struct VXCacheValue {
    std::string _fullpath;
    int32_t _resolutionType = kVXResolutionUnknown;
};

/// Reads a whole file into *out (the caller frees it with free); −1 and *out = nullptr on failure.
long loadFileIntoMemory(const std::string& path, uint8_t** out);

class VXFileUtils : public VXObject {
    VX_CLASS(VXFileUtils)

public:
    /// Resolution key → suffix or directory. Ordered by key, so "default" comes first
    /// among equal values: a file found without a suffix reports type 0.
    using Table = std::map<std::string, std::string>;

    /// The singleton, created once from any thread; build it after the main screen is set.
    static VXFileUtils* sharedFileUtils();

    /// The directory relative names are looked up in.
    static std::string resourceRoot();
    /// Points the bundle at another directory (the launcher's --resources, tests' trees); purges the caches.
    static void setResourceRoot(const std::string& directory);
    /// A name from data may be used: not empty, not absolute, no ".." component.
    static bool isSafeResourceName(const std::string& name);

    bool init();

    /// The platform's file system, which checks that absolute paths name files.
    const platform::FileManager& fileManager() const { return platform::FileManager::defaultManager(); }
    /// The resources at the current root, which looks relative names up.
    platform::Bundle bundle() const { return platform::Bundle(resourceRoot()); }

    /// The full path of the best variant, or "" when none exists; *resolutionType gets its type.
    std::string fullPathForFilename(const std::string& filename, int32_t* resolutionType);
    std::string fullPathForFilename(const std::string& filename);
    /// As fullPathForFilename, but the name itself when nothing is found.
    std::string fullPathFromRelativePath(const std::string& relPath, int32_t* resolutionType);
    std::string fullPathFromRelativePath(const std::string& relPath);
    /// The full path ignoring device variants, or "".
    std::string fullPathForFilenameIgnoringResolutions(const std::string& filename);
    /// As above, or the name itself when nothing is found.
    std::string fullPathFromRelativePathIgnoringResolutions(const std::string& relPath);

    /// Relative directory: the bundle's lookup of directory/name[.type]; absolute: that path if it exists. "" when missing.
    std::string pathForResource(const std::string& name, const std::string& type, const std::string& directory) const;
    /// The variant of path with suffix inserted before its extension ("a.pvr.vxz" → "a-hd.pvr.vxz"), if it exists; else "".
    std::string getPathForFilename(const std::string& path, const std::string& suffix) const;
    /// filename looked up in searchPath/(filename's directory)/resourceDirectory, if it exists; else "".
    std::string getPathForFilename(const std::string& filename, const std::string& resourceDirectory,
                                   const std::string& searchPath) const;
    /// The resolution type of the first key of dictionary whose value is value; 0 when none.
    int32_t resolutionTypeForKey(const std::string& value, const Table& dictionary) const;
    /// Rebuilds the search order from the running device.
    void buildSearchResolutionsOrder();
    /// Loads renames from a property list with "metadata"/"version" 1 and a "filenames"
    /// dictionary; unsafe names in it are dropped. Anything else changes nothing.
    void loadFilenameLookupDictionaryFromFile(const std::string& filename);

    /// The lexically normal form; in suffix mode also without its device suffix (texture keys).
    std::string standarizePath(const std::string& path);
    /// path without the suffix of the first key in the search order that matches it (cached).
    std::string removeSuffixFromFile(const std::string& path);
    /// Every occurrence of suffix removed from the last component; the path for an empty
    /// suffix; "" when the last component lacks the suffix.
    std::string removeSuffix(const std::string& suffix, const std::string& path) const;

    void setiPhoneRetinaDisplaySuffix(const std::string& suffix);
    void setiPadSuffix(const std::string& suffix);
    void setiPadRetinaDisplaySuffix(const std::string& suffix);
    void setEnableiPhoneResourcesOniPad(bool enable);
    /// Older name of setEnableiPhoneResourcesOniPad.
    void setEnableFallbackSuffixes(bool enable) { setEnableiPhoneResourcesOniPad(enable); }
    bool isEnablediPhoneResourcesOniPad() const { return _enableiPhoneResourcesOniPad; }

    bool fileExistsAtPath(const std::string& relPath, const std::string& suffix) const;
    bool iPhoneRetinaDisplayFileExistsAtPath(const std::string& relPath) const;
    bool iPadFileExistsAtPath(const std::string& relPath) const;
    bool iPadRetinaDisplayFileExistsAtPath(const std::string& relPath) const;

    /// Empties the three caches (the director's purge).
    void purgeCachedEntries();

    const std::vector<std::string>& searchResolutionsOrder() const { return _searchResolutionsOrder; }
    void setSearchResolutionsOrder(const std::vector<std::string>& order) { _searchResolutionsOrder = order; }
    const Table& suffixesDict() const { return _suffixesDict; }
    void setSuffixesDict(const Table& table) { _suffixesDict = table; }
    const Table& directoriesDict() const { return _directoriesDict; }
    void setDirectoriesDict(const Table& table) { _directoriesDict = table; }
    /// Directory prefixes tried in order; one empty entry (the bundle root) at start.
    const std::vector<std::string>& searchPath() const { return _searchPath; }
    void setSearchPath(const std::vector<std::string>& path) { _searchPath = path; }
    const std::unordered_map<std::string, std::string>& filenameLookup() const { return _filenameLookup; }
    void setFilenameLookup(const std::unordered_map<std::string, std::string>& lookup) { _filenameLookup = lookup; }
    /// 0 suffix mode, anything else directory mode.
    int32_t searchMode() const { return _searchMode; }
    void setSearchMode(int32_t mode) { _searchMode = mode; }

    /// Older class-level name of setiPhoneRetinaDisplaySuffix (the other older names are the members themselves).
    static void setRetinaDisplaySuffix(const std::string& suffix) { sharedFileUtils()->setiPhoneRetinaDisplaySuffix(suffix); }

protected:
    VXFileUtils() = default;

private:
    bool fileExists(const std::string& path) const;
    /// The bundle's lookup of a relative name inside a relative directory; "" when missing or unsafe.
    std::string bundlePath(const std::string& name, const std::string& directory) const;
    std::string suffixFor(const std::string& key) const;
    /// The lookup list's new name for filename, or filename itself.
    std::string renamed(const std::string& filename) const;

    std::mutex _cacheMutex;  // guards the three caches
    std::unordered_map<std::string, VXCacheValue> _fullPathCache;
    std::unordered_map<std::string, std::string> _fullPathNoResolutionsCache;
    std::unordered_map<std::string, std::string> _removeSuffixCache;
    Table _directoriesDict;
    Table _suffixesDict;
    std::unordered_map<std::string, std::string> _filenameLookup;
    std::vector<std::string> _searchResolutionsOrder;
    std::vector<std::string> _searchPath;
    int32_t _searchMode = 0;
    bool _enableiPhoneResourcesOniPad = false;
};
