#pragma once
// An object group of a TMX map: free-form objects, each a dictionary of its attribute
// strings ("name", "type", "x", "y", "width", "height", "gid", "polygonPoints"…) and
// its properties, with "y" flipped to a bottom-left origin by the parser.

// STD
#include <string>
#include <vector>

// Vexel
#include "engine/base/VXObject.h"
#include "engine/tilemaps/VXTMXLayerInfo.h"
#include "platform/CGGeometry.h"

class VXTMXObjectGroup : public VXObject {
    VX_CLASS(VXTMXObjectGroup)

public:
    static VXTMXObjectGroup* objectGroup() { return vxCreate<VXTMXObjectGroup>([](VXTMXObjectGroup&) { return true; }); }

    /// The first object whose "name" is name, or nullptr.
    const VXTMXProperties* objectNamed(const std::string& name) const;
    /// The group's property, or nullptr.
    const std::string* propertyNamed(const std::string& name) const;

    const std::string& groupName() const { return _groupName; }
    void setGroupName(const std::string& name) { _groupName = name; }
    /// Pixels.
    CGPoint positionOffset() const { return _positionOffset; }
    void setPositionOffset(CGPoint offset) { _positionOffset = offset; }
    const std::vector<VXTMXProperties>& objects() const { return _objects; }
    std::vector<VXTMXProperties>& objects() { return _objects; }
    void setObjects(const std::vector<VXTMXProperties>& objects) { _objects = objects; }
    const VXTMXProperties& properties() const { return _properties; }
    VXTMXProperties& properties() { return _properties; }
    void setProperties(const VXTMXProperties& properties) { _properties = properties; }

protected:
    VXTMXObjectGroup() = default;

private:
    std::string _groupName;
    CGPoint _positionOffset{};
    std::vector<VXTMXProperties> _objects;
    VXTMXProperties _properties;
};
