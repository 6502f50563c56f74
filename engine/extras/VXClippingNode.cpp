#include "engine/extras/VXClippingNode.h"

// Vexel
#include "engine/runtime/VXGLProgram.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/runtime/VXShaderCache.h"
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

    void restore() const {
        glStateFlush();
        glStencilFunc(GLenum(function), reference, GLuint(valueMask));
        glStencilOp(GLenum(fail), GLenum(depthFail), GLenum(depthPass));
        glStencilMask(GLuint(writeMask));
        glClearStencil(clearValue);
        glDepthMask(depthWriteMask);
        if (!testEnabled) glDisable(GL_STENCIL_TEST);
    }
};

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

    ++stencilLayer;
    const auto mask = GLuint(1) << stencilLayer;
    const GLuint maskAndBelow = mask | (mask - 1);
    const StencilState saved = StencilState::current();

    glStateFlush();
    glEnable(GL_STENCIL_TEST);
    glStencilMask(mask);
    glDepthMask(GL_FALSE);
    // The write mask limits the clear to this node's bit.
    glClearStencil(_inverted ? ~0 : 0);
    glClear(GL_STENCIL_BUFFER_BIT);

    // Every stencil fragment fails the test: no colour is written, only this bit.
    glStencilFunc(GL_NEVER, GLint(mask), mask);
    glStencilOp(_inverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);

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

    glStateFlush();
    glDepthMask(saved.depthWriteMask);
    // Drawn only where this bit and the bits of every enclosing clipping node are set.
    glStencilFunc(GL_EQUAL, GLint(maskAndBelow), maskAndBelow);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);

    VXNode::visit();

    saved.restore();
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
