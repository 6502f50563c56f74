/*
 * Creates a font definition from a name and pixel size; initialisation only stores both and always
 * succeeds.
 */
#include "engine/graphics/VXFontDefinition.h"

VXFontDefinition* VXFontDefinition::fontDefinitionWithFontName(const std::string& name, int32_t size) {
    return vxCreate<VXFontDefinition>([&](VXFontDefinition& d) { return d.initWithFontName(name, size); });
}

bool VXFontDefinition::initWithFontName(const std::string& name, int32_t size) {
    _definition.fontName = name;
    _definition.fontSize = size;
    return true;
}
