/*
 * Maps a property name to a setter through per-class tables. vxFloatPropertySetter walks kClasses
 * in order, skips each table whose class test fails for the target, and returns the first entry in
 * a matching table whose key equals the name. Setters cast the untyped target back to their
 * table's class, so a setter is valid only on targets that passed that table's test.
 */
#include "engine/actions/vxFloatProperties.h"

// STD
#include <algorithm>
#include <cstdint>
#include <span>

// Vexel
#include "engine/graphics/VXProgressTimer.h"
#include "engine/runtime/VXNode.h"
#include "engine/runtime/VXRGBAProtocol.h"

namespace {

struct FloatProperty {
    const char* key;
    vxFloatSetter set;
};

struct ClassTable {
    bool (*isKindOf)(VXObject* target);
    std::span<const FloatProperty> properties;
};

template <class C>
bool isKindOf(VXObject* target) {
    return dynamic_cast<C*>(target) != nullptr;
}

// Only reached through a table whose isKindOf answered yes for C.
template <class C, void (C::*Set)(float)>
void setFloat(VXObject* target, float value) {
    (static_cast<C*>(target)->*Set)(value);
}

// Reached only through kRGBA, whose test already found the protocol. For example, 300 becomes 255,
// −4 becomes 0, NaN fails value > 0 and becomes 0, and 127.9 truncates to 127.
void setOpacity(VXObject* target, float value) {
    // A float outside 0..255 (or NaN) converted to a byte is undefined: clamp first.
    const float clamped = value > 0 ? std::min(value, 255.0f) : 0.0f;
    dynamic_cast<VXRGBAProtocol*>(target)->setOpacity(static_cast<uint8_t>(clamped));
}

constexpr FloatProperty kProgressTimer[] = {
    {"percentage", setFloat<VXProgressTimer, &VXProgressTimer::setPercentage>},
};

constexpr FloatProperty kRGBA[] = {
    {"opacity", setOpacity},
};

constexpr FloatProperty kNode[] = {
    {"rotation", setFloat<VXNode, &VXNode::setRotation>},
    {"rotationX", setFloat<VXNode, &VXNode::setRotationX>},
    {"rotationY", setFloat<VXNode, &VXNode::setRotationY>},
    {"scale", setFloat<VXNode, &VXNode::setScale>},
    {"scaleX", setFloat<VXNode, &VXNode::setScaleX>},
    {"scaleY", setFloat<VXNode, &VXNode::setScaleY>},
    {"skewX", setFloat<VXNode, &VXNode::setSkewX>},
    {"skewY", setFloat<VXNode, &VXNode::setSkewY>},
    {"vertexZ", setFloat<VXNode, &VXNode::setVertexZ>},
};

// Most derived first.
constexpr ClassTable kClasses[] = {
    {isKindOf<VXProgressTimer>, kProgressTimer},
    {isKindOf<VXRGBAProtocol>, kRGBA},
    {isKindOf<VXNode>, kNode},
};

}  // namespace

vxFloatSetter vxFloatPropertySetter(VXObject* target, std::string_view key) {
    if (!target) return nullptr;
    // When a name appears in two tables whose classes both match the target, the earlier table's
    // setter is the one returned.
    for (const ClassTable& table : kClasses) {
        if (!table.isKindOf(target)) continue;
        for (const FloatProperty& property : table.properties)
            if (key == property.key) return property.set;
    }
    return nullptr;
}
