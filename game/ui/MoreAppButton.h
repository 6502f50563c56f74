#pragma once
// The promotion button: one of the maker's other applications, drawn at random from the
// promotion table of the service settings each time one is made, shown by its image and
// opening its store page when tapped. With an empty table the layer stays empty (the
// settings said why as they were read). No click sound. Main thread only.

// STD
#include <cstddef>

// Vexel
#include "engine/runtime/VXLayer.h"

class MoreAppButton : public VXLayer {
    VX_CLASS(MoreAppButton)

public:
    static MoreAppButton* node() { return vxCreate<MoreAppButton>(); }
    /// Draws the entry with random(), then builds the image and its action.
    bool init() override;

    /// The table index a value of random() picks among count entries: trunc(count × r) with
    /// r = value / 2³¹ in single precision, kept below count (r rounds up to 1 near the top).
    static size_t entryIndex(long randomValue, size_t count);

protected:
    MoreAppButton() = default;
};
