#pragma once

#include "kit/ge/OdGePoint2d.h"
#include "kit/ge/OdGePoint3d.h"
#include "kit/ge/OdGeVector3d.h"

// Object coordinates of planar entities. A planar entity stores its points in the coordinate system
// that the drawing exchange format derives from its normal by the arbitrary-axis rule; these helpers
// carry points and directions between that system and world coordinates. For the normal (0, 0, 1)
// both systems are the same and values pass unchanged, bit for bit.

// True when the normal is exactly (0, 0, 1).
inline bool odDbIsWorldNormal(const OdGeVector3d& normal)
{
    return normal.x == 0.0 && normal.y == 0.0 && normal.z == 1.0;
}

OdGePoint3d odDbOcsToWcs(const OdGeVector3d& normal, const OdGePoint3d& point);
OdGePoint3d odDbWcsToOcs(const OdGeVector3d& normal, const OdGePoint3d& point);
OdGeVector3d odDbOcsToWcs(const OdGeVector3d& normal, const OdGeVector3d& vector);
OdGeVector3d odDbWcsToOcs(const OdGeVector3d& normal, const OdGeVector3d& vector);

// Moves an object-coordinate point from the system of one normal into that of another so that its
// world position stays.
OdGePoint3d odDbOcsChangeNormal(const OdGeVector3d& from, const OdGeVector3d& to, const OdGePoint3d& point);

// The unit normal of a normal given to an entity. A vector of (almost) zero length throws
// OdError(eInvalidInput).
OdGeVector3d odDbCheckNormal(const OdGeVector3d& normal);
