#include "platform/StoredDictionary.h"

// STD
#include <cerrno>

// POSIX
#include <sys/stat.h>

// Platform
#include "platform/Log.h"
#include "platform/RefusedFile.h"
#include "platform/UnusableDirectories.h"

namespace platform {

namespace {

/// Whether path cannot be reached because its directory cannot, which was said in one line.
bool failsWithItsUnusableDirectory(const std::string& path) {
    if (!isInUnusableDirectory(path)) return false;
    struct stat info {};
    // With its slash: only a directory passes.
    const size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    return stat(directory.c_str(), &info) != 0;
}

}  // namespace

bool nothingToReadAt(const std::string& path) {
    // stat, not std::filesystem::exists: the error is kept, and only "no such file" means
    // nothing stored yet (a path through a regular file, ENOTDIR, is a broken directory).
    struct stat info {};
    return stat(path.c_str(), &info) != 0 && (errno == ENOENT || failsWithItsUnusableDirectory(path));
}

StoredDictionary::StoredDictionary(const std::string& path, const char* reader, OnRefusal onRefusal, const char* instead)
    : _line(reader, path) {
    if (nothingToReadAt(path)) return;
    PropertyList::ReadReport report;
    PropertyList list = PropertyList::fromFile(path, report, kMaxStoredDictionaryBytes);
    if (list.isDictionary()) {
        _line.add(report.repeatedKeys);
        _values = std::move(list);
        return;
    }
    const std::string kept = onRefusal == OnRefusal::KeepAside ? keepRefusedFile(path) : std::string();
    if (list.isNone())
        logLine("%s: cannot read '%s' (%s); %s%s", reader, path.c_str(), report.refusal.c_str(), kept.c_str(), instead);
    else
        logLine("%s: '%s' holds no dictionary; %s%s", reader, path.c_str(), kept.c_str(), instead);
}

PropertyList readStoredDictionary(const std::string& path, const char* reader, OnRefusal onRefusal) {
    return StoredDictionary(path, reader, onRefusal).take();
}

}  // namespace platform
