// Character maps (a list naming an atlas image, its item size and first character),
// laid out by their label and drawn.

// Vexel
#include "engine/graphics/VXLabelAtlas.h"
#include "engine/base/VXAutoreleasePool.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzSetUp();
    if (!fuzzMakeGLCurrent()) return 0;
    VXAutoreleasePool pool;
    fuzzWriteFile("input.plist", data, size);
    VXLabelAtlas* label = VXLabelAtlas::labelWithString("0123 :;", "input.plist");
    if (!label) return 0;
    label->setString("9876543210 \x7f\xff");
    label->visit();
    return 0;
}
