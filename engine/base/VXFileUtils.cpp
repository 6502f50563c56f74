/*
 * Turns names into full paths: fullPathForFilename walks each search-path entry and, inside it,
 * each resolution key in the device's order, asking getPathForFilename for the suffixed variant in
 * suffix mode or for the name inside a device directory otherwise. The first existing path is
 * cached with its resolution type under the name asked for. Relative lookups go to the bundle at
 * the resource root, absolute ones to the file manager. The root is file-level state under its own
 * mutex, and changing it purges the singleton's caches.
 */
#include "engine/base/VXFileUtils.h"

// STD
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

// Vexel
#include "engine/base/VXConfiguration.h"
#include "platform/Log.h"
#include "platform/PropertyList.h"

namespace fs = std::filesystem;

namespace {

std::mutex rootMutex;
// The application sets it at launch (VXFileUtils::setResourceRoot).
std::string root;
// Set once the singleton exists, so a new resource root can purge its caches.
std::atomic<VXFileUtils*> instance{nullptr};

// These deleters let loadFileIntoMemory return early from any failed step while still closing the
// file and freeing the buffer.
struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
struct FreeDeleter {
    void operator()(void* memory) const { std::free(memory); }
};

/// entry/name, or name alone for the empty entry.
std::string joinPath(const std::string& entry, const std::string& name) {
    return entry.empty() ? name : (fs::path(entry) / name).string();
}

// One row per resolution key with its starting suffix, directory and resolution type; "default"
// has neither suffix nor directory, so it finds the plain name.
constexpr struct {
    const char* key;
    const char* suffix;
    const char* directory;
    int32_t type;
} kResolutions[] = {
    {"default", "", "", kVXResolutionUnknown},
    {"iphone", "", "resources-iphone", kVXResolutioniPhone},
    {"iphonehd", "-hd", "resources-iphonehd", kVXResolutioniPhoneRetinaDisplay},
    {"iphone5", "-iphone5", "resources-iphone5", kVXResolutioniPhone5},
    {"iphone5hd", "-iphone5hd", "resources-iphone5hd", kVXResolutioniPhone5RetinaDisplay},
    {"ipad", "-ipad", "resources-ipad", kVXResolutioniPad},
    {"ipadhd", "-ipadhd", "resources-ipadhd", kVXResolutioniPadRetinaDisplay},
};

}  // namespace

long loadFileIntoMemory(const std::string& path, uint8_t** out) {
    *out = nullptr;
    // With error passed, a missing or unreadable path answers false instead of throwing.
    std::error_code error;
    // A directory opens too, and then reports a meaningless size.
    if (!fs::is_regular_file(path, error)) return -1;
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) return -1;
    const long size = std::ftell(file.get());
    if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) return -1;
    // malloc(0) may answer no buffer; an empty file still gets one.
    std::unique_ptr<uint8_t, FreeDeleter> buffer(static_cast<uint8_t*>(std::malloc(size > 0 ? size : 1)));
    if (!buffer) return -1;
    // A short read fails the whole load and the unique_ptr frees the buffer, so the caller never
    // gets partial data.
    if (std::fread(buffer.get(), 1, static_cast<size_t>(size), file.get()) != static_cast<size_t>(size)) return -1;
    *out = buffer.release();
    return size;
}

VXFileUtils* VXFileUtils::sharedFileUtils() {
    // The function-local static is initialised once even when several threads call at the same
    // time; publishing instance lets setResourceRoot reach the caches.
    static Ref<VXFileUtils> shared = [] {
        Ref<VXFileUtils> utils = vxNew<VXFileUtils>();
        instance = utils.get();
        return utils;
    }();
    return shared.get();
}

std::string VXFileUtils::resourceRoot() {
    std::lock_guard lock(rootMutex);
    return root;
}

// The purge runs after the lock is released; without it, paths found under the old root would
// still be answered. Before the singleton exists nothing is cached.
void VXFileUtils::setResourceRoot(const std::string& directory) {
    {
        std::lock_guard lock(rootMutex);
        root = directory;
    }
    if (VXFileUtils* utils = instance.load()) utils->purgeCachedEntries();
}

bool VXFileUtils::isSafeResourceName(const std::string& name) { return platform::Bundle::isNameInside(name); }

bool VXFileUtils::init() {
    for (const auto& resolution : kResolutions) {
        _suffixesDict[resolution.key] = resolution.suffix;
        _directoriesDict[resolution.key] = resolution.directory;
    }
    _searchPath = {""};
    buildSearchResolutionsOrder();
    return true;
}

