#include "platform/services/SocialService.h"

// STD
#include <cctype>

// Platform
#include "platform/services/LocalSocialService.h"

namespace platform {

namespace {

/// The number at position (digits only; a number too long to hold reads as the largest),
/// moving position past it and its dot.
unsigned long long nextPart(const std::string& version, size_t& position) {
    unsigned long long value = 0;
    for (; position < version.size() && std::isdigit(static_cast<unsigned char>(version[position])); ++position)
        value = value > (~0ULL - 9) / 10 ? ~0ULL : value * 10 + unsigned(version[position] - '0');
    if (position < version.size()) ++position;
    return value;
}

}  // namespace

SocialService& SocialService::shared() { return LocalSocialService::shared(); }

int compareVersions(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        const unsigned long long x = nextPart(a, i), y = nextPart(b, j);
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

bool isVersion(const std::string& text) {
    bool digitBefore = false;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digitBefore = true;
        } else if (c == '.' && digitBefore) {
            digitBefore = false;
        } else {
            return false;
        }
    }
    return digitBefore;
}

}  // namespace platform
