#pragma once
// The whole of a file read from outside, or why it cannot be: the words a log line gives in
// parentheses, decided here once for every reader of such a file ("Permission denied",
// "a directory", "larger than 65536 bytes"). Any thread.

// STD
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

/// The bytes of the plain file at path (an empty file answers none of them); nothing, with
/// refusal set, when path names no plain file, cannot be opened or read, or holds more than
/// maxBytes. A fifo is refused without waiting for a writer.
std::optional<std::vector<uint8_t>> contentsOfFile(const std::string& path, uint64_t maxBytes, std::string& refusal);

/// The refusal of what holds more than maxBytes bytes: "larger than 65536 bytes".
std::string largerThan(uint64_t maxBytes);

}  // namespace platform
