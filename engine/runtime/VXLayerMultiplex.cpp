/*
 * Keeps an ordered list of layers and shows one of them at a time as a child, chosen by index.
 * Both init paths build a list of retained references and show entry 0. Switching removes the
 * shown child with cleanup and adds the chosen one, and the releasing variant also empties the
 * slot of the layer it leaves.
 */
#include "engine/runtime/VXLayerMultiplex.h"

// Vexel
#include "platform/Log.h"

VXLayerMultiplex* VXLayerMultiplex::layerWithArray(VXArray* layers) {
    return vxCreate<VXLayerMultiplex>([&](VXLayerMultiplex& m) { return m.initWithArray(layers); });
}

VXLayerMultiplex* VXLayerMultiplex::layerWithLayers(std::initializer_list<VXLayer*> layers) {
    return vxCreate<VXLayerMultiplex>([&](VXLayerMultiplex& m) { return m.initWithLayers(layers); });
}

bool VXLayerMultiplex::initWithArray(VXArray* layers) {
    std::vector<Ref<VXLayer>> list;
    if (layers) {
        list.reserve(layers->count());
        // Objects that are not layers become empty slots, which layerAt treats like released ones.
        for (VXObject* object : *layers) list.emplace_back(dynamic_cast<VXLayer*>(object));
    }
    return initWithList(std::move(list));
}

bool VXLayerMultiplex::initWithLayers(std::initializer_list<VXLayer*> layers) {
    std::vector<Ref<VXLayer>> list;
    list.reserve(5);
    for (VXLayer* layer : layers) list.emplace_back(layer);
    return initWithList(std::move(list));
}

bool VXLayerMultiplex::initWithList(std::vector<Ref<VXLayer>> layers) {
    if (!VXLayer::init()) return false;
    _layers = std::move(layers);
    // The index is 0 even for an empty list or a null first entry, and in those cases nothing is
    // shown.
    _enabledLayer = 0;
    if (!_layers.empty() && _layers[0]) addChild(_layers[0]);
    return true;
}

VXLayer* VXLayerMultiplex::layerAt(uint32_t n) const {
    if (n >= _layers.size() || !_layers[n]) {
        logLine("VXLayerMultiplex: no layer at index %u (of %zu)", n, _layers.size());
        return nullptr;
    }
    return _layers[n].get();
}

void VXLayerMultiplex::show(VXLayer* layer, uint32_t n) {
    _enabledLayer = n;
    addChild(layer);
}

void VXLayerMultiplex::switchTo(uint32_t n) {
    // Held here so the layer stays alive until show has added it.
    Ref<VXLayer> next = layerAt(n);
    if (!next) return;
    if (VXLayer* shown = _enabledLayer < _layers.size() ? _layers[_enabledLayer].get() : nullptr)
        removeChild(shown, true);
    show(next, n);
}

void VXLayerMultiplex::switchToAndReleaseMe(uint32_t n) {
    Ref<VXLayer> next = layerAt(n);
    if (!next) return;
    if (_enabledLayer < _layers.size() && _layers[_enabledLayer]) {
        Ref<VXLayer> leaving = _layers[_enabledLayer];
        removeChild(leaving, true);
        _layers[_enabledLayer] = nullptr;
    }
    show(next, n);
}
