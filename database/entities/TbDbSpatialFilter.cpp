/*
 * Stores the clip boundary of a block reference with its matrices, depth clips and flags, files
 * them, and turns them into a KvFilter that does the clip test. The public object declares read or
 * write access and then works on the fields of its implementation object. The two filing methods
 * have to keep the same field order, because the values are written without tags. CreateKvFilter()
 * works out the box, the matrix and the polygon from the fields as they are at the time of the
 * call.
 */
#include "database/entities/TbDbSpatialFilter.h"
#include "database/core/TbDbDwgFiler.h"
#include "database/entities/KvFilter.h"

#include <algorithm>

TB_DEFINE_MEMBERS(TbDbSpatialFilter)

namespace {

// A short or malformed record.
constexpr auto kReadFailed = static_cast<Kcad::ErrorStatus>(360);

} // namespace

// ---- Implementation ------------------------------------------------------------------------------

TbDbSpatialFilterImp::TbDbSpatialFilterImp(TbDbObject* filter)
    : TbDbObjectImp(filter)
{
}

TbDbSpatialFilterImp::~TbDbSpatialFilterImp() = default;

void TbDbSpatialFilterImp::setBoundary(const TbArray<TbGePoint2d>& points)
{
    // m_boundary is a public field, so a caller can pass it back in; assigning the array to itself
    // is skipped.
    if (&points != &m_boundary)
        m_boundary = points;
}

TbArray<TbGePoint2d> TbDbSpatialFilterImp::polygon() const
{
    // Two points are opposite corners in either order, hence the minimum and maximum per axis.
    // Example: (5,1) and (2,4) give (2,1), (2,4), (5,4), (5,1).
    if (m_boundary.length() != 2)
        return m_boundary;
    const double minX = std::min(m_boundary[0].x, m_boundary[1].x);
    const double minY = std::min(m_boundary[0].y, m_boundary[1].y);
    const double maxX = std::max(m_boundary[0].x, m_boundary[1].x);
    const double maxY = std::max(m_boundary[0].y, m_boundary[1].y);
    TbArray<TbGePoint2d> corners;
    corners.append(TbGePoint2d(minX, minY));
    corners.append(TbGePoint2d(minX, maxY));
    corners.append(TbGePoint2d(maxX, maxY));
    corners.append(TbGePoint2d(maxX, minY));
    return corners;
}

KvFilter* TbDbSpatialFilterImp::CreateKvFilter(const TbGeMatrix3d& toBlock, KvFilter* existing) const
{
    // This also guards the reads of m_boundary[0] below, which an empty boundary could not serve.
    if (m_boundary.length() < 2)
        return nullptr;
    // The factors apply from right to left: toBlock takes a drawing point into the block, the
    // inverse of m_inverseBlock takes it on into the clip's coordinates, and m_clipBound into the
    // boundary's, where the polygon is defined. Changing the order would test points in the wrong
    // coordinates.
    const TbGeMatrix3d toBoundary = m_clipBound * m_inverseBlock.inverse() * toBlock;
    // Both corners start at the first point and not at zero, so that the origin is not drawn into
    // the box. Example: (3,4), (7,9), (5,2) give lo (3,2) and hi (7,9).
    TbGePoint2d lo = m_boundary[0];
    TbGePoint2d hi = m_boundary[0];
    for (int i = 1; i < m_boundary.length(); ++i) {
        lo.set(std::min(lo.x, m_boundary[i].x), std::min(lo.y, m_boundary[i].y));
        hi.set(std::max(hi.x, m_boundary[i].x), std::max(hi.y, m_boundary[i].y));
    }
    KvFilter* filter = existing;
    // Both branches have to pass the same values, so that a reused filter tests the same region as
    // a new one.
    if (filter != nullptr)
        filter->Init(lo, hi, toBoundary, polygon(), m_inverted, this);
    else
        filter = new KvFilter(lo, hi, toBoundary, polygon(), m_inverted, this);
    // The front and back clips are not among the arguments above, so they are handed over
    // separately for new and reused filters alike.
    filter->setFrontBackClip(m_frontClipEnabled, m_backClipEnabled, m_frontClip, m_backClip);
    return filter;
}

// ---- Public object ---------------------------------------------------------------------------------

TbDbSpatialFilter::TbDbSpatialFilter()
    : TbDbFilter(new TbDbSpatialFilterImp(this))
{
}

TbDbSpatialFilter::~TbDbSpatialFilter() = default;

TbDbSpatialFilterImp* TbDbSpatialFilter::spatialFilterImp() const
{
    return static_cast<TbDbSpatialFilterImp*>(m_pImp);
}

