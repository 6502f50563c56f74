#include "platform/plist/ExpatParse.h"

// STD
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>

// Platform
#include "platform/plist/HeldBytes.h"

namespace platform::plist {

namespace {

/// The parse whose expat is running on this thread: expat's allocator is given no context, and
/// a new block is counted against the parse that asks for it.
thread_local ExpatParse* tParsing = nullptr;

/// What each block carries before expat's bytes: its parse and what it holds. Sixteen bytes, so
/// expat's bytes keep malloc's alignment.
struct alignas(16) BlockHeader {
    ExpatParse* parse;
    uint64_t held;  // the block as malloc takes it, header included
};

struct ParserFree {
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

}  // namespace

// expat's allocator: malloc's, with each block counted against its parse.
struct ExpatParse::Blocks {
    static void* allocate(size_t size) {
        ExpatParse& parse = *tParsing;
        if (size > SIZE_MAX - sizeof(BlockHeader)) return nullptr;
        const uint64_t held = heapBytes(sizeof(BlockHeader) + size);
        if (!parse.mayTake(held)) return nullptr;
        auto* const header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
        return header ? counted(parse, header, held) : nullptr;
    }

    static void* reallocate(void* bytes, size_t size) {
        if (!bytes) return allocate(size);
        BlockHeader* const old = static_cast<BlockHeader*>(bytes) - 1;
        ExpatParse& parse = *old->parse;
        if (size > SIZE_MAX - sizeof(BlockHeader)) return nullptr;
        const uint64_t before = old->held, held = heapBytes(sizeof(BlockHeader) + size);
        // A block that grows may move: the old one is held beside the new for a moment.
        if (held > before && !parse.mayTake(held)) return nullptr;
        auto* const header = static_cast<BlockHeader*>(std::realloc(old, sizeof(BlockHeader) + size));
        if (!header) return nullptr;
        parse._expatBytes -= before;
        return counted(parse, header, held);
    }

    static void release(void* bytes) {
        if (!bytes) return;
        BlockHeader* const header = static_cast<BlockHeader*>(bytes) - 1;
        header->parse->_expatBytes -= header->held;
        std::free(header);
    }

    static void* counted(ExpatParse& parse, BlockHeader* header, uint64_t held) {
        parse._expatBytes += held;
        *header = {&parse, held};
        return header + 1;
    }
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
