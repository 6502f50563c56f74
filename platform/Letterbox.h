#pragma once
// Where content of one aspect is shown inside a container of another: the largest
// centred rectangle with the content's aspect. Used by presenting and by touch mapping
// so a touch lands where the pixel it hits was drawn, and by the window to open at a
// size the desktop can hold.

// STD
#include <algorithm>
#include <cmath>

// Platform
#include "platform/CGGeometry.h"

namespace platform {

/// The centred rectangle in container coordinates; zero when either size is empty.
inline CGRect letterbox(CGSize content, CGSize container) {
    if (content.width <= 0 || content.height <= 0 || container.width <= 0 || container.height <= 0) return CGRectZero;
    const double scale = std::min(container.width / content.width, container.height / content.height);
    const CGSize shown{content.width * scale, content.height * scale};
    return {{(container.width - shown.width) / 2, (container.height - shown.height) / 2}, shown};
}

/// The content point under a point of the container, through the letterbox; points on the
/// bars map outside the content's bounds. The point itself when either size is empty.
inline CGPoint pointThroughLetterbox(CGPoint point, CGSize content, CGSize container) {
    const CGRect shown = letterbox(content, container);
    if (shown.size.width <= 0) return point;
    return {(point.x - shown.origin.x) * content.width / shown.size.width,
            (point.y - shown.origin.y) * content.height / shown.size.height};
}

/// Size, or size scaled down at its aspect to whole pixels when it does not fit in bounds.
inline CGSize fitWithin(CGSize size, CGSize bounds) {
    if (size.width <= bounds.width && size.height <= bounds.height) return size;
    const CGSize shown = letterbox(size, bounds).size;
    return {std::floor(shown.width), std::floor(shown.height)};
}

}  // namespace platform
