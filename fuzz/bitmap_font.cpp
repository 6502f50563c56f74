// Bitmap-font files (".fnt"), laid out by a label with a width, alignment and kerning,
// and drawn. The atlas image the seeds name, "font.png", is in the scratch directory.

// Vexel
#include "engine/graphics/VXBMFontCache.h"
#include "engine/graphics/VXLabelBMFont.h"
#include "engine/base/VXAutoreleasePool.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzSetUp();
    if (!fuzzMakeGLCurrent()) return 0;
    VXAutoreleasePool pool;
    fuzzWriteFile("input.fnt", data, size);
    // Each input is a new file under the same name: nothing cached from the last one.
    VXLabelBMFont::purgeCachedData();
    VXLabelBMFont* label = VXLabelBMFont::labelWithString("Glintor 0123\nAV Wa", "input.fnt", 40, kVXBMFontAlignmentCenter);
    if (!label) return 0;
    label->setString("1234567890 Score");
    label->setWidth(8);
    label->visit();
    return 0;
}
