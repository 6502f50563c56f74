#pragma once
// The process-wide cache of shader programs. Each of the eight built-in programs is compiled
// and linked the first time it is asked for, so a screen that draws with two of them
// (the title's first frame) waits for two; asking, like creating the cache, must come after
// the GL context exists and is current. Purged when the director ends; the next use builds
// the programs again.

// STD
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

// Vexel
#include "engine/runtime/VXGLProgram.h"
#include "engine/base/VXObject.h"

/// Keys of the built-in programs.
inline constexpr const char* kVXShader_PositionTextureColor = "ShaderPositionTextureColor";
inline constexpr const char* kVXShader_PositionTextureColorAlphaTest = "ShaderPositionTextureColorAlphaTest";
inline constexpr const char* kVXShader_PositionColor = "ShaderPositionColor";
inline constexpr const char* kVXShader_PositionTexture = "ShaderPositionTexture";
inline constexpr const char* kVXShader_PositionTexture_uColor = "ShaderPositionTexture_uColor";
inline constexpr const char* kVXShader_PositionTextureA8Color = "ShaderPositionTextureA8Color";
inline constexpr const char* kVXShader_Position_uColor = "ShaderPosition_uColor";
inline constexpr const char* kVXShader_PositionLengthTextureColor = "ShaderPositionLengthTextureColor";

class VXShaderCache : public VXObject {
    VX_CLASS(VXShaderCache)

public:
    /// Main thread; each built-in program is compiled on the current context when first asked for.
    static VXShaderCache* sharedShaderCache();
    /// Releases the shared cache and its programs.
    static void purgeSharedShaderCache();
    /// Older name of purgeSharedShaderCache.
    static void purgeSharedTextureCache() { purgeSharedShaderCache(); }

    bool init();
    /// The program stored under key, a built-in one built now on first request; nullptr when
    /// no program has the key or the built-in one did not link.
    VXGLProgram* programForKey(std::string_view key) const;
    /// Stores the program (retained), replacing any under the key.
    void addProgram(VXGLProgram* program, const std::string& key);
    /// Builds, links and stores the eight built-in programs at once (each is otherwise built on first request).
    void loadDefaultShaders();

protected:
    VXShaderCache() = default;

private:
    /// Looked up by any string form, so a key given as text makes no temporary string.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    /// Built-in programs join on first request: a lookup may add one. A built-in program that
    /// did not link is kept as null, so it is compiled and logged once.
    mutable std::unordered_map<std::string, Ref<VXGLProgram>, KeyHash, std::equal_to<>> _programs;
};

/// Releases the program held for primitive drawing; the director calls it when it ends.
void drawPrimitivesFree();
