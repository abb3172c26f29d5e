#include "curvelib/XPoint.h"

#include <cmath>

bool XPoint::operator==(const XPoint& other) const
{
    return curveIndex == other.curveIndex && std::fabs(param - other.param) <= 1e-11;
}

bool XPoint::isBegin() const
{
    return curveIndex == 0 && std::fabs(param) <= 1e-10;
}
