/*
 * Parses a ".fnt" text file into glyph rectangles, kerning pairs, a line height and a page image
 * name. parseConfigFile loads the whole file, splits it at line feeds and hands each line, by its
 * leading words, to one line reader. Each reader cuts its line into the pieces after every "="
 * with valuePieces and reads numbers by position with leadingInteger. Glyphs go into a map keyed
 * by code and into a bitset of present codes; kerning amounts go into a map keyed by vxKerningKey.
 */
#include "engine/graphics/VXBMFontConfiguration.h"

// STD
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

// Vexel
#include "engine/base/VXFileUtils.h"
#include "platform/Log.h"

namespace {

/// The pieces after each "=" of a line; the first piece (keyword and first key) is dropped.
std::vector<std::string_view> valuePieces(std::string_view line) {
    // Each piece runs up to the next "=", so it ends with the next key's name: for page id=0
    // file="a.png" the pieces are 0 file and "a.png".
    std::vector<std::string_view> pieces;
    size_t start = line.find('=');
    while (start != std::string_view::npos) {
        const size_t next = line.find('=', start + 1);
        // The length next - start - 1 leaves out both "=" signs; the last piece runs to the end of
        // the line.
        pieces.push_back(line.substr(start + 1, next == std::string_view::npos ? std::string_view::npos : next - start - 1));
        start = next;
    }
    return pieces;
}

/// The integer at the start of a piece: blanks skipped, optional sign, digits; 0 without digits or on overflow.
int64_t leadingInteger(std::string_view piece) {
    size_t i = piece.find_first_not_of(" \t");
    if (i == std::string_view::npos) return 0;
    // std::from_chars accepts a leading "-" but not "+", so a plus sign is stepped over here.
    if (piece[i] == '+') ++i;
    int64_t value = 0;
    const auto [end, error] = std::from_chars(piece.data() + i, piece.data() + piece.size(), value);
    // from_chars stops at the first non-digit, so "12 file" gives 12; no digits or a value too
    // large for int64_t give an error and so 0.
    return error == std::errc() ? value : 0;
}

// Out-of-range values saturate rather than wrap: 40000 becomes 32767.
int16_t asInt16(int64_t value) { return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX)); }

bool startsWith(std::string_view line, std::string_view prefix) { return line.substr(0, prefix.size()) == prefix; }

struct FreeDeleter {
    void operator()(uint8_t* bytes) const { std::free(bytes); }
};

}  // namespace

VXBMFontConfiguration* VXBMFontConfiguration::configurationWithFNTFile(const std::string& fntFile) {
    return vxCreate<VXBMFontConfiguration>([&](VXBMFontConfiguration& c) { return c.initWithFNTfile(fntFile); });
}

bool VXBMFontConfiguration::initWithFNTfile(const std::string& fntFile) { return parseConfigFile(fntFile); }

bool VXBMFontConfiguration::parseConfigFile(const std::string& fntFile) {
    const std::string fullPath = VXFileUtils::sharedFileUtils()->fullPathForFilename(fntFile);
    uint8_t* raw = nullptr;
    // An empty full path means the file was not found; it takes the same -1 branch as a failed
    // read, and only the log text tells them apart.
    const long length = fullPath.empty() ? -1 : loadFileIntoMemory(fullPath, &raw);
    // From here the unique_ptr owns the buffer and frees it with std::free on every return.
    std::unique_ptr<uint8_t, FreeDeleter> bytes(raw);
    if (length < 0) {
        logLine("Vexel: Error parsing FNTfile %s: %s", fntFile.c_str(),
                fullPath.empty() ? "no such file" : "cannot be read");
        return false;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.get()), static_cast<size_t>(length));
    // Lines are split at "\n" only, and a last line without one runs to the end of the text.
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string line(text.substr(start, end - start));
        start = end + 1;
        // Order matters: "chars c" must be tested before "char".
        if (startsWith(line, "info face") || startsWith(line, "chars c")) continue;
        if (startsWith(line, "common lineHeight")) {
            parseCommonArguments(line);
        } else if (startsWith(line, "page id")) {
            parseImageFileName(line, fntFile);
        } else if (startsWith(line, "char")) {
            _BMFontDef definition;
            // A later "char" line with the same code replaces the earlier definition.
            if (parseCharacterDefinition(line, &definition)) {
                _fontDefDictionary[definition.charID] = definition;
                _characterSet.set(definition.charID);
            }
        } else if (startsWith(line, "kerning first")) {
            parseKerningEntry(line);
        }
    }
    return true;
}

void VXBMFontConfiguration::parseCommonArguments(const std::string& line) {
    const auto pieces = valuePieces(line);
    // The line height is the first value: common lineHeight=32 base=26 gives the piece "32 base"
    // and so 32.
    if (!pieces.empty()) _commonHeight = leadingInteger(pieces[0]);
}

