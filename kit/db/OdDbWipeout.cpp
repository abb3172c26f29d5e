/*
 * Turns an outline in space into a one-pixel raster image whose clip boundary has the shape of
 * that outline. setBoundary finds the plane, measures the outline along the plane's axes, and then
 * scales it to the unit frame of the image. The checks come before the first change, so an outline
 * they reject leaves the wipeout as it was.
 */
#include "kit/db/OdDbWipeout.h"

#include "kit/db/OdDbOcs.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"

#include <algorithm>

KV_RX_DEFINE_MEMBERS(
    OdDbWipeout, OdDbRasterImage, L"AcDbWipeout", L"WIPEOUT", L"WipeOut", 0, 0, 127, &OdDbWipeout::pseudoConstructor)
KV_DB_DEFINE_CONS(OdDbWipeout)

OdDbWipeout::OdDbWipeout()
{
    setImageSize(OdGeVector2d(1.0, 1.0));
    setDisplayOptions(kShow | kClip);
}

void OdDbWipeout::setBoundary(const OdGePoint3dArray& boundary)
{
    if (boundary.size() < 2)
        throw OdError(eInvalidInput);
    const OdGePoint3d& first = boundary.first();

    // The plane of the boundary: Newell's normal of the polygon; two points lie in z = const.
    OdGeVector3d normal = OdGeVector3d::kZAxis;
    if (boundary.size() > 2) {
        OdGeVector3d sum;
        for (unsigned i = 0; i < boundary.size(); ++i) {
            const OdGePoint3d& a = boundary[i];
            const OdGePoint3d& b = boundary[(i + 1) % boundary.size()];
            sum += OdGeVector3d((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
        }
        const double length = sum.length();
        // Points on one line sum to zero and have no plane. The negated test also catches NaN,
        // which compares false.
        if (!(length > 1e-12))
            throw OdError(eInvalidInput);
        normal = sum / length;
        if (normal.z < 0.0 || (normal.z == 0.0 && (normal.y < 0.0 || (normal.y == 0.0 && normal.x < 0.0))))
            normal = -normal; // the orientation of the outline does not turn the frame over
    }
    const OdGeVector3d xAxis = odDbOcsToWcs(normal, OdGeVector3d::kXAxis);
    const OdGeVector3d yAxis = odDbOcsToWcs(normal, OdGeVector3d::kYAxis);

    OdGePoint2dArray local;
    // Zero is a valid start for all four, as the first point is the local origin.
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    for (const OdGePoint3d& p : boundary) {
        const OdGeVector3d d = p - first;
        const OdGePoint2d q(d.dotProduct(xAxis), d.dotProduct(yAxis));
        minX = std::min(minX, q.x);
        minY = std::min(minY, q.y);
        maxX = std::max(maxX, q.x);
        maxY = std::max(maxY, q.y);
        local.append(q);
    }
    const double width = maxX - minX;
    const double height = maxY - minY;
    if (!(width > 1e-12) || !(height > 1e-12))
        throw OdError(eInvalidInput);

    OdGePoint2dArray clip;
    // Image y runs downwards, so it is flipped: for (0,0) and (4,2) the result is (-0.5,0.5) and
    // (0.5,-0.5).
    for (const OdGePoint2d& q : local)
        clip.append(OdGePoint2d((q.x - minX) / width - 0.5, 0.5 - (q.y - minY) / height));
    if (clip.size() > 2 && !clip.first().isEqualTo(clip.last()))
        clip.append(clip.first());

    setImageSize(OdGeVector2d(1.0, 1.0));
    // The origin is the lower-left corner of the extents, which need not be a point of the
    // outline.
    setPixelOrientation(first + xAxis * minX + yAxis * minY, xAxis * width, yAxis * height);
    setClipBoundary(clip.size() == 2 ? kRect : kPoly, clip);
}
