#pragma once
// The engine's plain records: colours, vertices, quads, blend and texture parameters.
// Vertex layouts are fixed: they are uploaded to GL as they stand.

// STD
#include <cstdint>

// Platform
#include "platform/CGGeometry.h"
#include "platform/GL.h"

struct _vxColor3B {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const _vxColor3B&) const = default;
};
struct _vxColor4B {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const _vxColor4B&) const = default;
};
struct _vxColor4F {
    float r = 0, g = 0, b = 0, a = 0;
    bool operator==(const _vxColor4F&) const = default;
};

struct _vxVertex2F { float x = 0, y = 0; };
struct _vxVertex3F { float x = 0, y = 0, z = 0; };
struct _vxTex2F { float u = 0, v = 0; };

/// 24 bytes: position, colour, texture coordinate.
struct _vxV3F_C4B_T2F {
    _vxVertex3F vertices;
    _vxColor4B colors;
    _vxTex2F texCoords;
};
/// Corners in the order top-left, bottom-left, top-right, bottom-right; drawn as 4i, 4i+1, 4i+2, 4i+3, 4i+2, 4i+1.
struct _vxV3F_C4B_T2F_Quad {
    _vxV3F_C4B_T2F tl, bl, tr, br;
};
/// 20 bytes: the 2-D variant.
struct _vxV2F_C4B_T2F {
    _vxVertex2F vertices;
    _vxColor4B colors;
    _vxTex2F texCoords;
};

struct _vxBlendFunc {
    GLenum src = GL_ONE;
    GLenum dst = GL_ONE_MINUS_SRC_ALPHA;
    bool operator==(const _vxBlendFunc&) const = default;
};

struct _vxTexParams {
    GLuint minFilter, magFilter, wrapS, wrapT;
};

static_assert(sizeof(_vxV3F_C4B_T2F) == 24);
static_assert(sizeof(_vxV3F_C4B_T2F_Quad) == 96);
static_assert(sizeof(_vxV2F_C4B_T2F) == 20);

using vxColor3B = _vxColor3B;
using vxColor4B = _vxColor4B;
using vxColor4F = _vxColor4F;
using vxBlendFunc = _vxBlendFunc;

inline constexpr _vxColor3B vxWHITE{255, 255, 255};
inline constexpr _vxColor3B vxBLACK{0, 0, 0};

/// Vertex attribute indices every program binds.
enum VXVertexAttrib : GLuint { kVXVertexAttrib_Position = 0, kVXVertexAttrib_Color = 1, kVXVertexAttrib_TexCoords = 2 };

/// The tag of a node or action that has none.
inline constexpr int kVXTagInvalid = -1;