TbRxObject* makeTbDbSpatialFilter()
{
    return new TbDbSpatialFilter();
}

Kcad::ErrorStatus TbDbSpatialFilter::dwgOutFields(TbDbDwgFiler* filer) const
{
    assertReadEnabled();
    const Kcad::ErrorStatus base = TbDbFilter::dwgOutFields(filer);
    if (base != Kcad::eOk || filer == nullptr)
        return base;
    const TbDbSpatialFilterImp* imp = spatialFilterImp();
    // From here on the order is the file format: a field moved or added here without the same
    // change in dwgInFields() would shift every value after it.
    filer->writeVector3d(imp->m_normal);
    filer->writeBool(imp->m_frontClipEnabled);
    filer->writeBool(imp->m_backClipEnabled);
    filer->writeDouble(imp->m_frontClip);
    filer->writeDouble(imp->m_backClip);
    filer->writePoint3d(imp->m_origin);
    filer->writeBool(imp->m_enabled);
    filer->writeInt(imp->m_boundary.length());
    for (int i = 0; i < imp->m_boundary.length(); ++i)
        filer->writePoint2d(imp->m_boundary[i]);
    for (const TbGeMatrix3d* matrix : { &imp->m_inverseBlock, &imp->m_clipBound }) {
        for (const auto& row : matrix->entry) {
            for (double value : row)
                filer->writeDouble(value);
        }
    }
    // The flag comes last, and the reader makes the same version test. At version 7 or below an
    // inverted filter loses this setting when it is written.
    if (filer->getEntityFileVersion() > 7)
        filer->writeBool(imp->m_inverted);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbSpatialFilter::dwgInFields(TbDbDwgFiler* filer)
{
    assertWriteEnabled();
    const Kcad::ErrorStatus base = TbDbFilter::dwgInFields(filer);
    if (base != Kcad::eOk || filer == nullptr)
        return base;
    TbDbSpatialFilterImp* imp = spatialFilterImp();
    // Each read runs only while the status is still eOk, so the first failure is what the caller
    // gets. Fields read before it are already stored, so a failed read leaves the filter partly
    // replaced.
    Kcad::ErrorStatus status = filer->readVector3d(&imp->m_normal);
    if (status == Kcad::eOk)
        status = filer->readBool(&imp->m_frontClipEnabled);
    if (status == Kcad::eOk)
        status = filer->readBool(&imp->m_backClipEnabled);
    if (status == Kcad::eOk)
        status = filer->readDouble(&imp->m_frontClip);
    if (status == Kcad::eOk)
        status = filer->readDouble(&imp->m_backClip);
    if (status == Kcad::eOk)
        status = filer->readPoint3d(&imp->m_origin);
    if (status == Kcad::eOk)
        status = filer->readBool(&imp->m_enabled);
    int count = 0;
    if (status == Kcad::eOk)
        status = filer->readInt(&count);
    // Without this test a negative count would pass for an empty boundary, since the loop below
    // would simply not run.
    if (status == Kcad::eOk && count < 0)
        status = kReadFailed;
    // The old points go only once the count is accepted; an earlier failure leaves the previous
    // boundary in place.
    if (status == Kcad::eOk)
        imp->m_boundary.setLogicalLength(0);
    // Point by point: a count from a file never sizes an allocation.
    for (int i = 0; i < count && status == Kcad::eOk; ++i) {
        TbGePoint2d point;
        status = filer->readPoint2d(&point);
        // A point joins the boundary only after its own read succeeded, so a short record adds no
        // default point.
        if (status == Kcad::eOk)
            imp->m_boundary.append(point);
    }
    for (TbGeMatrix3d* matrix : { &imp->m_inverseBlock, &imp->m_clipBound }) {
        for (auto& row : matrix->entry) {
            for (double& value : row) {
                // After a failure the loops still run out, but the remaining matrix entries keep
                // their values.
                if (status == Kcad::eOk)
                    status = filer->readDouble(&value);
            }
        }
    }
    // Below version 8 nothing is read and m_inverted keeps its value, which is false in a new
    // filter.
    if (status == Kcad::eOk && filer->getEntityFileVersion() > 7)
        status = filer->readBool(&imp->m_inverted);
    return status;
}

TbGeVector3d TbDbSpatialFilter::normal() const
{
    assertReadEnabled();
    return spatialFilterImp()->m_normal;
}

Kcad::ErrorStatus TbDbSpatialFilter::setNormal(const TbGeVector3d& normal)
{
    assertWriteEnabled();
    // The change goes through a virtual setter of the implementation, as in the setters below;
    // setFilterInverted() is the exception and writes its field directly.
    spatialFilterImp()->setNormal(normal);
    return Kcad::eOk;
}

bool TbDbSpatialFilter::frontClipEnabled() const
{
    assertReadEnabled();
    return spatialFilterImp()->m_frontClipEnabled;
}

Kcad::ErrorStatus TbDbSpatialFilter::setFrontClipEnabled(bool on)
{
    assertWriteEnabled();
    spatialFilterImp()->setFrontClipEnabled(on);
    return Kcad::eOk;
}

bool TbDbSpatialFilter::backClipDistEnabled() const
{
    assertReadEnabled();
    return spatialFilterImp()->m_backClipEnabled;
}

Kcad::ErrorStatus TbDbSpatialFilter::setBackClipDistEnabled(bool on)
{
    assertWriteEnabled();
    spatialFilterImp()->setBackClipDistEnabled(on);
    return Kcad::eOk;
}

double TbDbSpatialFilter::frontClipDist() const
{
    assertReadEnabled();
    return spatialFilterImp()->m_frontClip;
}

Kcad::ErrorStatus TbDbSpatialFilter::setFrontClipDist(double distance)
{
    assertWriteEnabled();
    spatialFilterImp()->setFrontClipDist(distance);
    return Kcad::eOk;
}

double TbDbSpatialFilter::backClipDist() const
{
    assertReadEnabled();
    return spatialFilterImp()->m_backClip;
}

Kcad::ErrorStatus TbDbSpatialFilter::setBackClipDist(double distance)
{
    assertWriteEnabled();
    spatialFilterImp()->setBackClipDist(distance);
    return Kcad::eOk;
}

TbGePoint3d TbDbSpatialFilter::origin() const
{
    assertReadEnabled();
    return spatialFilterImp()->m_origin;
}

Kcad::ErrorStatus TbDbSpatialFilter::setOrigin(TbGePoint3d origin)
{
    assertWriteEnabled();
    spatialFilterImp()->setOrigin(origin);
    return Kcad::eOk;
}

bool TbDbSpatialFilter::isEnabled() const
{
    assertReadEnabled();
    return spatialFilterImp()->m_enabled;
}

Kcad::ErrorStatus TbDbSpatialFilter::setEnable(bool on)
{
    assertWriteEnabled();
    spatialFilterImp()->setEnable(on);
    return Kcad::eOk;
}

void TbDbSpatialFilter::boundary(TbArray<TbGePoint2d>& points) const
{
    assertReadEnabled();
    if (&points != &spatialFilterImp()->m_boundary)
        points = spatialFilterImp()->m_boundary;
}

Kcad::ErrorStatus TbDbSpatialFilter::setBoundary(const TbArray<TbGePoint2d>& points)
{
    assertWriteEnabled();
    spatialFilterImp()->setBoundary(points);
    return Kcad::eOk;
}

TbGeMatrix3d TbDbSpatialFilter::inverseblockmat() const
{
    assertReadEnabled();
    return spatialFilterImp()->m_inverseBlock;
}

Kcad::ErrorStatus TbDbSpatialFilter::setInverseblockmat(const TbGeMatrix3d& matrix)
{
    assertWriteEnabled();
    spatialFilterImp()->setInverseblockmat(matrix);
    return Kcad::eOk;
}

TbGeMatrix3d TbDbSpatialFilter::clipboundmat() const
{
    assertReadEnabled();
    return spatialFilterImp()->m_clipBound;
}

Kcad::ErrorStatus TbDbSpatialFilter::setClipboundmat(const TbGeMatrix3d& matrix)
{
    assertWriteEnabled();
    spatialFilterImp()->setClipboundmat(matrix);
    return Kcad::eOk;
}

bool TbDbSpatialFilter::isFilterInverted() const
{
    assertReadEnabled();
    return spatialFilterImp()->m_inverted;
}

void TbDbSpatialFilter::setFilterInverted(bool on)
{
    assertWriteEnabled();
    spatialFilterImp()->m_inverted = on;
}

Kcad::ErrorStatus TbDbSpatialFilter::transformBy(const TbGeMatrix3d& transform)
{
    assertReadEnabled();
    TbDbSpatialFilterImp* imp = spatialFilterImp();
    imp->m_origin.transformBy(transform);
    // The points are planar, so each is lifted to z = 0 and loses its z again after the transform.
    // A move by (10, 0, 5) turns (1, 2) into (11, 2); a tilt out of the XY plane leaves only the
    // projection.
    for (int i = 0; i < imp->m_boundary.length(); ++i) {
        TbGePoint3d point(imp->m_boundary[i].x, imp->m_boundary[i].y, 0.0);
        point.transformBy(transform);
        imp->m_boundary[i].set(point.x, point.y);
    }
    return Kcad::eOk;
}
