// FontLookup on fontconfig: a family is found when fontconfig's best match for it is of
// that family (fontconfig always answers something, so only a face of the asked family
// counts); the phone's system families go through a table of installed stand-ins.

// STD
#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

// fontconfig
#include <fontconfig/fontconfig.h>

// Platform
#include "platform/FontLookup.h"

namespace platform {

namespace {

std::string lowered(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// fontconfig's best match for a pattern: (file, index, family names).
struct Match {
    std::string file;
    int index = 0;
    std::vector<std::string> families;
};

std::optional<Match> fontconfigMatch(const std::string& patternText) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(patternText.c_str()));
    if (!pattern) return std::nullopt;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!found) return std::nullopt;
    Match match;
    FcChar8* file = nullptr;
    if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) match.file = reinterpret_cast<char*>(file);
    FcPatternGetInteger(found, FC_INDEX, 0, &match.index);
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(found, FC_FAMILY, i, &family) == FcResultMatch; ++i)
        match.families.push_back(lowered(reinterpret_cast<char*>(family)));
    FcPatternDestroy(found);
    if (match.file.empty()) return std::nullopt;
    return match;
}

// The phone's system families and the installed faces that stand in for them (metric-compatible first).
const std::map<std::string, std::vector<std::string>>& systemFamilySubstitutes() {
    static const std::map<std::string, std::vector<std::string>> table = {
        {"helvetica", {"Liberation Sans", "Nimbus Sans", "DejaVu Sans"}},
        {"helvetica neue", {"Liberation Sans", "Nimbus Sans", "DejaVu Sans"}},
        {"helvetica-bold", {"Liberation Sans:bold", "Nimbus Sans:bold", "DejaVu Sans:bold"}},
        {"arial", {"Liberation Sans", "DejaVu Sans"}},
        {"marker felt", {"DejaVu Sans"}},
        {"times new roman", {"Liberation Serif", "DejaVu Serif"}},
        {"courier", {"Liberation Mono", "DejaVu Sans Mono"}},
        {"sans-serif", {"sans-serif"}},
        {"serif", {"serif"}},
        {"monospace", {"monospace"}},
    };
    return table;
}

// Thread-safe: a second caller waits for the first one's FcInit.
bool started() {
    static const bool ok = FcInit();
    return ok;
}

bool hasFamily(const Match& match, const std::string& family) {
    return std::find(match.families.begin(), match.families.end(), family) != match.families.end();
}

}  // namespace

std::optional<FontFile> findFontFamily(const std::string& family) {
    if (!started()) return std::nullopt;
    const std::string key = lowered(family);
    if (auto match = fontconfigMatch(family); match && hasFamily(*match, key)) return FontFile{match->file, match->index};
    auto substitutes = systemFamilySubstitutes().find(key);
    if (substitutes == systemFamilySubstitutes().end()) return std::nullopt;
    for (const std::string& candidate : substitutes->second) {
        auto match = fontconfigMatch(candidate);
        const std::string candidateFamily = lowered(candidate.substr(0, candidate.find(':')));
        const bool generic = candidateFamily == "sans-serif" || candidateFamily == "serif" || candidateFamily == "monospace";
        if (match && (generic || hasFamily(*match, candidateFamily))) return FontFile{match->file, match->index};
    }
    return std::nullopt;
}

std::optional<FontFile> findFallbackFont() {
    if (!started()) return std::nullopt;
    auto match = fontconfigMatch("sans-serif:lang=zh-cn");
    if (!match) return std::nullopt;
    return FontFile{match->file, match->index};
}

void prepareFontLookup() { started(); }

}  // namespace platform
