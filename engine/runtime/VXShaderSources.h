#pragma once
// GLSL ES 1.00 sources of the built-in programs. The engine prepends the precision
// line and the built-in uniform header (VX_MVPMatrix …) when it compiles them.
// Programs that differ in one stage only share the other stage's source.

extern const char* const vxPositionTextureColor_vert;
extern const char* const vxPositionTextureColor_frag;
extern const char* const vxPositionTextureColorAlphaTest_frag;
extern const char* const vxPositionColor_vert;
extern const char* const vxPositionColor_frag;
extern const char* const vxPositionTexture_vert;
extern const char* const vxPositionTexture_frag;
extern const char* const vxPositionTexture_uColor_frag;
extern const char* const vxPositionTextureA8Color_frag;
extern const char* const vxPosition_uColor_vert;
extern const char* const vxPositionLengthTextureColor_vert;
extern const char* const vxPositionLengthTextureColor_frag;
