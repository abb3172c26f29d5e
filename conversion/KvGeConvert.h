/*
 * Copies points, vectors and lists of doubles between the kit and engine types. toEngine and toKit
 * are overload sets, so the argument's type picks the conversion and a caller writes the same name
 * for a point, a vector or a list. The functions hold no state and return new values, leaving the
 * source untouched.
 */
#pragma once

#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"
#include "geometry/facade/TbGeVector2d.h"
#include "geometry/facade/TbGeVector3d.h"
#include "kit/ge/OdGeDoubleArray.h"
#include "kit/ge/OdGePoint2d.h"
#include "kit/ge/OdGePoint3d.h"
#include "kit/ge/OdGeVector2d.h"
#include "kit/ge/OdGeVector3d.h"

// The geometry value types of the two sides of a conversion, one into the other, coordinate by
// coordinate.
namespace KvGeConvert {

inline TbGePoint3d toEngine(const OdGePoint3d& point)
{
    return TbGePoint3d(point.x, point.y, point.z);
}

inline TbGePoint2d toEngine(const OdGePoint2d& point)
{
    return TbGePoint2d(point.x, point.y);
}

// Vectors have their own overloads so that a direction arrives as a vector and not as a point.
inline TbGeVector2d toEngine(const OdGeVector2d& vector)
{
    return TbGeVector2d(vector.x, vector.y);
}

inline TbGeVector3d toEngine(const OdGeVector3d& vector)
{
    return TbGeVector3d(vector.x, vector.y, vector.z);
}

inline OdGePoint3d toKit(const TbGePoint3d& point)
{
    return OdGePoint3d(point.x, point.y, point.z);
}

inline OdGePoint2d toKit(const TbGePoint2d& point)
{
    return OdGePoint2d(point.x, point.y);
}

inline OdGeVector2d toKit(const TbGeVector2d& vector)
{
    return OdGeVector2d(vector.x, vector.y);
}

inline OdGeVector3d toKit(const TbGeVector3d& vector)
{
    return OdGeVector3d(vector.x, vector.y, vector.z);
}

// Lists of values (knots, weights, parameters), value by value.
inline TbArray<double> toEngine(const OdGeDoubleArray& values)
{
    // An empty list gives an empty list; order and duplicates are kept, which knot vectors depend
    // on.
    TbArray<double> out;
    for (OdGeDoubleArray::size_type i = 0; i < values.size(); ++i)
        out.append(values[i]);
    return out;
}

inline OdGeDoubleArray toKit(const TbArray<double>& values)
{
    OdGeDoubleArray out;
    for (int i = 0; i < values.length(); ++i)
        out.append(values[i]);
    return out;
}

} // namespace KvGeConvert
