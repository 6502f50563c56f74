#include "platform/CGGeometryStrings.h"

// STD
#include <cstdlib>

namespace {

/// Reads up to count numbers of text in order; answers false when fewer are there.
bool readNumbers(const std::string& text, double* out, int count) {
    const char* cursor = text.c_str();
    int found = 0;
    // Braces, commas, blanks and stray signs between the numbers are skipped.
    while (*cursor && found < count) {
        char* end = nullptr;
        const double value = std::strtod(cursor, &end);
        if (end == cursor) {
            ++cursor;
            continue;
        }
        out[found++] = value;
        cursor = end;
    }
    return found == count;
}

}  // namespace

CGPoint CGPointFromString(const std::string& text) {
    double v[2];
    return readNumbers(text, v, 2) ? CGPointMake(v[0], v[1]) : CGPointZero;
}

CGSize CGSizeFromString(const std::string& text) {
    double v[2];
    return readNumbers(text, v, 2) ? CGSizeMake(v[0], v[1]) : CGSizeZero;
}

CGRect CGRectFromString(const std::string& text) {
    double v[4];
    return readNumbers(text, v, 4) ? CGRectMake(v[0], v[1], v[2], v[3]) : CGRectZero;
}
