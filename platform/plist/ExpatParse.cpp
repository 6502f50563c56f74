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

/// What each block carries before expat's bytes: its parse and its size. Sixteen bytes, so
/// expat's bytes keep malloc's alignment.
struct alignas(16) BlockHeader {
    ExpatParse* parse;
    size_t size;
};

struct ParserFree {
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

}  // namespace

// expat's allocator: malloc's, with each block counted against its parse.
struct ExpatParse::Blocks {
    static void* allocate(size_t size) { return take(*tParsing, nullptr, size); }

    static void* reallocate(void* bytes, size_t size) {
        if (!bytes) return allocate(size);
        BlockHeader* header = static_cast<BlockHeader*>(bytes) - 1;
        return take(*header->parse, header, size);
    }

    static void release(void* bytes) {
        if (!bytes) return;
        BlockHeader* header = static_cast<BlockHeader*>(bytes) - 1;
        header->parse->_expatBytes -= heldBy(header->size);
        std::free(header);
    }

    /// A block of size bytes for parse, in place of old (when not null).
    static void* take(ExpatParse& parse, BlockHeader* old, size_t size) {
        if (size > SIZE_MAX - sizeof(BlockHeader)) return nullptr;
        const uint64_t before = old ? heldBy(old->size) : 0, after = heldBy(size);
        // A block that grows may move: the old one is held beside the new for a moment.
        if (after > before && parse._expatBytes + after > parse._granted) {
            const uint64_t granted = parse._expatBytes + after + kGrantedStep;
            if (!parse.mayHold(granted)) {
                parse._refusedABlock = true;
                return nullptr;
            }
            parse._granted = granted;
        }
        void* const block = old ? std::realloc(old, sizeof(BlockHeader) + size) : std::malloc(sizeof(BlockHeader) + size);
        if (!block) return nullptr;
        parse._expatBytes = parse._expatBytes - before + after;
        auto* header = static_cast<BlockHeader*>(block);
        *header = {&parse, size};
        return header + 1;
    }

    /// What a parse asks to hold ahead of expat's blocks: expat takes one for each name it keeps
    /// (an attribute's, say), and asked in steps, each costs a comparison. A text is refused at
    /// most this much before its blocks would pass the parse's bound.
    static constexpr uint64_t kGrantedStep = 64 * 1024;

    static uint64_t heldBy(size_t size) { return heapBytes(sizeof(BlockHeader) + size); }
};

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