// Each order runs from the most specific key to "default". The retina iPad case falls through:
// with iPhone resources enabled it gets ipadhd, ipad, iphone5hd, iphonehd, default; a plain iPad
// gets ipad, default.
void VXFileUtils::buildSearchResolutionsOrder() {
    std::vector<std::string> order;
    switch (VXConfiguration::sharedConfiguration()->runningDevice()) {
    case kVXDeviceiPhone:
        order = {"iphone", "default"};
        break;
    case kVXDeviceiPhoneRetinaDisplay:
        order = {"iphonehd", "iphone", "default"};
        break;
    case kVXDeviceiPhone5:
        order = {"iphone5", "iphone", "default"};
        break;
    case kVXDeviceiPhone5RetinaDisplay:
        order = {"iphone5hd", "iphonehd", "iphone5", "iphone", "default"};
        break;
    case kVXDeviceiPadRetinaDisplay:
        order = {"ipadhd"};
        [[fallthrough]];
    case kVXDeviceiPad:
        order.push_back("ipad");
        if (_enableiPhoneResourcesOniPad) order.insert(order.end(), {"iphone5hd", "iphonehd"});
        order.push_back("default");
        break;
    default:
        order = {"default"};
        break;
    }
    _searchResolutionsOrder = std::move(order);
}

std::string VXFileUtils::renamed(const std::string& filename) const {
    auto entry = _filenameLookup.find(filename);
    return entry == _filenameLookup.end() ? filename : entry->second;
}

// A key absent from the suffix table answers no suffix, so that key then tries the plain name.
std::string VXFileUtils::suffixFor(const std::string& key) const {
    auto found = _suffixesDict.find(key);
    return found == _suffixesDict.end() ? std::string() : found->second;
}

bool VXFileUtils::fileExists(const std::string& path) const { return fileManager().fileExistsAtPath(path); }

std::string VXFileUtils::bundlePath(const std::string& name, const std::string& directory) const {
    return bundle().pathForResource(name, directory);
}

// Example: name "a", type "png" and directory "fonts" ask the bundle for fonts/a.png; directory
// "/tmp" answers "/tmp/a.png" only if that file exists. An empty type adds no dot.
std::string VXFileUtils::pathForResource(const std::string& name, const std::string& type,
                                         const std::string& directory) const {
    const std::string file = type.empty() ? name : name + "." + type;
    if (!fs::path(directory).is_absolute()) return bundlePath(file, directory);
    const std::string full = (fs::path(directory) / file).string();
    return fileExists(full) ? full : std::string();
}

std::string VXFileUtils::getPathForFilename(const std::string& path, const std::string& suffix) const {
    std::string candidate = path;
    if (!suffix.empty()) {
        fs::path base = fs::path(path).parent_path() / fs::path(path).stem();
        // A file name that already contains the suffix is tried as it is, so "a-hd.png" never
        // becomes "a-hd-hd.png".
        if (base.filename().string().find(suffix) == std::string::npos) {
            std::string ext = fs::path(path).extension().string();  // with its dot, or empty
            // A compressed file keeps its inner extension after the suffix: a-hd.pvr.vxz.
            if (ext == ".vxz" || ext == ".gz") {
                // Example: base "img/a.pvr" and ext ".vxz" become base "img/a" and ext ".pvr.vxz",
                // so the candidate is "img/a-hd.pvr.vxz".
                ext = base.extension().string() + ext;
                base = base.parent_path() / base.stem();
            }
            candidate = base.string() + suffix + ext;
        }
    }
    if (fs::path(path).is_absolute()) return fileExists(candidate) ? candidate : std::string();
    return pathForResource(fs::path(candidate).filename().string(), "", fs::path(path).parent_path().string());
}

// Example: filename "ui/b.png", resourceDirectory "resources-ipad" and an empty searchPath ask the
// bundle for b.png in ui/resources-ipad: the device directory goes after the name's own folder.
std::string VXFileUtils::getPathForFilename(const std::string& filename, const std::string& resourceDirectory,
                                            const std::string& searchPath) const {
    const fs::path name(filename);
    const fs::path directory = fs::path(searchPath) / name.parent_path() / resourceDirectory;
    if (directory.is_absolute()) {
        const std::string full = (directory / name.filename()).string();
        return fileExists(full) ? full : std::string();
    }
    return bundlePath(name.filename().string(), directory.string());
}

// A reverse lookup: the first key whose value equals value, mapped to its type through
// kResolutions. With the starting tables "-hd" matches only "iphonehd" and answers 2; a key absent
// from kResolutions answers 0.
int32_t VXFileUtils::resolutionTypeForKey(const std::string& value, const Table& dictionary) const {
    for (const auto& [key, entry] : dictionary) {
        if (entry != value) continue;
        for (const auto& resolution : kResolutions)
            if (key == resolution.key) return resolution.type;
        return kVXResolutionUnknown;
    }
    return kVXResolutionUnknown;
}

