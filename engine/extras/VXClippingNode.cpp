#include "engine/extras/VXClippingNode.h"

// STD
#include <algorithm>
#include <cmath>

// Vexel
#include "engine/graphics/VXSprite.h"
#include "engine/runtime/VXGLProgram.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/runtime/VXShaderCache.h"
#include "engine/base/vxMat4.h"
#include "engine/base/vxMatrixStack.h"
#include "platform/GL.h"

namespace {

/// Read from GL by the first clipping node of a context; valid while stencilBitsRead is current,
/// as a later context (a new director's view) may have another buffer.
int32_t stencilBitCount = -1;
VXGLGeneration stencilBitsRead;
/// Bit of the innermost clipping node being drawn, −1 outside.
int32_t stencilLayer = -1;

/// The stencil state a visit changes, read back so that it can be put back exactly.
struct StencilState {
    GLboolean testEnabled = GL_FALSE;
    GLint writeMask = ~0;
    GLint function = GL_ALWAYS;
    GLint reference = 0;
    GLint valueMask = ~0;
    GLint fail = GL_KEEP;
    GLint depthFail = GL_KEEP;
    GLint depthPass = GL_KEEP;
    GLint clearValue = 0;
    GLboolean depthWriteMask = GL_TRUE;

    static StencilState current() {
        StencilState state;
        state.testEnabled = glIsEnabled(GL_STENCIL_TEST);
        glGetIntegerv(GL_STENCIL_WRITEMASK, &state.writeMask);
        glGetIntegerv(GL_STENCIL_FUNC, &state.function);
        glGetIntegerv(GL_STENCIL_REF, &state.reference);
        glGetIntegerv(GL_STENCIL_VALUE_MASK, &state.valueMask);
        glGetIntegerv(GL_STENCIL_FAIL, &state.fail);
        glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &state.depthFail);
        glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &state.depthPass);
        glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &state.clearValue);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &state.depthWriteMask);
        return state;
    }

    /// Sends what differs from before, which GL holds; queued draws go out first.
    void sendOver(const StencilState& before) const {
        glStateFlush();
        if (testEnabled != before.testEnabled) (testEnabled ? glEnable : glDisable)(GL_STENCIL_TEST);
        if (function != before.function || reference != before.reference || valueMask != before.valueMask)
            glStencilFunc(GLenum(function), reference, GLuint(valueMask));
        if (fail != before.fail || depthFail != before.depthFail || depthPass != before.depthPass)
            glStencilOp(GLenum(fail), GLenum(depthFail), GLenum(depthPass));
        if (writeMask != before.writeMask) glStencilMask(GLuint(writeMask));
        if (clearValue != before.clearValue) glClearStencil(clearValue);
        if (depthWriteMask != before.depthWriteMask) glDepthMask(depthWriteMask);
    }
};

/// Window pixels nearer than this to a stencil edge are decided by the rasteriser's rounding:
/// the scissor box is used only when every edge is farther from every pixel centre.
constexpr double kEdgeMargin = 1.0 / 64;

/// The first pixel whose centre lies at or after the window coordinate edge; false when the
/// edge is within kEdgeMargin of a centre.
bool firstPixelAfter(double edge, GLint* pixel) {
    const double fromCentre = edge - 0.5;
    if (std::abs(fromCentre - std::round(fromCentre)) < kEdgeMargin) return false;
    *pixel = GLint(std::ceil(fromCentre));
    return true;
}

