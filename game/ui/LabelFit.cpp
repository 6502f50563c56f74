#include "game/ui/LabelFit.h"

// STD
#include <algorithm>
#include <cmath>

// Vexel
#include "engine/graphics/VXLabelBMFont.h"
#include "engine/graphics/VXLabelTTF.h"

namespace {

/// Wraps label at lineWidth points (0: one line per paragraph, as made); natural is its
/// unwrapped size.
void wrapAt(VXNode* label, double lineWidth, CGSize natural) {
    if (auto* ttf = dynamic_cast<VXLabelTTF*>(label)) {
        if (lineWidth == 0) {
            ttf->setDimensions({0, 0});
            return;
        }
        // A TTF label wraps only inside a box of both sides, and drops the lines that fall
        // below it: the box has a line to spare, and the text is centred in it.
        const double lines = std::ceil(natural.width / lineWidth) + 1;
        ttf->setHorizontalAlignment(kVXTextAlignmentCenter);
        ttf->setVerticalAlignment(kVXVerticalTextAlignmentCenter);
        ttf->setDimensions({lineWidth, lines * natural.height});
    } else if (auto* bitmap = dynamic_cast<VXLabelBMFont*>(label)) {
        bitmap->setWidth(float(lineWidth));
    }
}

/// The scale at which content of natural width is at most width wide (floats round up).
float scaleWithin(double width, double natural) {
    float scale = float(width / natural);
    while (double(scale) * natural > width) scale = std::nextafter(scale, 0.0f);
    return scale;
}

}  // namespace

void fitLabelToWidth(VXNode* label, double width) {
    if (!label || width <= 0) return;
    wrapAt(label, 0, {});
    label->setScale(1);
    const double natural = label->contentSize().width;
    if (natural <= width) return;
    if (natural * kMinimumLabelScale <= width) {
        label->setScale(scaleWithin(width, natural));
        return;
    }
    wrapLabelToWidth(label, width, kMinimumLabelScale);
}

void wrapLabelToWidth(VXNode* label, double width, float scale) {
    if (!label || width <= 0 || scale <= 0) return;
    wrapAt(label, 0, {});
    const CGSize natural = label->contentSize();
    if (natural.width * scale > width) wrapAt(label, width / scale, natural);
    const double wrapped = label->contentSize().width;
    label->setScale(wrapped * scale > width ? scaleWithin(width, wrapped) : scale);
}

void shareSmallestScale(std::span<VXNode* const> labels) {
    float smallest = 1;
    for (const VXNode* label : labels)
        if (label) smallest = std::min(smallest, label->scaleX());
    for (VXNode* label : labels)
        if (label) label->setScale(smallest);
}
