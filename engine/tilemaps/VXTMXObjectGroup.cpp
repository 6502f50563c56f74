/*
 * Looks up one group's objects by a linear scan for the first matching "name" entry, and its
 * properties by map find, answering pointers into the group's containers.
 */
#include "engine/tilemaps/VXTMXObjectGroup.h"

const VXTMXProperties* VXTMXObjectGroup::objectNamed(const std::string& name) const {
    for (const VXTMXProperties& object : _objects) {
        const auto found = object.find("name");
        if (found != object.end() && found->second == name) return &object;
    }
    return nullptr;
}

const std::string* VXTMXObjectGroup::propertyNamed(const std::string& name) const {
    const auto found = _properties.find(name);
    return found != _properties.end() ? &found->second : nullptr;
}