/// The window box (x, y, width, height) of the pixels the stencil covers, when it is one
/// upright lone sprite drawn with the plain textured program: every fragment of its quad
/// counts, so the scissor box clips exactly as its stencil bit would, without the stencil's
/// clear and draw. False for any other stencil, and for an edge near a pixel centre.
bool scissorBoxOfStencil(VXNode* clipper, VXNode* stencil, GLint box[4]) {
    auto* sprite = dynamic_cast<VXSprite*>(stencil);
    if (!sprite || sprite->batchNode() || sprite->childrenCount() || sprite->grid() ||
        sprite->shaderProgram() !=
            VXShaderCache::sharedShaderCache()->programForKey(kVXShader_PositionTextureColor))
        return false;
    vxMat4 modelview, projection;
    pushMatrix();
    clipper->transform();
    sprite->transform();
    getMatrix(VX_MODELVIEW, &modelview);
    popMatrix();
    getMatrix(VX_PROJECTION, &projection);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);

    const _vxV3F_C4B_T2F_Quad quad = sprite->quad();
    double x[4], y[4];
    int corner = 0;
    for (const _vxV3F_C4B_T2F* vertex : {&quad.bl, &quad.br, &quad.tr, &quad.tl}) {
        vxVec4 clip{vertex->vertices.x, vertex->vertices.y, vertex->vertices.z, 1};
        vec4Transform(&clip, &clip, &modelview);
        vec4Transform(&clip, &clip, &projection);
        if (!(clip.w > 0)) return false;
        x[corner] = viewport[0] + (double(clip.x) / clip.w + 1) * viewport[2] / 2;
        y[corner] = viewport[1] + (double(clip.y) / clip.w + 1) * viewport[3] / 2;
        ++corner;
    }
    // Upright: the corners, in order round the quad, alternate their shared coordinate.
    const auto near = [](double a, double b) { return std::abs(a - b) < 1e-6; };
    const bool sidesAlongY = near(x[0], x[3]) && near(x[1], x[2]) && near(y[0], y[1]) && near(y[2], y[3]);
    const bool sidesAlongX = near(y[0], y[3]) && near(y[1], y[2]) && near(x[0], x[1]) && near(x[2], x[3]);
    if (!sidesAlongY && !sidesAlongX) return false;
    GLint x0, x1, y0, y1;
    if (!firstPixelAfter(*std::min_element(x, x + 4), &x0) || !firstPixelAfter(*std::max_element(x, x + 4), &x1) ||
        !firstPixelAfter(*std::min_element(y, y + 4), &y0) || !firstPixelAfter(*std::max_element(y, y + 4), &y1))
        return false;
    box[0] = x0;
    box[1] = y0;
    box[2] = std::max(x1 - x0, 0);
    box[3] = std::max(y1 - y0, 0);
    return true;
}

/// Visits node with the scissor box narrowed to box, then puts the scissor test and box back.
void visitWithinScissor(VXNode* node, const GLint box[4]) {
    glStateFlush();
    const GLboolean enabled = glIsEnabled(GL_SCISSOR_TEST);
    GLint before[4];
    glGetIntegerv(GL_SCISSOR_BOX, before);
    GLint x0 = box[0], y0 = box[1], x1 = box[0] + box[2], y1 = box[1] + box[3];
    if (enabled) {
        x0 = std::max(x0, before[0]);
        y0 = std::max(y0, before[1]);
        x1 = std::min(x1, before[0] + before[2]);
        y1 = std::min(y1, before[1] + before[3]);
    } else {
        glEnable(GL_SCISSOR_TEST);
    }
    glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
    node->VXNode::visit();
    glStateFlush();
    glScissor(before[0], before[1], before[2], before[3]);
    if (!enabled) glDisable(GL_SCISSOR_TEST);
}

}  // namespace

VXClippingNode* VXClippingNode::clippingNodeWithStencil(VXNode* stencil) {
    return vxCreate<VXClippingNode>([&](VXClippingNode& node) { return node.initWithStencil(stencil); });
}

bool VXClippingNode::initWithStencil(VXNode* stencil) {
    if (!VXNode::init()) return false;
    _stencil = stencil;
    _alphaThreshold = 1;
    _inverted = false;
    if (stencilBits() < 0) {
        // Without a current context GL answers nothing: count that as no stencil buffer.
        GLint bits = 0;
        glGetIntegerv(GL_STENCIL_BITS, &bits);
        stencilBitCount = bits;
        stencilBitsRead = {};
    }
    return true;
}

int32_t VXClippingNode::stencilBits() { return stencilBitsRead.isCurrent() ? stencilBitCount : -1; }
int32_t VXClippingNode::currentStencilLayer() { return stencilLayer; }

