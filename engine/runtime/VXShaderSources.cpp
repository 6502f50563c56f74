/*
 * Holds the GLSL text of each built-in stage as a raw string, and the cache's table pairs them:
 * vxPositionTextureColor_vert serves three programs and vxPositionColor_frag serves two. Every
 * vertex stage transforms a_position by VX_MVPMatrix and passes colour or texture coordinate on as
 * varyings that the fragment stages read by the same names.
 */
#include "engine/runtime/VXShaderSources.h"

// Colour varyings are lowp and texture coordinates mediump: enough for 8-bit colour
// and for atlases up to 2048 texels, cheaper than highp on phone GPUs.

const char* const vxPositionTextureColor_vert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;

varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;

void main()
{
    gl_Position = VX_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// Tints the texel by the vertex colour: texel (1,1,1,0.5) times colour (1,0,0,1) gives
// (1,0,0,0.5).
const char* const vxPositionTextureColor_frag = R"(
precision lowp float;

varying vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D VX_Texture0;

void main()
{
    gl_FragColor = v_fragmentColor * texture2D(VX_Texture0, v_texCoord);
}
)";

// The test reads the texel's alpha before the vertex colour is applied, so a faded vertex colour
// cannot cause a discard; with threshold 0.5 a texel alpha of 0.5 is discarded and 0.51 is drawn.
const char* const vxPositionTextureColorAlphaTest_frag = R"(
precision lowp float;

varying vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D VX_Texture0;
uniform float VX_AlphaValue;

void main()
{
    vec4 texColor = texture2D(VX_Texture0, v_texCoord);
    // Texels at or below the threshold leave the stencil and colour buffers alone.
    if (texColor.a <= VX_AlphaValue)
        discard;
    gl_FragColor = texColor * v_fragmentColor;
}
)";

const char* const vxPositionColor_vert = R"(
attribute vec4 a_position;
attribute vec4 a_color;

varying lowp vec4 v_fragmentColor;

void main()
{
    gl_Position = VX_MVPMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

// Passes the interpolated colour through; Position_uColor reuses it with a colour set from its
// uniform.
const char* const vxPositionColor_frag = R"(
precision lowp float;

varying vec4 v_fragmentColor;

void main()
{
    gl_FragColor = v_fragmentColor;
}
)";

const char* const vxPositionTexture_vert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;

varying mediump vec2 v_texCoord;

void main()
{
    gl_Position = VX_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

const char* const vxPositionTexture_frag = R"(
precision lowp float;

varying mediump vec2 v_texCoord;
uniform sampler2D VX_Texture0;

void main()
{
    gl_FragColor = texture2D(VX_Texture0, v_texCoord);
}
)";

// One uniform colour tints every texel; no per-vertex colour is read.
const char* const vxPositionTexture_uColor_frag = R"(
precision lowp float;

uniform vec4 u_color;
varying mediump vec2 v_texCoord;
uniform sampler2D VX_Texture0;

void main()
{
    gl_FragColor = texture2D(VX_Texture0, v_texCoord) * u_color;
}
)";

// A texel alpha of 0.8 under vertex colour (1,0,0,0.5) gives (1,0,0,0.4).
const char* const vxPositionTextureA8Color_frag = R"(
precision lowp float;

varying vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D VX_Texture0;

void main()
{
    // Alpha-only textures (A8) keep the vertex colour and take only their alpha.
    gl_FragColor = vec4(v_fragmentColor.rgb, v_fragmentColor.a * texture2D(VX_Texture0, v_texCoord).a);
}
)";

// Colour and point size come from uniforms, so a whole draw has one colour and every point has one
// size.
const char* const vxPosition_uColor_vert = R"(
attribute vec4 a_position;
uniform vec4 u_color;
uniform float u_pointSize;

varying lowp vec4 v_fragmentColor;

void main()
{
    gl_Position = VX_MVPMatrix * a_position;
    gl_PointSize = u_pointSize;
    v_fragmentColor = u_color;
}
)";

const char* const vxPositionLengthTextureColor_vert = R"(
attribute mediump vec4 a_position;
attribute mediump vec2 a_texcoord;
attribute mediump vec4 a_color;

varying mediump vec4 v_color;
varying mediump vec2 v_texcoord;

void main()
{
    // Premultiplied: edges fade to transparent black, not to a dark fringe.
    v_color = vec4(a_color.rgb * a_color.a, a_color.a);
    v_texcoord = a_texcoord;
    gl_Position = VX_MVPMatrix * a_position;
}
)";

// Alpha follows 1 - length(v_texcoord): full at (0,0), zero at (0.6,0.8) whose length is 1, and
// cut off beyond; smoothstep ramps over one fwidth, while the step fallback gives a hard edge.
const char* const vxPositionLengthTextureColor_frag = R"(
#extension GL_OES_standard_derivatives : enable

varying mediump vec4 v_color;
varying mediump vec2 v_texcoord;

void main()
{
#if defined GL_OES_standard_derivatives
    // One pixel of antialiasing at the rim, whatever the scale.
    gl_FragColor = v_color * smoothstep(0.0, length(fwidth(v_texcoord)), 1.0 - length(v_texcoord));
#else
    gl_FragColor = v_color * step(0.0, 1.0 - length(v_texcoord));
#endif
}
)";
