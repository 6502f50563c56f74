#include "engine/extras/VXDrawNode.h"

// STD
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

// OpenGL ES 3: core vertex arrays stand in for the OES extension calls Mesa does not export.
#include "platform/GLExtensions.h"

// Vexel
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXGLProgram.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/runtime/VXShaderCache.h"
#include "engine/runtime/vxGLError.h"
#include "engine/runtime/vxVertexAttribs.h"
#include "platform/Log.h"

namespace {

constexpr uint64_t kInitialCapacity = 512;
constexpr GLsizei kStride = sizeof(_vxV2F_C4B_T2F);

/// Below this, 1 + na·nb means the edges at a corner turn back on each other: the mitre
/// (na + nb) / (1 + na·nb) is 0 / 0 or a spike of hundreds of widths.
constexpr float kReversedCorner = 1e-4f;

// Single-precision vector helpers: positions are combined as floats.
using Vec = _vxVertex2F;
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator-(Vec a) { return {-a.x, -a.y}; }
Vec operator*(Vec a, float s) { return {a.x * s, a.y * s}; }
float dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
Vec perp(Vec a) { return {-a.y, a.x}; }
/// The zero vector stays zero (coincident points have no direction) instead of becoming NaN.
Vec norm(Vec a) {
    const float length = std::sqrt(dot(a, a));
    return length > 0 ? a * (1 / length) : Vec{};
}
Vec toVec(CGPoint p) { return {float(p.x), float(p.y)}; }

uint8_t channelByte(float channel) {
    // NaN fails both comparisons of the clamp: make it 0 first.
    const float clamped = std::isnan(channel) ? 0 : std::clamp(channel, 0.f, 1.f);
    return uint8_t(clamped * 255);
}

_vxColor4B colorBytes(_vxColor4F color) {
    return {channelByte(color.r), channelByte(color.g), channelByte(color.b), channelByte(color.a)};
}

_vxV2F_C4B_T2F vertex(Vec position, _vxColor4B color, Vec edge) { return {position, color, {edge.x, edge.y}}; }

/// Twice the polygon's area, positive when its vertices run counter-clockwise (y up).
double twiceSignedArea(const CGPoint* verts, uint64_t count) {
    double twice = 0;
    for (uint64_t i = 0; i < count; ++i) {
        const CGPoint a = verts[i], b = verts[(i + 1) % count];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice;
}

}  // namespace

VXDrawNode::~VXDrawNode() {
    if (!_generation.isCurrent()) return;
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_vao) {
        glStateBindVAO(0);
        glDeleteVertexArrays(1, &_vao);
    }
}

bool VXDrawNode::init() {
    if (!VXNode::init()) return false;
    _blendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    setShaderProgram(VXShaderCache::sharedShaderCache()->programForKey(kVXShader_PositionLengthTextureColor));
    if (!ensureCapacity(kInitialCapacity)) return false;

    glGenVertexArrays(1, &_vao);
    glStateBindVAO(_vao);
    glGenBuffers(1, &_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_bufferCapacity * kStride), _buffer.data(), GL_STREAM_DRAW);
    glEnableVertexAttribArray(kVXVertexAttrib_Position);
    glEnableVertexAttribArray(kVXVertexAttrib_Color);
    glEnableVertexAttribArray(kVXVertexAttrib_TexCoords);
    vxVertexAttribPointers<_vxV2F_C4B_T2F>(nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glStateBindVAO(0);
    vxPrintGLError("VXDrawNode::init", __LINE__);
    _dirty = true;
    return true;
}

bool VXDrawNode::ensureCapacity(uint64_t count) {
    const auto used = uint64_t(_bufferCount);
    if (count > kVXDrawNodeMaxVertices - used) {
        logLine("VXDrawNode: cannot hold %llu more vertices beside %llu", static_cast<unsigned long long>(count),
                static_cast<unsigned long long>(used));
        return false;
    }
    if (_bufferCapacity >= used + count) return true;
    _bufferCapacity = std::min(_bufferCapacity + std::max(_bufferCapacity, count), kVXDrawNodeMaxVertices);
    _buffer.resize(_bufferCapacity);
    return true;
}

void VXDrawNode::appendTriangle(const _vxV2F_C4B_T2F (&triangle)[3]) {
    assert(uint64_t(_bufferCount) + 3 <= _bufferCapacity);
    std::copy(std::begin(triangle), std::end(triangle), _buffer.begin() + _bufferCount);
    _bufferCount += 3;
}

void VXDrawNode::drawDot(CGPoint pos, double radius, _vxColor4F color) {
    if (!ensureCapacity(6)) return;
    const Vec c = toVec(pos);
    const auto r = float(radius);
    const _vxColor4B bytes = colorBytes(color);
    const auto corner = [&](float x, float y) { return vertex(c + Vec{x, y} * r, bytes, {x, y}); };
    appendTriangle({corner(-1, -1), corner(-1, 1), corner(1, 1)});
    appendTriangle({corner(-1, -1), corner(1, 1), corner(1, -1)});
    _dirty = true;
}