// Lifecycle: the stencil is not a child, so it hears of it from here.

void VXClippingNode::onEnter() {
    VXNode::onEnter();
    if (_stencil) _stencil->onEnter();
}

void VXClippingNode::onEnterTransitionDidFinish() {
    VXNode::onEnterTransitionDidFinish();
    if (_stencil) _stencil->onEnterTransitionDidFinish();
}

void VXClippingNode::onExitTransitionDidStart() {
    if (_stencil) _stencil->onExitTransitionDidStart();
    VXNode::onExitTransitionDidStart();
}

void VXClippingNode::onExit() {
    if (_stencil) _stencil->onExit();
    VXNode::onExit();
}

// Drawing.

void VXClippingNode::visit() {
    if (stencilBitCount < 1) {
        VXNode::visit();  // no stencil buffer: nothing can be cut away
        return;
    }
    if (!_stencil || !_stencil->visible()) {
        if (_inverted) VXNode::visit();  // nothing to cut away; otherwise nothing to show
        return;
    }
    if (stencilLayer + 1 == stencilBitCount) {
        VXNode::visit();  // every bit taken by enclosing clipping nodes
        return;
    }

    GLint box[4];
    if (_alphaThreshold >= 1 && !_inverted && scissorBoxOfStencil(this, _stencil, box)) {
        visitWithinScissor(this, box);
        return;
    }

    ++stencilLayer;
    const auto mask = GLuint(1) << stencilLayer;
    const GLuint maskAndBelow = mask | (mask - 1);
    const StencilState saved = StencilState::current();

    StencilState clearing = saved;
    clearing.testEnabled = GL_TRUE;
    clearing.depthWriteMask = GL_FALSE;
    // A nested node clears only its own bit, as the enclosing ones' are in use. The outermost
    // clears every bit: no other is in use then, and drivers clear a whole buffer directly
    // where a masked clear may be drawn as a full-screen quad (Mesa does).
    clearing.writeMask = stencilLayer == 0 ? ~0 : GLint(mask);
    clearing.clearValue = _inverted ? ~0 : 0;
    clearing.sendOver(saved);
    glClear(GL_STENCIL_BUFFER_BIT);

    // Every stencil fragment fails the test: no colour is written, only this bit.
    StencilState stencilPass = clearing;
    stencilPass.writeMask = GLint(mask);
    stencilPass.function = GL_NEVER;
    stencilPass.reference = GLint(mask);
    stencilPass.valueMask = GLint(mask);
    stencilPass.fail = _inverted ? GL_ZERO : GL_REPLACE;
    stencilPass.depthFail = stencilPass.depthPass = GL_KEEP;
    stencilPass.sendOver(clearing);

    if (_alphaThreshold < 1) {
        VXGLProgram* program =
            VXShaderCache::sharedShaderCache()->programForKey(kVXShader_PositionTextureColorAlphaTest);
        if (program) {
            program->use();
            program->setUniformLocationWithF1(program->uniformLocationForName(kVXUniformAlphaTestValue),
                                              _alphaThreshold);
            setProgramRecursively(_stencil, program);
        }
    }

    pushMatrix();
    transform();
    _stencil->visit();
    popMatrix();

    // Drawn only where this bit and the bits of every enclosing clipping node are set.
    StencilState childrenPass = stencilPass;
    childrenPass.depthWriteMask = saved.depthWriteMask;
    childrenPass.function = GL_EQUAL;
    childrenPass.reference = childrenPass.valueMask = GLint(maskAndBelow);
    childrenPass.fail = GL_KEEP;
    childrenPass.sendOver(stencilPass);

    VXNode::visit();

    saved.sendOver(childrenPass);
    --stencilLayer;
}

void setProgramRecursively(VXNode* node, VXGLProgram* program) {
    if (!node) return;
    node->setShaderProgram(program);
    VXArray* children = node->children();
    if (!children) return;
    for (uint64_t i = 0; i < children->count(); ++i)
        setProgramRecursively(static_cast<VXNode*>(children->objectAtIndex(i)), program);
}
