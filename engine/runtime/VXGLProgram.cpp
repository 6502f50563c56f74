/*
 * Builds GL programs from in-memory or resource-file sources and sends their uniform values
 * through a per-location cache. compileShader moves the derivatives extension directive to the
 * front and prepends a precision line and the built-in uniform header to each source. The caller
 * then binds attributes, links (which deletes both shaders) and calls updateUniforms, which looks
 * up the built-in locations and sets the flags that setUniformsForBuiltins reads at each draw.
 * Every typed setter goes through updateUniformLocation, which skips the GL call when the bytes
 * are unchanged; the destructor deletes GL names only while _generation reports them current.
 */
#include "engine/runtime/VXGLProgram.h"

// STD
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

// Platform
#include "platform/Log.h"

// Vexel
#include "engine/runtime/VXDirector.h"
#include "engine/base/VXFileUtils.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/base/vxMatrixStack.h"

namespace {

// Matched as exact text by find, so a directive spelled with other spacing is not hoisted and
// stays where it was written.
constexpr const char* kDerivativesDirective = "#extension GL_OES_standard_derivatives : enable";

/// Declared in every stage so any program may read them; GL drops the ones a program does not use.
constexpr const char* kBuiltinUniformHeader =
    "uniform mat4 VX_PMatrix;\n"
    "uniform mat4 VX_MVMatrix;\n"
    "uniform mat4 VX_MVPMatrix;\n"
    "uniform vec4 VX_Time;\n"
    "uniform vec4 VX_SinTime;\n"
    "uniform vec4 VX_CosTime;\n"
    "uniform vec4 VX_Random01;\n"
    "//VX INCLUDES END\n\n";

/// A GL info log (shader or program), or none when GL has nothing to say.
std::optional<std::string> infoLog(GLuint object, void (*lengthQuery)(GLuint, GLenum, GLint*),
                                   void (*logQuery)(GLuint, GLsizei, GLsizei*, GLchar*)) {
    // A zero name gives none without asking GL; link zeroes both shader names, so the shader logs
    // are none from then on.
    if (object == 0) return std::nullopt;
    GLint length = 0;
    lengthQuery(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating zero, so an empty log reports 0 and gives none.
    if (length < 1) return std::nullopt;
    std::string log(static_cast<size_t>(length), '\0');
    GLsizei written = 0;
    logQuery(object, length, &written, log.data());
    // written leaves out the terminator; for the log "err" length is 4, written is 3, and the
    // string ends as three characters.
    log.resize(static_cast<size_t>(written));
    return log;
}

/// The extension directive must precede every other token, so it is moved to the front.
std::pair<std::string, std::string> hoistDerivativesDirective(const char* source) {
    std::string body = source;
    // Example: "A\n<directive>\nB" gives the body "A\n\n\nB" and the front "<directive>\n"; a
    // source without it gives an empty front and the source unchanged.
    size_t at = body.find(kDerivativesDirective);
    if (at == std::string::npos) return {"", std::move(body)};
    // "\n" in place of each occurrence keeps the line numbers of compile errors.
    while (at != std::string::npos) {
        body.replace(at, std::strlen(kDerivativesDirective), "\n");
        // Searching from at + 1 steps past the "\n" just written at position at.
        at = body.find(kDerivativesDirective, at + 1);
    }
    return {std::string(kDerivativesDirective) + "\n", std::move(body)};
}

/// The whole resource file, or none when it does not resolve or cannot be read.
std::optional<std::string> readShaderFile(const std::string& filename) {
    // An empty path means the name did not resolve to any resource.
    const std::string path = VXFileUtils::sharedFileUtils()->fullPathForFilenameIgnoringResolutions(filename);
    if (path.empty()) return std::nullopt;
    // Binary mode hands the bytes to GL without newline translation.
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

VXGLProgram* VXGLProgram::programWithVertexShaderByteArray(const char* vShaderByteArray, const char* fShaderByteArray) {
    return vxCreate<VXGLProgram>(
        [&](VXGLProgram& p) { return p.initWithVertexShaderByteArray(vShaderByteArray, fShaderByteArray); });
}

VXGLProgram* VXGLProgram::programWithVertexShaderFilename(const std::string& vShaderFilename,
                                                          const std::string& fShaderFilename) {
    return vxCreate<VXGLProgram>(
        [&](VXGLProgram& p) { return p.initWithVertexShaderFilename(vShaderFilename, fShaderFilename); });
}

bool VXGLProgram::initWithVertexShaderByteArray(const char* vShaderByteArray, const char* fShaderByteArray) {
    // GL answers 0 when no program can be created, for instance with no context current.
    _program = glCreateProgram();
    if (_program == 0) {
        logLine("VXGLProgram: cannot create a program (no current GL context?)");
        return false;
    }
    // A null source is skipped; a program with one stage is left for link to judge.
    if (vShaderByteArray && !compileShader(&_vertShader, GL_VERTEX_SHADER, vShaderByteArray)) return false;
    if (fShaderByteArray && !compileShader(&_fragShader, GL_FRAGMENT_SHADER, fShaderByteArray)) return false;
    // Only stages that compiled have a nonzero name, so only those are attached.
    if (_vertShader) glAttachShader(_program, _vertShader);
    if (_fragShader) glAttachShader(_program, _fragShader);
    return true;
}

bool VXGLProgram::initWithVertexShaderFilename(const std::string& vShaderFilename, const std::string& fShaderFilename) {
    const std::optional<std::string> vertex = readShaderFile(vShaderFilename);
    const std::optional<std::string> fragment = readShaderFile(fShaderFilename);
    // Only both files failing stops here; when just one is readable, its stage is built and the
    // other passes as null.
    if (!vertex && !fragment) {
        logLine("VXGLProgram: cannot read '%s' or '%s'", vShaderFilename.c_str(), fShaderFilename.c_str());
        return false;
    }
    // The optionals outlive this call, so the c_str pointers stay valid while the sources compile.
    return initWithVertexShaderByteArray(vertex ? vertex->c_str() : nullptr, fragment ? fragment->c_str() : nullptr);
}

bool VXGLProgram::compileShader(GLuint* shader, GLenum type, const char* source) {
    if (!source) return false;
    const auto [front, body] = hoistDerivativesDirective(source);
    // Vertex stages get highp floats, fragment stages mediump.
    const char* precision = type == GL_VERTEX_SHADER ? "precision highp float;\n" : "precision mediump float;\n";
    // The order matters: the directive (or an empty string) first, then precision, the header and
    // the body; the null lengths below make GL read each string up to its zero.
    const char* strings[] = {front.c_str(), precision, kBuiltinUniformHeader, body.c_str()};

    *shader = glCreateShader(type);
    glShaderSource(*shader, 4, strings, nullptr);
    glCompileShader(*shader);
    GLint status = 0;
    glGetShaderiv(*shader, GL_COMPILE_STATUS, &status);
    // A failed compile logs and aborts, so a false return is never reached for a compile error.
    if (status == 0) {
        // A built-in source that does not compile is a broken build: nothing can draw.
        const std::optional<std::string> log = infoLog(*shader, glGetShaderiv, glGetShaderInfoLog);
        logLine("VXGLProgram: cannot compile %s shader: %s", type == GL_VERTEX_SHADER ? "vertex" : "fragment",
                log ? log->c_str() : "(no log)");
        std::abort();
    }
    return status == GL_TRUE;
}

void VXGLProgram::addAttribute(const char* attributeName, GLuint index) {
    // The binding takes effect only at the next link.
    glBindAttribLocation(_program, index, attributeName);
}

bool VXGLProgram::link() {
    glLinkProgram(_program);
    // Both shaders go whether or not the link succeeded; zeroing the names keeps the destructor
    // and the shader logs from touching them again.
    for (GLuint* shader : {&_vertShader, &_fragShader}) {
        if (*shader) glDeleteShader(*shader);
        *shader = 0;
    }
    GLint status = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &status);
    if (status != GL_TRUE) {
        const std::optional<std::string> log = programLog();
        logLine("VXGLProgram: cannot link program %u: %s", _program, log ? log->c_str() : "(no log)");
        return false;
    }
    return true;
}

void VXGLProgram::updateUniforms() {
    // The order must match VXUniform, since index i of this table fills _uniforms[i].
    static constexpr const char* names[kVXUniform_MAX] = {
        kVXUniformPMatrix_s, kVXUniformMVMatrix_s, kVXUniformMVPMatrix_s, kVXUniformTime_s,
        kVXUniformSinTime_s, kVXUniformCosTime_s,  kVXUniformRandom01_s,  kVXUniformSampler_s,
    };
    // Each name the linked program lacks, or drops as unused, gets −1.
    for (int i = 0; i < kVXUniform_MAX; ++i) _uniforms[i] = glGetUniformLocation(_program, names[i]);

    _flags.usesTime = _uniforms[kVXUniformTime] != -1 || _uniforms[kVXUniformSinTime] != -1 ||
                      _uniforms[kVXUniformCosTime] != -1;
    _flags.usesMVP = _uniforms[kVXUniformMVPMatrix] != -1;
    // The separate matrices count as used only when both are present.
    _flags.usesMV = _uniforms[kVXUniformMVMatrix] != -1 && _uniforms[kVXUniformPMatrix] != -1;
    _flags.usesRandom = _uniforms[kVXUniformRandom01] != -1;
    GLint activeUniforms = 0;
    glGetProgramiv(_program, GL_ACTIVE_UNIFORMS, &activeUniforms);
    // Example: a program whose only active uniforms are VX_MVPMatrix and VX_Texture0 reports 2 and
    // 1 + 1 = 2, so onlyMVP is set; adding u_color makes 3 and clears it.
    _flags.onlyMVP = _flags.usesMVP && !_flags.usesMV && !_flags.usesTime && !_flags.usesRandom &&
                     activeUniforms == 1 + (_uniforms[kVXUniformSampler] != -1 ? 1 : 0);

    // glUniform acts on the program in use, so the program is used before the sampler is set.
    use();
    // Without a sampler the location is −1 and nothing reaches GL.
    setUniformLocationWithI1(_uniforms[kVXUniformSampler], 0);
}

void VXGLProgram::use() { glStateUseProgram(_program); }

void VXGLProgram::setUniformsForBuiltins() {
    vxMat4 projection, modelview;
    getMatrix(VX_PROJECTION, &projection);
    getMatrix(VX_MODELVIEW, &modelview);

    if (_flags.usesMVP) {
        vxMat4 mvp;
        // mvp = projection × modelview, the product the header's VX_MVPMatrix expects.
        mat4Multiply(&mvp, &projection, &modelview);
        setUniformLocationWithMatrix4fv(_uniforms[kVXUniformMVPMatrix], mvp.mat, 1);
    }
    if (_flags.usesMV) {
        setUniformLocationWithMatrix4fv(_uniforms[kVXUniformPMatrix], projection.mat, 1);
        setUniformLocationWithMatrix4fv(_uniforms[kVXUniformMVMatrix], modelview.mat, 1);
    }
    if (_flags.usesTime) {
        // Animation time, frames × interval: it stands still while the director is paused.
        const VXDirector* director = VXDirector::sharedDirector();
        // Example: 120 frames at an interval of 1/60 give time 2, so VX_Time is (0.2, 2, 4, 8) and
        // VX_SinTime is the sines of 0.25, 0.5, 1 and 2.
        const float time = static_cast<float>(static_cast<double>(director->totalFrames()) * director->animationInterval());
        setUniformLocationWithF1(_uniforms[kVXUniformTime], time / 10.0f, time, time * 2, time * 4);
        setUniformLocationWithF1(_uniforms[kVXUniformSinTime], std::sin(time / 8.0f), std::sin(time / 4.0f),
                                 std::sin(time / 2.0f), std::sin(time));
        setUniformLocationWithF1(_uniforms[kVXUniformCosTime], std::cos(time / 8.0f), std::cos(time / 4.0f),
                                 std::cos(time / 2.0f), std::cos(time));
    }
    if (_flags.usesRandom) {
        float r[4];
        // random() returns values from 0 to 2^31 − 1, so dividing by 2^31 keeps each value in [0,
        // 1).
        for (float& value : r) value = static_cast<float>(random()) / 2147483648.0f;
        setUniformLocationWithF1(_uniforms[kVXUniformRandom01], r[0], r[1], r[2], r[3]);
    }
}

GLint VXGLProgram::uniformLocationForName(const char* name) const { return glGetUniformLocation(_program, name); }

void VXGLProgram::setUniformLocationWithI1(GLint location, GLint i1) {
    // The value is compared as its raw bytes; only a changed value reaches GL.
    if (updateUniformLocation(location, &i1, sizeof i1)) glUniform1i(location, i1);
}

void VXGLProgram::setUniformLocationWithF1(GLint location, GLfloat f1) {
    if (updateUniformLocation(location, &f1, sizeof f1)) glUniform1f(location, f1);
}

void VXGLProgram::setUniformLocationWithF1(GLint location, GLfloat f1, GLfloat f2) {
    const GLfloat floats[] = {f1, f2};
    if (updateUniformLocation(location, floats, sizeof floats)) glUniform2f(location, f1, f2);
}

void VXGLProgram::setUniformLocationWithF1(GLint location, GLfloat f1, GLfloat f2, GLfloat f3) {
    const GLfloat floats[] = {f1, f2, f3};
    if (updateUniformLocation(location, floats, sizeof floats)) glUniform3f(location, f1, f2, f3);
}

void VXGLProgram::setUniformLocationWithF1(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4) {
    const GLfloat floats[] = {f1, f2, f3, f4};
    if (updateUniformLocation(location, floats, sizeof floats)) glUniform4f(location, f1, f2, f3, f4);
}

void VXGLProgram::setUniformLocationWith2fv(GLint location, const GLfloat* floats, GLsizei numberOfArrays) {
    // The cached size follows the count: 3 arrays of 2 floats are 24 bytes.
    if (updateUniformLocation(location, floats, sizeof(GLfloat) * 2 * numberOfArrays))
        glUniform2fv(location, numberOfArrays, floats);
}

void VXGLProgram::setUniformLocationWith3fv(GLint location, const GLfloat* floats, GLsizei numberOfArrays) {
    if (updateUniformLocation(location, floats, sizeof(GLfloat) * 3 * numberOfArrays))
        glUniform3fv(location, numberOfArrays, floats);
}

void VXGLProgram::setUniformLocationWith4fv(GLint location, const GLfloat* floats, GLsizei numberOfArrays) {
    if (updateUniformLocation(location, floats, sizeof(GLfloat) * 4 * numberOfArrays))
        glUniform4fv(location, numberOfArrays, floats);
}

void VXGLProgram::setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrixArray, GLsizei numberOfMatrices) {
    if (updateUniformLocation(location, matrixArray, sizeof(GLfloat) * 16 * numberOfMatrices))
        glUniformMatrix4fv(location, numberOfMatrices, GL_FALSE, matrixArray);
}

// The cache belongs to this object, so each program keeps its own last values per location.
bool VXGLProgram::updateUniformLocation(GLint location, const void* data, size_t bytes) {
    if (location < 0) return false;
    const auto* begin = static_cast<const uint8_t*>(data);
    // operator[] gives a new location an empty entry, so the first nonzero-sized value always
    // differs and reaches GL; a zero-byte value matches that empty entry and never does.
    std::vector<uint8_t>& stored = _hashForUniforms[location];
    // A different size is a different value (and the copy resizes): never compare or copy past either end.
    if (stored.size() == bytes && std::memcmp(stored.data(), data, bytes) == 0) return false;
    stored.assign(begin, begin + bytes);
    return true;
}

std::optional<std::string> VXGLProgram::vertexShaderLog() const {
    return infoLog(_vertShader, glGetShaderiv, glGetShaderInfoLog);
}

std::optional<std::string> VXGLProgram::fragmentShaderLog() const {
    return infoLog(_fragShader, glGetShaderiv, glGetShaderInfoLog);
}

std::optional<std::string> VXGLProgram::programLog() const {
    return infoLog(_program, glGetProgramiv, glGetProgramInfoLog);
}

std::string VXGLProgram::description() const {
    char text[160];
    std::snprintf(text, sizeof text, "<%s = %p | Program = %u, VertexShader = %u, FragmentShader = %u>", className(),
                  static_cast<const void*>(this), _program, _vertShader, _fragShader);
    return text;
}

VXGLProgram::~VXGLProgram() {
    // Names from a context that is no longer current are left alone rather than deleted in another
    // context.
    if (!_generation.isCurrent()) return;
    // Shaders of a program that was never linked are still ours.
    for (GLuint shader : {_vertShader, _fragShader})
        if (shader) glDeleteShader(shader);
    if (_program) glStateDeleteProgram(_program);
}
