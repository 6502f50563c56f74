#pragma once
// An ordered list of points: the control points of the spline actions. Actions share
// the array they were made with and read it at every update, so a change to it shows
// in every action that holds it. Main thread only.

// STD
#include <cstdint>
#include <vector>

// Vexel
#include "engine/base/VXObject.h"
#include "platform/CGGeometry.h"

class VXPointArray : public VXObject {
    VX_CLASS(VXPointArray)

public:
    /// An empty array with room for capacity points.
    static VXPointArray* arrayWithCapacity(uint64_t capacity);
    bool initWithCapacity(uint64_t capacity);
    /// Capacity 50.
    bool init();

    /// A new autoreleased array (capacity 10) holding a copy of the points.
    VXPointArray* copy() const;

    void addControlPoint(CGPoint controlPoint);
    /// index: 0 to count; beyond that throws VXException.
    void insertControlPoint(CGPoint controlPoint, uint64_t index);
    /// index: 0 to count − 1; beyond that throws VXException.
    void replaceControlPoint(CGPoint controlPoint, uint64_t index);
    /// index: 0 to count − 1; beyond that throws VXException.
    void removeControlPointAtIndex(uint64_t index);
    uint64_t count() const { return _controlPoints.size(); }
    /// The point at index clamped into 0 … count − 1 (−1 answers the first, count the last);
    /// (0, 0) when the array is empty.
    CGPoint getControlPointAtIndex(int64_t index) const;

    /// A new autoreleased array with the points in reverse order.
    VXPointArray* reverse() const;
    /// Reverses the points in place.
    void reverseInline();

    const std::vector<CGPoint>& controlPoints() const { return _controlPoints; }
    void setControlPoints(std::vector<CGPoint> controlPoints) { _controlPoints = std::move(controlPoints); }

protected:
    VXPointArray() = default;

private:
    /// Throws VXException unless index < limit.
    void checkIndex(uint64_t index, uint64_t limit, const char* operation) const;

    std::vector<CGPoint> _controlPoints;
};
