#pragma once
// A layer that shows one of several layers at a time as its only child.

// STD
#include <cstdint>
#include <initializer_list>
#include <vector>

// Vexel
#include "engine/base/VXArray.h"
#include "engine/runtime/VXLayer.h"

class VXLayerMultiplex : public VXLayer {
    VX_CLASS(VXLayerMultiplex)

public:
    static VXLayerMultiplex* layerWithArray(VXArray* layers);
    static VXLayerMultiplex* layerWithLayers(std::initializer_list<VXLayer*> layers);
    /// Shows layer 0 (when there is one).
    bool initWithArray(VXArray* layers);
    bool initWithLayers(std::initializer_list<VXLayer*> layers);

    /// Removes the shown layer with cleanup and shows layer n. An index out of range or a
    /// released slot is ignored and logged.
    void switchTo(uint32_t n);
    /// As switchTo, and the multiplexer stops holding the layer it leaves.
    void switchToAndReleaseMe(uint32_t n);
    uint32_t enabledLayer() const { return _enabledLayer; }

protected:
    VXLayerMultiplex() = default;

private:
    /// The layer at n, or nullptr (logged) when n is out of range or released.
    VXLayer* layerAt(uint32_t n) const;
    bool initWithList(std::vector<Ref<VXLayer>> layers);
    void show(VXLayer* layer, uint32_t n);

    uint32_t _enabledLayer = 0;
    // A released slot holds nullptr.
    std::vector<Ref<VXLayer>> _layers;
};
