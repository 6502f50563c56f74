/*
 * Keeps an ordered vector of points and edits it by index. Insert, replace and remove first pass
 * the index through checkIndex, which throws VXException when it is out of range, so the vector is
 * left unchanged on a bad index. Reading by index clamps instead and never throws. Copies and
 * reversed copies are new arrays with their own vector.
 */
#include "engine/actions/VXPointArray.h"

// STD
#include <algorithm>
#include <string>

// Vexel
#include "engine/base/VXException.h"

VXPointArray* VXPointArray::arrayWithCapacity(uint64_t capacity) {
    return vxCreate<VXPointArray>([&](VXPointArray& a) { return a.initWithCapacity(capacity); });
}

bool VXPointArray::initWithCapacity(uint64_t capacity) {
    _controlPoints.reserve(capacity);
    return true;
}

bool VXPointArray::init() { return initWithCapacity(50); }

// The capacity only sets the reserve; assigning the vector then copies every point, however many
// there are.
VXPointArray* VXPointArray::copy() const {
    VXPointArray* copy = arrayWithCapacity(10);
    copy->_controlPoints = _controlPoints;
    return copy;
}

void VXPointArray::addControlPoint(CGPoint controlPoint) { _controlPoints.push_back(controlPoint); }

void VXPointArray::insertControlPoint(CGPoint controlPoint, uint64_t index) {
    // The limit is count + 1 because inserting at index count appends: with 3 points, index 3 is
    // accepted and index 4 throws.
    checkIndex(index, count() + 1, "insertControlPoint");
    _controlPoints.insert(_controlPoints.begin() + static_cast<std::ptrdiff_t>(index), controlPoint);
}

void VXPointArray::replaceControlPoint(CGPoint controlPoint, uint64_t index) {
    checkIndex(index, count(), "replaceControlPoint");
    _controlPoints[index] = controlPoint;
}

void VXPointArray::removeControlPointAtIndex(uint64_t index) {
    checkIndex(index, count(), "removeControlPointAtIndex");
    _controlPoints.erase(_controlPoints.begin() + static_cast<std::ptrdiff_t>(index));
}

CGPoint VXPointArray::getControlPointAtIndex(int64_t index) const {
    if (_controlPoints.empty()) return CGPointZero;
    // With 3 points, last is 2: index 7 reads point 2 and index −4 reads point 0.
    const auto last = static_cast<int64_t>(_controlPoints.size()) - 1;
    return _controlPoints[static_cast<size_t>(std::clamp<int64_t>(index, 0, last))];
}

VXPointArray* VXPointArray::reverse() const {
    VXPointArray* reversed = arrayWithCapacity(count());
    reversed->_controlPoints.assign(_controlPoints.rbegin(), _controlPoints.rend());
    return reversed;
}

void VXPointArray::reverseInline() { std::reverse(_controlPoints.begin(), _controlPoints.end()); }

void VXPointArray::checkIndex(uint64_t index, uint64_t limit, const char* operation) const {
    if (index >= limit)
        throw VXException("NSRangeException", std::string("VXPointArray: ") + operation + ": index " +
                                                   std::to_string(index) + " beyond count " +
                                                   std::to_string(count()));
}
