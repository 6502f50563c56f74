#pragma once
// One parse of a text by expat, bounded by what it holds: expat allocates through us, every block
// counted as it is taken, and a block the parse may not hold is refused, which ends the parse
// (expat answers it as running out of memory). So hostile markup costs at most what the owner
// allows, whatever expat keeps for it (its copy of the text, its open tags and their names,
// attributes), measured rather than guessed from outside.
//
// What else keeps expat linear on hostile text:
// - The text is handed to expat in one call: fed in pieces, expat 2.5 scans a token cut by a
//   piece's end again from its start with every piece, quadratic in a long comment or tag.
// - No DTD is read: an internal subset, which would declare entities or attribute defaults that
//   every element repeats, ends the parse, as does an entity expat cannot find because the DTD it
//   would be declared in is not read. So no text expands, and nothing is loaded from elsewhere.
// - The parse stops at the owner's first fault, from inside the event that finds it.

// STD
#include <cstddef>
#include <cstdint>
#include <string_view>

// expat
#include <expat.h>

// Platform
#include "platform/plist/ReadFault.h"

namespace platform::plist {

class ExpatParse {
public:
    virtual ~ExpatParse() = default;

    /// Parses text, its events going to the subclass until it stops the parse with a fault.
    /// The fault that ended it; TooManyBytes when expat would have held more than mayHold allows;
    /// NotAList for text expat refuses; None for a whole parse.
    Fault parse(const char* text, size_t length);

protected:
    /// An element starts; its name as expat gives it, NUL-terminated.
    virtual void start(const char* name) = 0;
    /// The innermost open element ends: expat ends elements in the order they opened.
    virtual void end() = 0;
    /// Text between tags, in the pieces expat hands over.
    virtual void text(std::string_view piece) = 0;
    /// Whether the parse may hold bytes in expat's blocks, as expat is about to take one more (or
    /// a larger one, the old one held beside it for a moment), with a step of room ahead so that
    /// its next small blocks need not ask; false refuses the block.
    virtual bool mayHold(uint64_t bytes) = 0;

    /// Ends the parse at its first fault; expat may still report the end of an empty element, or
    /// more of the text it is converting, which are then ignored.
    void stop(Fault fault) {
        if (fault != Fault::None && _fault == Fault::None) stopParser(fault);
    }
    bool stopped() const { return _fault != Fault::None; }
    /// What expat may hold before it asks mayHold again, in bytes: its blocks, each as malloc
    /// takes it, and the room granted ahead of them.
    uint64_t grantedBytes() const { return _granted; }
    /// Whether text reaches text(): a parse that has no use for some text spares expat the calls.
    void receiveText(bool receive);

private:
    struct Blocks;
    void stopParser(Fault fault);
    /// Whether expat may take a block of bytes more, asking mayHold when it passes what was granted.
    bool mayTake(uint64_t bytes);
    static void XMLCALL onStart(void* self, const XML_Char* name, const XML_Char** attributes);
    static void XMLCALL onEnd(void* self, const XML_Char*);
    static void XMLCALL onText(void* self, const XML_Char* text, int length);
    static void XMLCALL onDoctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int internalSubset);
    static void XMLCALL onSkippedEntity(void* self, const XML_Char*, int);

    XML_Parser _parser = nullptr;
    Fault _fault = Fault::None;
    uint64_t _expatBytes = 0;
    uint64_t _granted = 0;  // what mayHold allowed last, from which expat takes without asking
    bool _refusedABlock = false;
};

}  // namespace platform::plist
