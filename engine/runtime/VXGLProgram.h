#pragma once
// A GL program made from a vertex and a fragment source, with the engine's precision
// line and built-in uniform header prepended. Before each draw a node calls
// setUniformsForBuiltins, which sends the model-view-projection matrix (from the
// matrix stacks) and, when the program uses them, time and random values.
//
// Every uniform setter goes through a per-location cache of the last value sent, so an
// unchanged value costs a lookup and a compare instead of a GL call. The cache stores
// each value's size: a location later set with a larger value grows its copy.
//
// Main thread, with the main context current.

// STD
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// Vexel
#include "engine/runtime/VXGLStateCache.h"
#include "engine/base/VXObject.h"
#include "platform/GL.h"

/// Attribute names every program binds to the indices of VXVertexAttrib.
inline constexpr const char* kVXAttributeNamePosition = "a_position";
inline constexpr const char* kVXAttributeNameColor = "a_color";
inline constexpr const char* kVXAttributeNameTexCoord = "a_texCoord";

/// Built-in uniform names, in the order of VXGLProgram's _uniforms.
inline constexpr const char* kVXUniformPMatrix_s = "VX_PMatrix";
inline constexpr const char* kVXUniformMVMatrix_s = "VX_MVMatrix";
inline constexpr const char* kVXUniformMVPMatrix_s = "VX_MVPMatrix";
inline constexpr const char* kVXUniformTime_s = "VX_Time";
inline constexpr const char* kVXUniformSinTime_s = "VX_SinTime";
inline constexpr const char* kVXUniformCosTime_s = "VX_CosTime";
inline constexpr const char* kVXUniformRandom01_s = "VX_Random01";
inline constexpr const char* kVXUniformSampler_s = "VX_Texture0";
/// Per-node uniforms of some built-in programs.
inline constexpr const char* kVXUniformAlphaTestValue = "VX_AlphaValue";
inline constexpr const char* kVXUniformColor = "u_color";
inline constexpr const char* kVXUniformPointSize = "u_pointSize";

enum VXUniform : int {
    kVXUniformPMatrix,
    kVXUniformMVMatrix,
    kVXUniformMVPMatrix,
    kVXUniformTime,
    kVXUniformSinTime,
    kVXUniformCosTime,
    kVXUniformRandom01,
    kVXUniformSampler,
    kVXUniform_MAX,
};

class VXGLProgram : public VXObject {
    VX_CLASS(VXGLProgram)

public:
    /// Autoreleased program from zero-terminated sources (either may be null); not yet linked.
    static VXGLProgram* programWithVertexShaderByteArray(const char* vShaderByteArray, const char* fShaderByteArray);
    /// As above from two resource files; nullptr when neither resolves.
    static VXGLProgram* programWithVertexShaderFilename(const std::string& vShaderFilename, const std::string& fShaderFilename);

    /// Creates the program and compiles and attaches each present source. A source that
    /// does not compile stops the process after logging its info log.
    bool initWithVertexShaderByteArray(const char* vShaderByteArray, const char* fShaderByteArray);
    bool initWithVertexShaderFilename(const std::string& vShaderFilename, const std::string& fShaderFilename);

    /// Binds an attribute name to an index; call before link.
    void addAttribute(const char* attributeName, GLuint index);
    /// Links and deletes both shaders. Answers NO (and logs the program's info log) when GL reports a failed link.
    bool link();
    /// After link: looks up the built-in uniforms, sets the flags, uses the program and points VX_Texture0 at unit 0.
    void updateUniforms();
    void use();
    /// Sends the built-in uniforms this program declares, from the matrix-stack tops, the director's clock and random().
    void setUniformsForBuiltins();
    /// Older name of setUniformsForBuiltins.
    void setUniformForModelViewProjectionMatrix() { setUniformsForBuiltins(); }

    /// −1 when the program lacks the uniform.
    GLint uniformLocationForName(const char* name) const;
    /// Typed setters: each reaches GL only when the value differs from the last one sent to location.
    /// A location below 0 never reaches GL.
    void setUniformLocationWithI1(GLint location, GLint i1);
    void setUniformLocationWithF1(GLint location, GLfloat f1);
    void setUniformLocationWithF1(GLint location, GLfloat f1, GLfloat f2);
    void setUniformLocationWithF1(GLint location, GLfloat f1, GLfloat f2, GLfloat f3);
    void setUniformLocationWithF1(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4);
    void setUniformLocationWith2fv(GLint location, const GLfloat* floats, GLsizei numberOfArrays);
    void setUniformLocationWith3fv(GLint location, const GLfloat* floats, GLsizei numberOfArrays);
    void setUniformLocationWith4fv(GLint location, const GLfloat* floats, GLsizei numberOfArrays);
    /// Column-major matrices, not transposed.
    void setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrixArray, GLsizei numberOfMatrices);
    /// The cache: YES when data differs from what location last held (and remembers it); NO for location < 0.
    bool updateUniformLocation(GLint location, const void* data, size_t bytes);

    /// GL info logs; none when GL has nothing to say. The shader logs are none after link.
    std::optional<std::string> vertexShaderLog() const;
    std::optional<std::string> fragmentShaderLog() const;
    std::optional<std::string> programLog() const;

    GLuint program() const { return _program; }
    /// Location of a built-in uniform (−1 when absent).
    GLint uniform(VXUniform which) const { return _uniforms[which]; }
    bool usesTime() const { return _flags.usesTime; }
    bool usesMVP() const { return _flags.usesMVP; }
    bool usesMV() const { return _flags.usesMV; }
    bool usesRandom() const { return _flags.usesRandom; }
    /// YES when the model-view-projection matrix and the sampler are its only uniforms, so
    /// draws of several nodes can share it with vertices already in projection space.
    bool sendsOnlyMVP() const { return _flags.onlyMVP; }

    /// "<VXGLProgram = 0x… | Program = 1, VertexShader = 0, FragmentShader = 0>"
    std::string description() const override;

protected:
    VXGLProgram() = default;
    ~VXGLProgram() override;

private:
    bool compileShader(GLuint* shader, GLenum type, const char* source);

    /// Last bytes sent per uniform location.
    std::unordered_map<GLint, std::vector<uint8_t>> _hashForUniforms;
    GLuint _program = 0;
    GLuint _vertShader = 0, _fragShader = 0;
    VXGLGeneration _generation;  ///< of the program and shader names
    GLint _uniforms[kVXUniform_MAX] = {-1, -1, -1, -1, -1, -1, -1, -1};
    struct {
        bool usesTime : 1 = false;
        bool usesMVP : 1 = false;
        bool usesMV : 1 = false;
        bool usesRandom : 1 = false;
        bool onlyMVP : 1 = false;
    } _flags;
};
