#pragma once
// Tells whether a file was replaced (as an atomic write replaces it) while the object lived:
// a hard link beside the file keeps the old one, so no new file can take its inode number
// meanwhile, and the file replaced names another inode.

// STD
#include <filesystem>
#include <string>
#include <system_error>

// POSIX
#include <sys/stat.h>

class ReplacementWitness {
public:
    /// Watches path, which must exist.
    explicit ReplacementWitness(std::string path) : _path(std::move(path)), _witness(_path + ".witness") {
        std::error_code ignored;
        std::filesystem::create_hard_link(_path, _witness, ignored);
    }
    ~ReplacementWitness() {
        std::error_code ignored;
        std::filesystem::remove(_witness, ignored);
    }
    ReplacementWitness(const ReplacementWitness&) = delete;
    ReplacementWitness& operator=(const ReplacementWitness&) = delete;

    /// The path names another file than when watching began (or none, or there was none).
    bool replaced() const {
        struct stat now {}, then {};
        return stat(_path.c_str(), &now) != 0 || stat(_witness.c_str(), &then) != 0 || now.st_ino != then.st_ino;
    }

private:
    std::string _path;
    std::string _witness;
};
