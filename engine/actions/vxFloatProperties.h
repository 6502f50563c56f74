#pragma once
// Named float properties of engine objects: what a tween uses to set a property it only
// knows by name. Each class that has such properties lists them in a table of its own
// (vxFloatProperties.cpp); a lookup searches the tables of the target's classes, the
// most derived first, so a subclass's entry wins over its base's.
//
// Look a name up once (at an action's start) and keep the setter: the lookup compares
// strings, the setter does not.

// STD
#include <string_view>

class VXObject;

/// Sets one float property on a target of the class the setter was found for.
using vxFloatSetter = void (*)(VXObject* target, float value);

/// The setter of the property named key on target; nullptr when target is nullptr or has
/// no settable float property of that name.
vxFloatSetter vxFloatPropertySetter(VXObject* target, std::string_view key);
