#pragma once
// A picture with the pixels per point it was made at, upright (top row first): the form
// the platform's views and share sheets take an image in (the engine's UIImage).

// Platform
#include "platform/ImageDecoder.h"

namespace platform {

struct ScaledImage {
    Image image;
    /// Pixels per point: the image is image.width / scale points wide.
    double scale = 1;
};

/// The engine's name for an image with its scale.
using UIImage = ScaledImage;

}  // namespace platform
