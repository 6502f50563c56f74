/*
 * A bitmap-font label built as a sprite batch holding one sprite per UTF-16 unit of its text, each
 * tagged with that unit's index. Text arrives as UTF-8 and is decoded into _initialString;
 * updateLabel copies it into _string, lays glyphs out with createFontChars, then optionally
 * rewraps by inserting line feeds (which lays out again) and shifts lines for centre or right
 * alignment. Sprites are reused by tag and hidden, not removed, when the text shrinks. Font data
 * comes from the shared configuration cache and the page image from the texture cache.
 */
#include "engine/graphics/VXLabelBMFont.h"

// STD
#include <algorithm>

// Vexel
#include "engine/graphics/VXBMFontCache.h"
#include "engine/graphics/VXBMFontConfiguration.h"
#include "engine/graphics/VXSprite.h"
#include "engine/graphics/VXTexture2D.h"
#include "engine/graphics/VXTextureCache.h"
#include "engine/base/VXArray.h"
#include "engine/runtime/VXDirector.h"

namespace {

constexpr char16_t kLineFeed = u'\n';

/// The platform's newline characters.
bool isNewline(char16_t c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; }
/// The platform's blanks (whitespace that is not a newline).
bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == 0xA0 || (c >= 0x2000 && c <= 0x200B) || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

/// Decodes UTF-8 into out (reusing its buffer); a malformed sequence becomes U+FFFD.
void decodeUTF8(const std::string& utf8, std::u16string& out) {
    out.clear();
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the continuation count: 110xxxxx is 1, 1110xxxx is 2, 11110xxx is 3;
        // a continuation byte or 0xF8 and above gives -1.
        const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        char32_t code = extra == 0 ? c : extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
        // i + extra < size makes sure every continuation byte exists before it is read.
        bool valid = extra >= 0 && i + extra < utf8.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            valid = (next >> 6) == 0x2;
            code = (code << 6) | (next & 0x3F);
        }
        // Only a bad byte pattern or a value above 0x10FFFF is replaced; advancing one byte lets
        // the following bytes start a new sequence, so a lone "\xC3" at the end gives one U+FFFD.
        if (!valid || code > 0x10FFFF) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        i += size_t(extra) + 1;
        if (code < 0x10000) {
            out.push_back(char16_t(code));
        } else {
            // U+1F600 becomes 0xF600 here, then the pair 0xD83D (0xD800 + 0x3D) and 0xDE00 (0xDC00
            // + 0x200).
            code -= 0x10000;
            out.push_back(char16_t(0xD800 + (code >> 10)));
            out.push_back(char16_t(0xDC00 + (code & 0x3FF)));
        }
    }
}

