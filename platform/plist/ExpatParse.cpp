#include "platform/plist/ExpatParse.h"

// STD
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>

// glibc: malloc_usable_size
#include <malloc.h>

// Platform
#include "platform/plist/HeldBytes.h"

namespace platform::plist {

namespace {

/// The parse whose expat is running on this thread, from the parser's making to its freeing:
/// expat's allocator is given no context.
thread_local ExpatParse* tParsing = nullptr;

struct ParserFree {
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

}  // namespace

// expat's allocator: malloc's, with each block counted against its parse as malloc holds it. A
// block's size is malloc's own record of it: a size carried beside each of expat's many small
// blocks would make each a size class larger, and its parse slower by a fifth.
struct ExpatParse::Blocks {
    static void* allocate(size_t size) {
        ExpatParse& parse = *tParsing;
        if (!parse.mayTake(heapBytes(size))) return nullptr;
        void* const block = std::malloc(size);
        if (block) parse._expatBytes += heldBy(block);
        return block;
    }

    static void* reallocate(void* block, size_t size) {
        if (!block) return allocate(size);
        ExpatParse& parse = *tParsing;
        const uint64_t before = heldBy(block), after = heapBytes(size);
        // A block that grows may move: the old one is held beside the new for a moment.
        if (after > before && !parse.mayTake(after)) return nullptr;
        void* const moved = std::realloc(block, size);
        if (moved) parse._expatBytes = parse._expatBytes - before + heldBy(moved);
        return moved;
    }

    static void release(void* block) {
        if (!block) return;
        tParsing->_expatBytes -= heldBy(block);
        std::free(block);
    }

    /// What a block holds of the heap: what it can hold, and malloc's header.
    static uint64_t heldBy(void* block) { return malloc_usable_size(block) + sizeof(size_t); }
};

bool ExpatParse::mayTake(uint64_t bytes) {
    if (_expatBytes + bytes <= _granted) return true;
    // Asked for in steps: expat takes a block for each name it keeps (an attribute's, say), and
    // each then costs a comparison. A text is refused at most a step before its blocks would
    // pass the parse's bound.
    constexpr uint64_t kStep = 64 * 1024;
    if (!mayHold(_expatBytes + bytes + kStep)) {
        _refusedABlock = true;
        return false;
    }
    _granted = _expatBytes + bytes + kStep;
    return true;
}

Fault ExpatParse::parse(const char* text, size_t length) {
    static const XML_Memory_Handling_Suite kBlocks = {Blocks::allocate, Blocks::reallocate, Blocks::release};
    struct Parsing {
        ExpatParse* outer;
        explicit Parsing(ExpatParse* parse) : outer(std::exchange(tParsing, parse)) {}
        ~Parsing() { tParsing = outer; }
    } parsing(this);
    const std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate_MM(nullptr, &kBlocks, nullptr));
    if (!parser) return _refusedABlock ? Fault::TooManyBytes : Fault::NotAList;
    _parser = parser.get();
    XML_SetUserData(_parser, this);
    XML_SetElementHandler(_parser, onStart, onEnd);
    XML_SetCharacterDataHandler(_parser, onText);
    XML_SetStartDoctypeDeclHandler(_parser, onDoctype);
    XML_SetSkippedEntityHandler(_parser, onSkippedEntity);
    XML_SetParamEntityParsing(_parser, XML_PARAM_ENTITY_PARSING_NEVER);
    const XML_Status status = XML_Parse(_parser, text, int(length), XML_TRUE);
    _parser = nullptr;
    if (_fault != Fault::None) return _fault;
    if (_refusedABlock) return Fault::TooManyBytes;
    return status == XML_STATUS_OK ? Fault::None : Fault::NotAList;
}

void ExpatParse::receiveText(bool receive) { XML_SetCharacterDataHandler(_parser, receive ? onText : nullptr); }

void ExpatParse::stopParser(Fault fault) {
    _fault = fault;
    XML_StopParser(_parser, XML_FALSE);
}

void XMLCALL ExpatParse::onStart(void* self, const XML_Char* name, const XML_Char**) {
    auto& parse = *static_cast<ExpatParse*>(self);
    if (!parse.stopped()) parse.start(name);
}

void XMLCALL ExpatParse::onEnd(void* self, const XML_Char*) {
    auto& parse = *static_cast<ExpatParse*>(self);
    if (!parse.stopped()) parse.end();
}

void XMLCALL ExpatParse::onText(void* self, const XML_Char* text, int length) {
    auto& parse = *static_cast<ExpatParse*>(self);
    if (!parse.stopped()) parse.text(std::string_view(text, size_t(length)));
}

void XMLCALL ExpatParse::onDoctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int internalSubset) {
    if (internalSubset) static_cast<ExpatParse*>(self)->stop(Fault::NotAList);
}

void XMLCALL ExpatParse::onSkippedEntity(void* self, const XML_Char*, int) {
    static_cast<ExpatParse*>(self)->stop(Fault::NotAList);
}

}  // namespace platform::plist
