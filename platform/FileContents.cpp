#include "platform/FileContents.h"

// STD
#include <cerrno>
#include <cstring>

// POSIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

/// Closes a file descriptor when it goes.
class OpenFile {
public:
    explicit OpenFile(int descriptor) : _descriptor(descriptor) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (_descriptor >= 0) close(_descriptor);
    }
    int descriptor() const { return _descriptor; }

private:
    int _descriptor;
};

}  // namespace

std::optional<std::vector<uint8_t>> contentsOfFile(const std::string& path, uint64_t maxBytes, std::string& refusal) {
    // Opened before it is examined, so what is read is what was examined; without blocking,
    // so that a fifo opens at once (and is then refused) instead of waiting for a writer.
    const OpenFile file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (file.descriptor() < 0 || fstat(file.descriptor(), &info) != 0) {
        refusal = std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        refusal = S_ISDIR(info.st_mode) ? "a directory" : "not a regular file";
        return std::nullopt;
    }
    if (uint64_t(info.st_size) > maxBytes) {
        refusal = largerThan(maxBytes);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(size_t(info.st_size));
    size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t count = read(file.descriptor(), bytes.data() + filled, bytes.size() - filled);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            refusal = std::strerror(errno);
            return std::nullopt;
        }
        if (count == 0) break;  // shortened since it was examined: what is there
        filled += size_t(count);
    }
    bytes.resize(filled);
    return bytes;
}

std::string largerThan(uint64_t maxBytes) { return "larger than " + std::to_string(maxBytes) + " bytes"; }

}  // namespace platform
