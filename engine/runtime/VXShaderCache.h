#pragma once
// The process-wide cache of shader programs. Created on first use, which must come
// after the GL context exists and is current: creation compiles and links the eight
// built-in programs. Purged when the director ends; the next use builds them again.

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
    /// Main thread (creation compiles the built-in programs on the current context).
    static VXShaderCache* sharedShaderCache();
    /// Releases the shared cache and its programs.
    static void purgeSharedShaderCache();
    /// Older name of purgeSharedShaderCache.
    static void purgeSharedTextureCache() { purgeSharedShaderCache(); }

    bool init();
    /// nullptr when no program has the key.
    VXGLProgram* programForKey(std::string_view key) const;
    /// Stores the program (retained), replacing any under the key.
    void addProgram(VXGLProgram* program, const std::string& key);
    /// Builds, links and stores the eight built-in programs.
    void loadDefaultShaders();

protected:
    VXShaderCache() = default;

private:
    /// Looked up by any string form, so a key given as text makes no temporary string.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    std::unordered_map<std::string, Ref<VXGLProgram>, KeyHash, std::equal_to<>> _programs;
};

/// Releases the program held for primitive drawing; the director calls it when it ends.
void drawPrimitivesFree();