void VXDrawNode::drawSegmentFrom(CGPoint from, CGPoint to, double radius, _vxColor4F color) {
    if (!ensureCapacity(18)) return;
    const Vec a = toVec(from), b = toVec(to);
    // A zero-length segment has no direction; any one makes it the dot it is.
    const Vec n = a.x == b.x && a.y == b.y ? Vec{0, 1} : norm(perp(b - a));
    const Vec t = perp(n);  // from b back toward a
    const auto r = float(radius);
    const Vec N = n * r, T = t * r;
    const _vxColor4B bytes = colorBytes(color);

    const _vxV2F_C4B_T2F p0 = vertex(b - (N + T), bytes, -(n + t));
    const _vxV2F_C4B_T2F p1 = vertex(b + (N - T), bytes, n - t);
    const _vxV2F_C4B_T2F p2 = vertex(b - N, bytes, -n);
    const _vxV2F_C4B_T2F p3 = vertex(b + N, bytes, n);
    const _vxV2F_C4B_T2F p4 = vertex(a - N, bytes, -n);
    const _vxV2F_C4B_T2F p5 = vertex(a + N, bytes, n);
    const _vxV2F_C4B_T2F p6 = vertex(a - (N - T), bytes, t - n);
    const _vxV2F_C4B_T2F p7 = vertex(a + N + T, bytes, n + t);
    // The cap beyond b, the body, the cap beyond a.
    appendTriangle({p0, p1, p2});
    appendTriangle({p3, p1, p2});
    appendTriangle({p3, p4, p2});
    appendTriangle({p3, p4, p5});
    appendTriangle({p6, p4, p5});
    appendTriangle({p6, p7, p5});
    _dirty = true;
}

bool VXDrawNode::drawPolyWithVerts(const CGPoint* verts, uint64_t count, _vxColor4F fillColor, double borderWidth,
                                   _vxColor4F borderColor) {
    if (!verts || count < 2) {
        logLine("VXDrawNode: a polygon needs at least 2 vertices, not %llu", static_cast<unsigned long long>(count));
        return false;
    }
    // Checked before 9 × count can wrap and before the scratch list grows.
    if (count > kVXDrawNodeMaxVertices / 9) {
        logLine("VXDrawNode: a polygon of %llu vertices is too large", static_cast<unsigned long long>(count));
        return false;
    }
    if (!ensureCapacity(9 * count - 6)) return false;

    // perp turns an edge to its left, which is outside only for clockwise vertices: flip it
    // for counter-clockwise ones, so the band and fringe sit outside for either winding.
    const float outward = twiceSignedArea(verts, count) > 0 ? -1.f : 1.f;
    if (_extrude.size() < count) _extrude.resize(count);
    for (uint64_t i = 0; i < count; ++i) {
        const Vec v = toVec(verts[i]);
        const Vec previous = toVec(verts[(i + count - 1) % count]);
        const Vec next = toVec(verts[(i + 1) % count]);
        const Vec na = norm(perp(v - previous)) * outward;
        const Vec nb = norm(perp(next - v)) * outward;
        const float denominator = dot(na, nb) + 1;
        Extrude& e = _extrude[i];
        e.normal = nb;
        e.reversed = denominator < kReversedCorner;
        e.offset = e.reversed ? Vec{} : (na + nb) * (1 / denominator);
    }

    const bool outline = borderWidth > 0 && borderColor.a > 0;
    const float inset = outline ? 0 : 0.5f;
    const _vxColor4B fill = colorBytes(fillColor);
    const _vxColor4B border = colorBytes(borderColor);

    const auto inner = [&](uint64_t i, float by) { return toVec(verts[i]) - _extrude[i].offset * by; };
    for (uint64_t k = 0; k + 2 < count; ++k)
        appendTriangle({vertex(inner(0, inset), fill, {}), vertex(inner(k + 1, inset), fill, {}),
                        vertex(inner(k + 2, inset), fill, {})});

    const float w = outline ? float(borderWidth) : 0.5f;
    const _vxColor4B bandColor = outline ? border : fill;
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t j = (i + 1) % count;
        const Vec normal = _extrude[i].normal;
        // A corner that turns back has no mitre: the band keeps its own edge's normal there
        // (a two-vertex polygon is two such corners, and its bands lie across the segment).
        const Vec offsetI = _extrude[i].reversed ? normal : _extrude[i].offset;
        const Vec offsetJ = _extrude[j].reversed ? normal : _extrude[j].offset;
        const Vec vi = toVec(verts[i]), vj = toVec(verts[j]);
        const Vec innerEdge = outline ? -normal : Vec{};
        const _vxV2F_C4B_T2F a0 = vertex(vi - offsetI * w, bandColor, innerEdge);
        const _vxV2F_C4B_T2F a1 = vertex(vj - offsetJ * w, bandColor, innerEdge);
        const _vxV2F_C4B_T2F b0 = vertex(vi + offsetI * w, bandColor, normal);
        const _vxV2F_C4B_T2F b1 = vertex(vj + offsetJ * w, bandColor, normal);
        appendTriangle({a0, a1, b1});
        appendTriangle({a0, b0, b1});
    }
    _dirty = true;
    return true;
}

void VXDrawNode::clear() {
    _bufferCount = 0;
    _dirty = true;
}

void VXDrawNode::draw() {
    if (!_shaderProgram) return;
    glStateBlendFunc(_blendFunc.src, _blendFunc.dst);
    _shaderProgram->use();
    _shaderProgram->setUniformsForBuiltins();
    render();
}

void VXDrawNode::render() {
    if (_dirty) {
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        // Fresh storage of the whole capacity (the driver need not wait for the last draw),
        // filled with the vertices in use only.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_bufferCapacity * kStride), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(_bufferCount) * kStride, _buffer.data());
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        _dirty = false;
    }
    if (_bufferCount == 0) return;
    glStateBindVAO(_vao);
    glDrawArrays(GL_TRIANGLES, 0, _bufferCount);
    ++__vxNumberOfDraws;
    vxPrintGLError("VXDrawNode::render", __LINE__);
}

std::string VXDrawNode::description() const {
    char text[128];
    std::snprintf(text, sizeof text, "<%s = %p | Vertices = %d/%llu>", className(), static_cast<const void*>(this),
                  _bufferCount, static_cast<unsigned long long>(_bufferCapacity));
    return text;
}