std::string VXFileUtils::fullPathForFilename(const std::string& filename, int32_t* resolutionType) {
    auto answer = [&](const VXCacheValue& value) {
        if (resolutionType) *resolutionType = value._resolutionType;
        return value._fullpath;
    };
    if (fs::path(filename).is_absolute()) return answer({filename, kVXResolutionUnknown});
    {
        std::lock_guard lock(_cacheMutex);
        // The lock is not held while searching, so two threads may search the same name at once;
        // the later store wins.
        if (auto cached = _fullPathCache.find(filename); cached != _fullPathCache.end()) return answer(cached->second);
    }
    const std::string lookup = renamed(filename);

    // Entries form the outer loop, so a plain file under the first entry beats a device variant
    // under a later one. On a retina phone "a.png" tries "a-hd.png", then "a.png" twice.
    for (const std::string& entry : _searchPath) {
        for (const std::string& key : _searchResolutionsOrder) {
            VXCacheValue found;
            if (_searchMode == 0) {
                const std::string suffix = suffixFor(key);
                found._fullpath = getPathForFilename(joinPath(entry, lookup), suffix);
                found._resolutionType = resolutionTypeForKey(suffix, _suffixesDict);
            } else {
                auto directory = _directoriesDict.find(key);
                const std::string name = directory == _directoriesDict.end() ? std::string() : directory->second;
                found._fullpath = getPathForFilename(lookup, name, entry);
                found._resolutionType = resolutionTypeForKey(name, _directoriesDict);
            }
            // Misses are never cached, so a name that exists nowhere is searched again on each
            // call.
            if (found._fullpath.empty()) continue;
            std::lock_guard lock(_cacheMutex);
            _fullPathCache[filename] = found;
            return answer(found);
        }
    }
    return {};
}

std::string VXFileUtils::fullPathForFilename(const std::string& filename) {
    return fullPathForFilename(filename, nullptr);
}

// On a miss *resolutionType is left as the caller set it, since fullPathForFilename writes it only
// when it finds a path.
std::string VXFileUtils::fullPathFromRelativePath(const std::string& relPath, int32_t* resolutionType) {
    std::string path = fullPathForFilename(relPath, resolutionType);
    return path.empty() ? relPath : path;
}

std::string VXFileUtils::fullPathFromRelativePath(const std::string& relPath) {
    return fullPathFromRelativePath(relPath, nullptr);
}

// The same walk without device keys and with a cache of its own, so one name may be cached in both
// with different answers.
std::string VXFileUtils::fullPathForFilenameIgnoringResolutions(const std::string& filename) {
    if (fs::path(filename).is_absolute()) return filename;
    {
        std::lock_guard lock(_cacheMutex);
        if (auto cached = _fullPathNoResolutionsCache.find(filename); cached != _fullPathNoResolutionsCache.end())
            return cached->second;
    }
    const std::string lookup = renamed(filename);

    for (const std::string& entry : _searchPath) {
        const fs::path joined = joinPath(entry, lookup);
        // Only absolute paths go to the file manager: a relative one would be found from
        // the working directory instead of the resource root.
        std::string found = joined.is_absolute() && fileExists(joined.string())
                                ? joined.string()
                                : pathForResource(joined.filename().string(), "", joined.parent_path().string());
        if (found.empty()) continue;
        std::lock_guard lock(_cacheMutex);
        _fullPathNoResolutionsCache[filename] = found;
        return found;
    }
    return {};
}

std::string VXFileUtils::fullPathFromRelativePathIgnoringResolutions(const std::string& relPath) {
    std::string path = fullPathForFilenameIgnoringResolutions(relPath);
    return path.empty() ? relPath : path;
}

// The list file itself is found ignoring resolutions. Every failure returns before _filenameLookup
// is touched, and success replaces the whole table rather than merging into it.
void VXFileUtils::loadFilenameLookupDictionaryFromFile(const std::string& filename) {
    const std::string path = fullPathForFilenameIgnoringResolutions(filename);
    if (path.empty()) return;
    const platform::PropertyList list = platform::PropertyList::fromFile(path);
    if (list["metadata"]["version"].asInteger() != 1) return;
    const platform::PropertyList& names = list["filenames"];
    if (!names.isDictionary()) return;

    std::unordered_map<std::string, std::string> lookup;
    for (const std::string& from : names.keys()) {
        const std::string to = names[from].asString();
        // Renames come from a file: they must not lead out of the resource root.
        if (!isSafeResourceName(from) || !isSafeResourceName(to)) {
            logLine("VXFileUtils: ignoring unsafe rename '%s' -> '%s' in '%s'", from.c_str(), to.c_str(), path.c_str());
            continue;
        }
        lookup[from] = to;
    }
    // The table is swapped in once, after every entry is checked; answers already cached under the
    // old names stay until a purge.
    _filenameLookup = std::move(lookup);
}

