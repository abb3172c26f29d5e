#pragma once

// A position on a path: the index of a curve and a parameter on it. Positions order by index, then
// parameter; they are equal at the same index with parameters within 1e-11.
struct XPoint {
    int curveIndex = 0;
    double param = 0;

    bool operator<(const XPoint& other) const
    {
        return curveIndex != other.curveIndex ? curveIndex < other.curveIndex : param < other.param;
    }
    bool operator>(const XPoint& other) const { return other < *this; }
    bool operator==(const XPoint& other) const;
    // The start of the first curve (parameter within 1e-10 of 0).
    bool isBegin() const;
};