void VXBMFontConfiguration::parseImageFileName(const std::string& line, const std::string& fntFile) {
    const auto pieces = valuePieces(line);
    if (pieces.size() < 2) return;
    const std::string_view piece = pieces[1];
    const size_t open = piece.find('"');
    // The closing quote is searched for only after an opening one, so a missing quote of either
    // kind ends here.
    const size_t close = open == std::string_view::npos ? open : piece.find('"', open + 1);
    if (close == std::string_view::npos) {
        logLine("VXBMFontConfiguration: page line without a quoted file name in '%s'", fntFile.c_str());
        return;
    }
    const std::string name(piece.substr(open + 1, close - open - 1));
    // The name comes from the file: it must stay inside the resource root.
    if (!VXFileUtils::isSafeResourceName(name)) {
        logLine("VXBMFontConfiguration: page image '%s' of '%s' is outside the resources", name.c_str(), fntFile.c_str());
        return;
    }
    // The image is taken relative to the directory of the ".fnt" name: fonts/a.fnt naming a.png
    // gives fonts/a.png.
    _atlasName = (std::filesystem::path(fntFile).parent_path() / name).string();
}

bool VXBMFontConfiguration::parseCharacterDefinition(const std::string& line, _BMFontDef* characterDefinition) {
    const auto pieces = valuePieces(line);
    // The code must end at a blank, and x, y, width, height, offsets and advance must all be there.
    if (pieces.size() < 8 || pieces[0].find(' ') == std::string_view::npos) return false;
    const int64_t width = leadingInteger(pieces[3]);
    const int64_t height = leadingInteger(pieces[4]);
    // A rejected line returns before anything is written to characterDefinition.
    if (width < 0 || height < 0) return false;
    // The code is cast to 16 bits, so only its low 16 bits are kept.
    characterDefinition->charID = static_cast<uint16_t>(leadingInteger(pieces[0].substr(0, pieces[0].find(' '))));
    characterDefinition->rect = CGRectMake(double(leadingInteger(pieces[1])), double(leadingInteger(pieces[2])),
                                           double(width), double(height));
    characterDefinition->xOffset = asInt16(leadingInteger(pieces[5]));
    characterDefinition->yOffset = asInt16(leadingInteger(pieces[6]));
    characterDefinition->xAdvance = asInt16(leadingInteger(pieces[7]));
    return true;
}

void VXBMFontConfiguration::parseKerningEntry(const std::string& line) {
    const auto pieces = valuePieces(line);
    if (pieces.size() < 3) return;
    const auto first = static_cast<uint16_t>(leadingInteger(pieces[0]));
    const auto second = static_cast<uint16_t>(leadingInteger(pieces[1]));
    // For kerning first=65 second=86 amount=-2 the key is 65 << 16 | 86 and the amount -2; a
    // repeated pair overwrites the earlier amount.
    _kerningDictionary[vxKerningKey(first, second)] = static_cast<int32_t>(leadingInteger(pieces[2]));
}

void VXBMFontConfiguration::parseInfoArguments(const std::string& line) {
    const auto pieces = valuePieces(line);
    // The padding is the tenth value: "padding=top,right,bottom,left".
    if (pieces.size() < 10) return;
    std::string_view padding = pieces[9];
    int32_t* fields[] = {&_padding.top, &_padding.right, &_padding.bottom, &_padding.left};
    // leadingInteger stops at each comma, so "1,2,3,4" sets top 1, right 2, bottom 3, left 4;
    // fewer values leave the later fields unchanged.
    for (int32_t* field : fields) {
        *field = static_cast<int32_t>(leadingInteger(padding));
        const size_t comma = padding.find(',');
        if (comma == std::string_view::npos) break;
        padding.remove_prefix(comma + 1);
    }
}

const _BMFontDef* VXBMFontConfiguration::fontDefForCharacter(uint16_t character) const {
    const auto found = _fontDefDictionary.find(character);
    // The pointer stays valid until the map is cleared, for example by purgeFontDefDictionary.
    return found == _fontDefDictionary.end() ? nullptr : &found->second;
}

int32_t VXBMFontConfiguration::kerningAmount(uint16_t first, uint16_t second) const {
    const auto found = _kerningDictionary.find(vxKerningKey(first, second));
    return found == _kerningDictionary.end() ? 0 : found->second;
}

std::string VXBMFontConfiguration::description() const {
    char buffer[96];
    // snprintf truncates the prefix to 95 characters if it would be longer.
    std::snprintf(buffer, sizeof buffer, "<%s = %p | Glphys:%d Kernings:%d | Image = ", className(),
                  static_cast<const void*>(this), int(_fontDefDictionary.size()), int(_kerningDictionary.size()));
    // The atlas name is appended after formatting, so it is never cut by the buffer size.
    return buffer + _atlasName + ">";
}