// Example in suffix mode on a retina phone: "img/../a-hd.png" normalises to "a-hd.png" and then
// loses "-hd", giving "a.png", so both variants share one key.
std::string VXFileUtils::standarizePath(const std::string& path) {
    std::string normal = fs::path(path).lexically_normal().string();
    return _searchMode == 0 ? removeSuffixFromFile(normal) : normal;
}

// Stops at the first key whose suffix occurs in the name or is empty. On an iPhone 5, "a-hd.png"
// lacks "-iphone5", and the empty iphone suffix then answers it unchanged.
std::string VXFileUtils::removeSuffixFromFile(const std::string& path) {
    {
        std::lock_guard lock(_cacheMutex);
        if (auto cached = _removeSuffixCache.find(path); cached != _removeSuffixCache.end()) return cached->second;
    }
    std::string result = path;
    for (const std::string& key : _searchResolutionsOrder) {
        const std::string suffix = suffixFor(key);
        std::string stripped = removeSuffix(suffix, path);
        // An empty suffix answers the path itself: the order decides whether anything is stripped.
        if (!stripped.empty() || suffix.empty()) {
            result = std::move(stripped);
            break;
        }
    }
    std::lock_guard lock(_cacheMutex);
    _removeSuffixCache[path] = result;
    return result;
}

std::string VXFileUtils::removeSuffix(const std::string& suffix, const std::string& path) const {
    if (suffix.empty()) return path;
    const fs::path original(path);
    std::string name = original.filename().string();
    if (name.find(suffix) == std::string::npos) return {};
    // Every occurrence is erased: "a-hd-hd.png" with "-hd" gives "a.png"; a suffix inside a folder
    // name stays.
    for (size_t at; (at = name.find(suffix)) != std::string::npos;) name.erase(at, suffix.size());
    return (original.parent_path() / name).string();
}

// Only the table changes; cached answers keep the old suffix until purgeCachedEntries, and the
// search order is untouched.
void VXFileUtils::setiPhoneRetinaDisplaySuffix(const std::string& suffix) { _suffixesDict["iphonehd"] = suffix; }
void VXFileUtils::setiPadSuffix(const std::string& suffix) { _suffixesDict["ipad"] = suffix; }
void VXFileUtils::setiPadRetinaDisplaySuffix(const std::string& suffix) { _suffixesDict["ipadhd"] = suffix; }

// Rebuilding from the device replaces any order given earlier through setSearchResolutionsOrder;
// an unchanged value skips that.
void VXFileUtils::setEnableiPhoneResourcesOniPad(bool enable) {
    if (_enableiPhoneResourcesOniPad == enable) return;
    _enableiPhoneResourcesOniPad = enable;
    buildSearchResolutionsOrder();
}

// A relative path the bundle cannot find goes on unchanged to getPathForFilename, which asks the
// bundle for the suffixed name, so the variant may exist without the plain file.
bool VXFileUtils::fileExistsAtPath(const std::string& relPath, const std::string& suffix) const {
    std::string path = relPath;
    if (!fs::path(relPath).is_absolute()) {
        std::string found = pathForResource(fs::path(relPath).filename().string(), "",
                                            fs::path(relPath).parent_path().string());
        if (!found.empty()) path = std::move(found);
    }
    return !getPathForFilename(path, suffix).empty();
}

bool VXFileUtils::iPhoneRetinaDisplayFileExistsAtPath(const std::string& relPath) const {
    return fileExistsAtPath(relPath, suffixFor("iphonehd"));
}
bool VXFileUtils::iPadFileExistsAtPath(const std::string& relPath) const {
    return fileExistsAtPath(relPath, suffixFor("ipad"));
}
bool VXFileUtils::iPadRetinaDisplayFileExistsAtPath(const std::string& relPath) const {
    return fileExistsAtPath(relPath, suffixFor("ipadhd"));
}

// The tables, search order and rename list stay; only answers go, and the next lookups search
// again.
void VXFileUtils::purgeCachedEntries() {
    std::lock_guard lock(_cacheMutex);
    _fullPathCache.clear();
    _fullPathNoResolutionsCache.clear();
    _removeSuffixCache.clear();
}