std::string encodeUTF8(const std::u16string& utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t code = utf16[i];
        // A high surrogate joins only when a low one follows; any other surrogate is written as
        // three bytes of its own value.
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] < 0xE000)
            code = 0x10000 + ((code - 0xD800) << 10) + (utf16[++i] - 0xDC00);
        if (code < 0x80) {
            out.push_back(char(code));
        } else if (code < 0x800) {
            out.push_back(char(0xC0 | (code >> 6)));
            out.push_back(char(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(char(0xE0 | (code >> 12)));
            out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(char(0x80 | (code & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (code >> 18)));
            out.push_back(char(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(char(0x80 | (code & 0x3F)));
        }
    }
    return out;
}

/// text without the blanks at its start and end.
std::u16string trimmedBlanks(const std::u16string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

/// Whether the last line of text holds anything but blanks.
bool lastLineHasContent(const std::u16string& text) {
    for (size_t i = text.size(); i > 0 && !isNewline(text[i - 1]); --i)
        if (!isBlank(text[i - 1])) return true;
    return false;
}

}  // namespace

VXLabelBMFont::VXLabelBMFont() {
    // Cascading lets the label's colour and opacity reach every glyph sprite.
    _cascadeOpacityEnabled = _cascadeColorEnabled = true;
    _childrenAlwaysUpdated = true;
}

VXLabelBMFont::~VXLabelBMFont() = default;

// Creation.

VXLabelBMFont* VXLabelBMFont::labelWithString(const std::string& string, const std::string& fntFile) {
    // A width of -1 means no wrapping, since updateLabel wraps only for a width above 0.
    return labelWithString(string, fntFile, -1, kVXBMFontAlignmentLeft, CGPointZero);
}

VXLabelBMFont* VXLabelBMFont::labelWithString(const std::string& string, const std::string& fntFile, float width,
                                              int32_t alignment) {
    return labelWithString(string, fntFile, width, alignment, CGPointZero);
}

VXLabelBMFont* VXLabelBMFont::labelWithString(const std::string& string, const std::string& fntFile, float width,
                                              int32_t alignment, CGPoint imageOffset) {
    return vxCreate<VXLabelBMFont>(
        [&](VXLabelBMFont& l) { return l.initWithString(string, fntFile, width, alignment, imageOffset); });
}

// The empty font name takes the blank-texture branch of the full initialiser.
bool VXLabelBMFont::init() { return initWithString("", "", -1, kVXBMFontAlignmentLeft, CGPointZero); }

bool VXLabelBMFont::initWithString(const std::string& string, const std::string& fntFile) {
    return initWithString(string, fntFile, -1, kVXBMFontAlignmentLeft, CGPointZero);
}

bool VXLabelBMFont::initWithString(const std::string& string, const std::string& fntFile, float width,
                                   int32_t alignment) {
    return initWithString(string, fntFile, width, alignment, CGPointZero);
}

bool VXLabelBMFont::initWithString(const std::string& string, const std::string& fntFile, float width,
                                   int32_t alignment, CGPoint imageOffset) {
    Ref<VXTexture2D> texture;
    if (!fntFile.empty()) {
        _configuration = vxCachedFntConfiguration(fntFile);
        // An unreadable font fails before any texture is looked up.
        if (!_configuration) return false;
        _fntFile = fntFile;
        texture = VXTextureCache::sharedTextureCache()->addImage(_configuration->atlasName());
    } else {
        // Without a font the batch node still needs a texture; with no configuration
        // createFontChars draws nothing.
        texture = vxNew<VXTexture2D>([](VXTexture2D&) { return true; });
    }
    // The length in UTF-8 bytes bounds the glyph count.
    if (!texture || !VXSpriteBatchNode::initWithTexture(texture, string.size())) return false;
    _width = width;
    _alignment = alignment;
    _displayedOpacity = _realOpacity = 255;
    _displayedColor = _realColor = vxWHITE;
    _cascadeOpacityEnabled = _cascadeColorEnabled = true;
    setContentSize(CGSizeZero);
    // A premultiplied-alpha texture needs the opacity folded into RGB.
    _opacityModifyRGB = texture->hasPremultipliedAlpha();
    // Calls the base directly, skipping this class's override, which would lay out glyphs before
    // the string is set.
    VXSpriteBatchNode::setAnchorPoint(CGPointMake(0.5, 0.5));
    _imageOffset = imageOffset;
    // With update true this call performs the whole first layout.
    setString(string, true);
    return true;
}

void VXLabelBMFont::purgeCachedData() { vxPurgeCachedFntConfigurations(); }

// String.

void VXLabelBMFont::setString(const std::string& string) { setString(string, true); }

std::string VXLabelBMFont::string() const { return encodeUTF8(_string); }

void VXLabelBMFont::setString(const std::string& string, bool update) {
    // With update, updateLabel lays the new text out itself; laying out the old one first would be wasted.
    if (update) {
        decodeUTF8(string, _initialString);
        updateLabel();
        return;
    }
    // Without update the text goes straight into _string and _initialString is kept, so the next
    // updateLabel starts again from the unwrapped text; wrapToWidth relies on this.
    decodeUTF8(string, _string);
    replaceGlyphs();
}

void VXLabelBMFont::updateLabel() {
    // Every layout starts from the original text, so line feeds inserted by an earlier wrap never
    // pile up.
    _string = _initialString;
    replaceGlyphs();
    // Wrapping reads the sprite positions of the first layout and then lays out again through
    // setString(..., false).
    if (_width > 0) wrapToWidth();
    // Alignment runs last because it uses the final positions and content size.
    if (_alignment == kVXBMFontAlignmentCenter || _alignment == kVXBMFontAlignmentRight) alignLines();
}

void VXLabelBMFont::replaceGlyphs() {
    VXArray* children = this->children();
    // Every glyph is hidden first; glyphSprite shows again only those used, so leftovers from a
    // longer text stay hidden.
    for (uint64_t i = 0; children && i < children->count(); ++i)
        static_cast<VXNode*>(children->objectAtIndex(i))->setVisible(false);
    createFontChars();
}

VXSprite* VXLabelBMFont::glyphSprite(uint64_t index, CGRect rect) {
    // Sprites arrive in tag order, so the child at index usually has that tag.
    VXArray* children = this->children();
    VXSprite* sprite = nullptr;
    if (children && index < children->count()) {
        auto* candidate = static_cast<VXSprite*>(children->objectAtIndex(index));
        if (candidate->tag() == int64_t(index)) sprite = candidate;
    }
    // Falls back to a search by tag when the fast index check misses.
    if (!sprite) sprite = static_cast<VXSprite*>(getChildByTag(int64_t(index)));
    if (sprite) {
        sprite->setVisible(true);
    } else {
        sprite = VXSprite::spriteWithTexture(texture(), rect);
        // z order and tag both equal the index; a new sprite gets the label's current colour
        // state, since no cascade has reached it yet.
        addChild(sprite, int64_t(index), int64_t(index));
        sprite->setOpacityModifyRGB(_opacityModifyRGB);
        sprite->updateDisplayedColor(_displayedColor);
        sprite->updateDisplayedOpacity(_displayedOpacity);
    }
    // The rectangle is in points, and its size doubles as the untrimmed size.
    sprite->setTextureRect(rect, false, rect.size);
    return sprite;
}

void VXLabelBMFont::createFontChars() {
    if (_string.empty() || !_configuration) return;
    const double s = vxContentScaleFactor();
    // A trailing line feed adds no line: "a\nb" has 2 lines, "a\n" has 1.
    int64_t lines = 1;
    for (size_t k = 0; k + 1 < _string.size(); ++k)
        if (_string[k] == kLineFeed) ++lines;
    const int64_t H = _configuration->commonHeight();
    int64_t x = 0;
    // The first line starts highest: with H = 32 and 2 lines it starts at y = 32, the second at 0.
    int64_t y = H * lines - H;
    uint16_t prev = 0xFFFF;
    int64_t longest = 0;
    double lastWidth = 0;
    int64_t lastAdvance = 0;
    for (size_t k = 0; k < _string.size(); ++k) {
        const char16_t c = _string[k];
        if (c == kLineFeed) {
            x = 0;
            y -= H;
            continue;
        }
        const _BMFontDef* glyph = _configuration->fontDefForCharacter(c);
        // A character without a glyph record takes no space, and its tagged sprite, if any, stays
        // hidden.
        if (!glyph) continue;
        const int32_t kern = kerningAmountForFirst(prev, c);
        CGRect rect = glyph->rect;
        // Page rectangles are pixels; dividing by the scale gives points, shifted by the image
        // offset.
        rect = CGRectMake(rect.origin.x / s + _imageOffset.x, rect.origin.y / s + _imageOffset.y, rect.size.width / s,
                          rect.size.height / s);
        VXSprite* sprite = glyphSprite(k, rect);
        // Positions are sprite centres in pixels, then divided by the scale: x = 10, xOffset 1,
        // width 8, kern -2 gives 13; y = 0, H = 32, yOffset 4, height 20 gives 18.
        sprite->setPosition(CGPointMake((double(x + glyph->xOffset) + glyph->rect.size.width * 0.5 + kern) / s,
                                        (double(y + H - glyph->yOffset) - glyph->rect.size.height * 0.5) / s));
        x += glyph->xAdvance + kern;
        prev = c;
        // longest tracks the furthest pen position reached on any line.
        longest = std::max(longest, x);
        lastWidth = glyph->rect.size.width;
        lastAdvance = glyph->xAdvance;
    }
    // Widen by the part of the last glyph's image that reaches past its advance.
    const double w = lastWidth > double(lastAdvance) ? double(longest) + lastWidth - double(lastAdvance) : double(longest);
    // The height is one line height per line, in points.
    setContentSize(CGSizeMake(w / s, double(H * lines) / s));
}

int32_t VXLabelBMFont::kerningAmountForFirst(uint16_t first, uint16_t second) const {
    return _configuration ? _configuration->kerningAmount(first, second) : 0;
}

// Wrapping breaks before a word whose right edge passes the width measured from the
// line's left edge; the word moves whole. A word wider than the width on a line of its
// own stays there unbroken: one break before it, never one per overflowing character.
void VXLabelBMFont::wrapToWidth() {
    // A copy is needed because setString at the end replaces _string.
    const std::u16string text = _string;
    std::u16string multiline;
    std::u16string lastWord;
    // -1 marks a start not yet set for the current line or word.
    double lineStart = -1;
    double wordStart = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i];
        if (isNewline(ch)) {
            multiline += trimmedBlanks(lastWord);
            multiline += ch;
            lastWord.clear();
            wordStart = lineStart = -1;
            continue;
        }
        // Tags match indices of _string, which was laid out from this same text just before.
        auto* sprite = static_cast<VXSprite*>(getChildByTag(int64_t(i)));
        // Hidden sprites belong to characters without glyphs and are treated as absent.
        if (sprite && !sprite->visible()) sprite = nullptr;
        const double halfWidth = sprite ? float(sprite->contentSize().width) / 2 : 0;
        if (sprite) {
            if (wordStart == -1) wordStart = float(sprite->position().x - halfWidth);
            if (lineStart == -1) lineStart = wordStart;
        }
        // A blank ends the word: the word and its blank are flushed to multiline and the next
        // visible glyph starts a new word.
        if (isBlank(ch)) {
            lastWord += ch;
            multiline += lastWord;
            lastWord.clear();
            wordStart = -1;
            continue;
        }
        lastWord += ch;
        // With lineStart 0 and width 100, a glyph centred at 95 and 16 wide ends at 103 and forces
        // a break, but only when the line already holds non-blank text, so a word wider than the
        // width on its own line stays unbroken.
        if (sprite && sprite->position().x + halfWidth - lineStart > _width && lastLineHasContent(multiline)) {
            multiline = trimmedBlanks(multiline);
            multiline += kLineFeed;
            // Later glyphs are measured from the moved word's left edge.
            lineStart = wordStart;
        }
    }
    // The unfinished last word is flushed after the loop.
    multiline += lastWord;
    setString(encodeUTF8(multiline), false);
}

void VXLabelBMFont::alignLines() {
    // The content size holds the width of the widest line from the last layout.
    const double contentWidth = contentSize().width;
    size_t lineBegin = 0;
    // The <= still visits the line after a final newline.
    while (lineBegin <= _string.size()) {
        size_t lineEnd = lineBegin;
        while (lineEnd < _string.size() && !isNewline(_string[lineEnd])) ++lineEnd;
        // The line's width is the right edge of its last visible glyph.
        int64_t lineWidth = 0;
        // Scans backward, skipping hidden sprites, to find the line's rightmost visible glyph.
        for (size_t k = lineEnd; k > lineBegin; --k) {
            auto* last = static_cast<VXSprite*>(getChildByTag(int64_t(k - 1)));
            if (last && last->visible()) {
                lineWidth = int64_t(last->position().x + last->contentSize().width / 2);
                break;
            }
        }
        float shift = 0;
        // With content width 200 and line width 120, centring shifts by 40 and right alignment by
        // 80.
        if (_alignment == kVXBMFontAlignmentCenter) shift = float(contentWidth * 0.5 - double(lineWidth / 2));
        else if (_alignment == kVXBMFontAlignmentRight) shift = float(contentWidth - double(lineWidth));
        for (size_t k = lineBegin; shift != 0 && k < lineEnd; ++k) {
            VXNode* glyph = getChildByTag(int64_t(k));
            if (glyph) glyph->setPosition(CGPointMake(glyph->position().x + shift, glyph->position().y));
        }
        // Past the last line, lineBegin exceeds the size and the loop ends.
        lineBegin = lineEnd + 1;
    }
}

// Settings.

void VXLabelBMFont::setWidth(float width) {
    // A new width reruns the whole layout from the original text.
    _width = width;
    updateLabel();
}

void VXLabelBMFont::setAlignment(int32_t alignment) {
    // Switching back to left alignment is also done by the full relayout from the original text.
    _alignment = alignment;
    updateLabel();
}

bool VXLabelBMFont::setFntFile(const std::string& fntFile) {
    // The same font already loaded needs no work.
    if (fntFile == _fntFile && _configuration) return true;
    // An unreadable font leaves the label as it was: it keeps drawing with its old font.
    VXBMFontConfiguration* configuration = vxCachedFntConfiguration(fntFile);
    VXTexture2D* texture =
        configuration ? VXTextureCache::sharedTextureCache()->addImage(configuration->atlasName()) : nullptr;
    // Returning here leaves the font, texture and glyphs untouched.
    if (!texture) return false;
    _fntFile = fntFile;
    _configuration = configuration;
    setTexture(texture);
    // The glyphs are laid out again from the current _string; wrapping and alignment are not rerun
    // here.
    createFontChars();
    return true;
}

void VXLabelBMFont::setAnchorPoint(CGPoint anchor) {
    // An unchanged anchor skips the relayout.
    if (anchor == anchorPoint()) return;
    VXSpriteBatchNode::setAnchorPoint(anchor);
    createFontChars();
}

// Colour and opacity.

void VXLabelBMFont::setOpacityModifyRGB(bool modify) {
    _opacityModifyRGB = modify;
    VXArray* children = this->children();
    for (uint64_t i = 0; children && i < children->count(); ++i)
        if (auto* child = dynamic_cast<VXRGBAProtocol*>(children->objectAtIndex(i))) child->setOpacityModifyRGB(modify);
}
