#pragma once
// A node that draws its children only where its stencil node draws (or, inverted, only where
// it does not), through the GL stencil buffer. Each clipping node on the drawing path takes
// one stencil bit, so they nest as deep as the buffer has bits; the ones beyond draw
// unclipped, and so does everything when there is no stencil buffer. The stencil is drawn
// into the stencil buffer only, never to the screen, in the clipping node's space.
//
// With an alpha threshold below 1 the stencil and its descendants are given the alpha-test
// program (and keep it): only their pixels with alpha above the threshold count.
//
// A stencil that is one upright lone sprite, fully counted (threshold 1, not inverted), covers
// a box of whole pixels: the children are then clipped by the scissor box instead, which
// spares the stencil's clear and draw and touches no stencil bit. Where an edge falls within
// a 64th of a pixel centre the rasteriser's rounding decides, and the stencil is used.
//
// The visit leaves the stencil test, function, operations, write mask and clear value and
// the depth write mask as it found them; the outermost clipping node clears every stencil
// bit, a nested one only its own.
//
// The stencil is not a child: it gets its lifecycle calls from the clipping node. Two values
// are shared by every clipping node of the process (the stencil-bit count, read from GL at
// the first initialisation, and the current layer), so main thread only.

// STD
#include <cstdint>

// Vexel
#include "engine/runtime/VXNode.h"

class VXGLProgram;

class VXClippingNode : public VXNode {
    VX_CLASS(VXClippingNode)

public:
    /// An autoreleased clipping node without stencil (it draws nothing until it has one).
    static VXClippingNode* clippingNode() { return vxCreate<VXClippingNode>(); }
    static VXClippingNode* node() { return clippingNode(); }
    /// An autoreleased clipping node with that stencil (retained; may be nullptr).
    static VXClippingNode* clippingNodeWithStencil(VXNode* stencil);

    /// initWithStencil with none.
    bool init() override { return initWithStencil(nullptr); }
    /// Threshold 1, not inverted; the first one in the process reads the stencil-bit count
    /// from the current GL context.
    bool initWithStencil(VXNode* stencil);

    VXNode* stencil() const { return _stencil.get(); }
    void setStencil(VXNode* stencil) { _stencil = stencil; }
    /// 1 counts every pixel the stencil draws; below 1 only those whose alpha is above it.
    float alphaThreshold() const { return _alphaThreshold; }
    void setAlphaThreshold(float threshold) { _alphaThreshold = threshold; }
    /// Inverted: the children are drawn outside the stencil's area.
    bool isInverted() const { return _inverted; }
    void setInverted(bool inverted) { _inverted = inverted; }

    // Own operation first, then the stencil's.
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    // The stencil's first, then the own operation.
    void onExitTransitionDidStart() override;
    void onExit() override;

    /// Draws the stencil into this node's stencil bit, then the node and its children where
    /// that bit and every enclosing clipping node's bit are set.
    void visit() override;

    /// Stencil bits of the current GL context, read at its first clipping node; −1 before it.
    static int32_t stencilBits();
    /// Bit number of the innermost clipping node being drawn; −1 outside any.
    static int32_t currentStencilLayer();

protected:
    VXClippingNode() = default;

private:
    Ref<VXNode> _stencil;
    float _alphaThreshold = 1;
    bool _inverted = false;
};

/// Gives node and, depth first, every descendant that program.
void setProgramRecursively(VXNode* node, VXGLProgram* program);
