#include "engine/graphics/VXFontDefinition.h"

VXFontDefinition* VXFontDefinition::fontDefinitionWithFontName(const std::string& name, int32_t size) {
    return vxCreate<VXFontDefinition>([&](VXFontDefinition& d) { return d.initWithFontName(name, size); });
}

bool VXFontDefinition::initWithFontName(const std::string& name, int32_t size) {
    _fontName = name;
    _fontSize = size;
    return true;
}

VXTextDefinition VXFontDefinition::textDefinition() const {
    VXTextDefinition definition;
    definition.fontName = _fontName;
    definition.fontSize = _fontSize;
    definition.alignment = _alignment;
    definition.vertAlignment = _vertAlignment;
    definition.lineBreakMode = _lineBreakMode;
    definition.dimensions = _dimensions;
    definition.fontFillColor = _fontFillColor;
    definition.shadow = _shadow;
    definition.stroke = _stroke;
    return definition;
}
