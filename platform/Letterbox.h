#pragma once
// Where content of one aspect is shown inside a container of another: the largest
// centred rectangle with the content's aspect. Used by presenting and by touch mapping
// so a touch lands where the pixel it hits was drawn.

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

}  // namespace platform
