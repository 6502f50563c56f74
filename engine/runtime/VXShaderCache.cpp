/*
 * Maps shader keys to linked GL programs. Each entry of kBuiltins is built through buildProgram
 * the first time programForKey misses it, or all at once in loadDefaultShaders. A lookup checks
 * the map first, then the table, and stores whatever buildProgram returned, null included, so a
 * built-in that fails to link is compiled only once. addProgram stores any program under any key,
 * shadowing a built-in with the same key. A separate file-static slot holds the primitives program
 * until drawPrimitivesFree clears it.
 */
#include "engine/runtime/VXShaderCache.h"

// STD
#include <algorithm>
#include <iterator>

// Platform
#include "platform/Log.h"

// Vexel
#include "engine/runtime/VXShaderSources.h"
#include "engine/base/VXSharedInstance.h"
#include "engine/base/VXTypes.h"

namespace {

/// The program held for primitive drawing; nothing in the game fills it.
Ref<VXGLProgram>& primitivesProgram() {
    static Ref<VXGLProgram> program;
    return program;
}

// Bits telling buildProgram which vertex attributes to bind; kPosition | kTexCoord is 5 and binds
// position and texture coordinate but not colour.
enum AttributeSet : unsigned { kPosition = 1, kColor = 2, kTexCoord = 4 };

struct BuiltinProgram {
    const char* key;
    const char* const* vertex;    // addresses: the sources are defined in another translation unit
    const char* const* fragment;
    unsigned attributes;
    // Only the length program overrides this default.
    const char* texCoordName = kVXAttributeNameTexCoord;
};

constexpr BuiltinProgram kBuiltins[] = {
    {kVXShader_PositionTextureColor, &vxPositionTextureColor_vert, &vxPositionTextureColor_frag,
     kPosition | kColor | kTexCoord},
    {kVXShader_PositionTextureColorAlphaTest, &vxPositionTextureColor_vert, &vxPositionTextureColorAlphaTest_frag,
     kPosition | kColor | kTexCoord},
    {kVXShader_PositionColor, &vxPositionColor_vert, &vxPositionColor_frag, kPosition | kColor},
    {kVXShader_PositionTexture, &vxPositionTexture_vert, &vxPositionTexture_frag, kPosition | kTexCoord},
    {kVXShader_PositionTexture_uColor, &vxPositionTexture_vert, &vxPositionTexture_uColor_frag, kPosition | kTexCoord},
    {kVXShader_PositionTextureA8Color, &vxPositionTextureColor_vert, &vxPositionTextureA8Color_frag,
     kPosition | kColor | kTexCoord},
    {kVXShader_Position_uColor, &vxPosition_uColor_vert, &vxPositionColor_frag, kPosition},
    // The length program names its texture coordinate in lower case.
    {kVXShader_PositionLengthTextureColor, &vxPositionLengthTextureColor_vert, &vxPositionLengthTextureColor_frag,
     kPosition | kColor | kTexCoord, "a_texcoord"},
};

/// The built-in program's compiled and linked program; nullptr when it does not link.
Ref<VXGLProgram> buildProgram(const BuiltinProgram& builtin) {
    Ref<VXGLProgram> program = vxNew<VXGLProgram>(
        [&](VXGLProgram& p) { return p.initWithVertexShaderByteArray(*builtin.vertex, *builtin.fragment); });
    if (!program) return nullptr;
    // Each name is bound to its fixed engine slot before link() runs on the program.
    if (builtin.attributes & kPosition) program->addAttribute(kVXAttributeNamePosition, kVXVertexAttrib_Position);
    if (builtin.attributes & kColor) program->addAttribute(kVXAttributeNameColor, kVXVertexAttrib_Color);
    if (builtin.attributes & kTexCoord) program->addAttribute(builtin.texCoordName, kVXVertexAttrib_TexCoords);
    // A program that does not link is no program: asking for it answers none, loudly logged.
    if (!program->link()) return nullptr;
    program->updateUniforms();
    return program;
}

}  // namespace

VXShaderCache* VXShaderCache::sharedShaderCache() { return VXSharedInstance<VXShaderCache>::get(); }

void VXShaderCache::purgeSharedShaderCache() { VXSharedInstance<VXShaderCache>::purge(); }

bool VXShaderCache::init() {
    // Room for the eight built-ins before the map rehashes.
    _programs.reserve(10);
    return true;
}

VXGLProgram* VXShaderCache::programForKey(std::string_view key) const {
    if (const auto found = _programs.find(key); found != _programs.end()) return found->second.get();
    // The projection compares the text of each table key with key, not the pointers; an unknown
    // key stores nothing, so asking again searches the table again.
    const auto builtin = std::ranges::find(kBuiltins, key, &BuiltinProgram::key);
    if (builtin == std::end(kBuiltins)) return nullptr;
    // Stored under the table's key string even when buildProgram answered nullptr, so the next
    // lookup returns null from the map without building.
    return _programs.emplace(builtin->key, buildProgram(*builtin)).first->second.get();
}

void VXShaderCache::addProgram(VXGLProgram* program, const std::string& key) { _programs[key] = program; }

void VXShaderCache::loadDefaultShaders() {
    // Assignment replaces entries already built on demand or added under a built-in key, so each
    // built-in is compiled afresh.
    for (const BuiltinProgram& builtin : kBuiltins) _programs[builtin.key] = buildProgram(builtin);
}

void drawPrimitivesFree() { primitivesProgram().reset(); }
