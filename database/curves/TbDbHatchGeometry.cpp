// Geometry of the hatch: which loops take part, the plane-to-world matrix, the extents, the grip and
// the transformation of loops and definition lines.
#include "database/curves/TbDbHatch.h"

#include "database/entities/TbDbExtents.h"
#include "foundation/KvBase.h"
#include "foundation/KvT.h"
#include "geometry/facade/KvExtents.h"
#include "geometry/facade/TbGeBoundBlock2d.h"
#include "geometry/facade/TbGeCircArc2d.h"
#include "geometry/facade/TbGeContext.h"
#include "geometry/facade/TbGeCurve2d.h"
#include "geometry/facade/TbGeMatrix2d.h"
#include "geometry/facade/TbGeMatrix3d.h"
#include "geometry/facade/TbGeVector2d.h"
#include "geometry/facade/TbGeVector3d.h"

#include <cmath>

namespace {

// Loop type flags.
constexpr int kExternal = 1;
constexpr int kOutermost = 16;
constexpr int kFillIgnores = 32 | 128;

void addBlock(KvExtents& box, const TbGeBoundBlock2d& block)
{
    box.addPoint(TbGePoint2d(block.minX(), block.minY()));
    box.addPoint(TbGePoint2d(block.maxX(), block.maxY()));
}

} // namespace

bool TbDbHatchImp::IsLoopSelected(const stuLoopData& loop, bool fillMode) const
{
    const int flags = static_cast<uint8_t>(loop.loopType);
    if (m_hatchStyle == TbDbHatch::kOuter && (flags & (kExternal | kOutermost)) == 0)
        return false;
    if (m_hatchStyle == TbDbHatch::kIgnore && (flags & kExternal) == 0)
        return false;
    return !(fillMode && (flags & kFillIgnores) != 0);
}

bool TbDbHatchImp::IsFillModeForGeometry() const
{
    return m_objectType == TbDbHatch::kGradientObject || isSolid();
}

bool TbDbHatchImp::Ecs2Wcs(const TbGeVector3d& normal, TbGeMatrix3d& matrix) const
{
    matrix = TbGeMatrix3d();
    const double elevation = m_elevation;
    if (!KvT::IsZero(elevation, KvBase::kDblEpsilon))
        matrix = TbGeMatrix3d::translation(TbGeVector3d(0.0, 0.0, elevation));
    if (normal.isEqualTo(TbGeVector3d::kZAxis))
        return false;
    matrix = TbGeMatrix3d::planeToWorld(normal) * matrix;
    return true;
}

Kcad::ErrorStatus TbDbHatchImp::getGeomExtents(KvExtents& box, std::vector<KvExtents>&) const
{
    const bool fillMode = IsFillModeForGeometry();
    KvExtents result;
    for (const auto& loop : m_loops) {
        if (!IsLoopSelected(*loop, fillMode))
            continue;
        if (loop->kind == kPolylineLoopKind) {
            const int count = loop->vertices.length();
            for (int i = 0; i < count; ++i) {
                const TbGePoint2d& vertex = loop->vertices[i];
                const double bulge = i < loop->bulges.length() ? loop->bulges[i] : 0.0;
                const TbGePoint2d& next = loop->vertices[(i + 1) % count];
                if (KvT::IsZero(bulge, KvBase::kDblEpsilon) || vertex.isEqualTo(next))
                    result.addPoint(vertex);
                else
                    addBlock(result, TbGeCircArc2d(vertex, next, bulge, false).orthoBoundBlock());
            }
        } else {
            for (size_t i = 0; i < loop->curves.size(); ++i) {
                if (IsEdgeType(loop->edgeTypes[static_cast<int>(i)]) && loop->curves[i] != nullptr)
                    addBlock(result, loop->curves[i]->orthoBoundBlock());
            }
        }
    }
    if (!result.xSet || !result.ySet || !(result.maxX - result.minX > 1e-6) || !(result.maxY - result.minY > 1e-6))
        return Kcad::eNotApplicable;
    box = result;
    return Kcad::eOk;
}

void TbDbHatchImp::transformLoops(const TbGeMatrix2d& matrix)
{
    for (auto& loop : m_loops) {
        if (loop->kind == kPolylineLoopKind) {
            for (int i = 0; i < loop->vertices.length(); ++i)
                loop->vertices[i].transformBy(matrix);
            continue;
        }
        for (size_t i = 0; i < loop->curves.size(); ++i) {
            if (IsEdgeType(loop->edgeTypes[static_cast<int>(i)]) && loop->curves[i] != nullptr)
                loop->curves[i]->transformBy(matrix);
        }
    }
}

void TbDbHatchImp::transformByPattern(const TbGeMatrix2d& matrix)
{
    // Base points are positions and move with the whole matrix, so that the pattern stays where its
    // boundary goes; offsets and directions are vectors and take the linear part only.
    TbGeMatrix2d linear = matrix;
    linear.entry[0][2] = 0.0;
    linear.entry[1][2] = 0.0;
    for (stuFillLine& line : m_patternLines) {
        const TbGePoint2d base = matrix * TbGePoint2d(line.baseX, line.baseY);
        const TbGePoint2d offset = linear * TbGePoint2d(line.offsetX, line.offsetY);
        const TbGePoint2d direction = linear * TbGePoint2d(std::cos(line.angle), std::sin(line.angle));
        const TbGeVector2d along(direction.x, direction.y);
        const double factor = along.length();
        line.baseX = static_cast<float>(base.x);
        line.baseY = static_cast<float>(base.y);
        line.offsetX = static_cast<float>(offset.x);
        line.offsetY = static_cast<float>(offset.y);
        line.angle = static_cast<float>(along.angle());
        for (float& dash : line.dashes)
            dash = static_cast<float>(dash * factor);
    }
}

TbGeMatrix3d TbDbHatch::getEcs2Wcs(bool& isIdentity) const
{
    assertReadEnabled();
    const TbGeVector3d zAxis = normal();
    TbGeMatrix3d matrix;
    hatchImp()->Ecs2Wcs(zAxis, matrix);
    isIdentity = KvT::IsZero(hatchImp()->m_elevation, KvBase::kDblEpsilon) && zAxis.isEqualTo(TbGeVector3d::kZAxis);
    return matrix;
}

Kcad::ErrorStatus TbDbHatch::getGeomExtents(TbDbExtents& box, bool useCache) const
{
    assertReadEnabled();
    TbDbHatchImp* imp = hatchImp();
    const TbGeVector3d zAxis = normal();
    return imp->ExtentsCache_getGeomExtents(box, useCache, [imp, zAxis](TbDbExtents& result) {
        KvExtents plane;
        std::vector<KvExtents> external;
        const Kcad::ErrorStatus status = imp->getGeomExtents(plane, external);
        if (status != Kcad::eOk)
            return status;
        TbGePoint3d low(plane.minX, plane.minY, 0.0);
        TbGePoint3d high(plane.maxX, plane.maxY, 0.0);
        TbGeMatrix3d matrix;
        if (imp->Ecs2Wcs(zAxis, matrix)) {
            low.transformBy(matrix);
            high.transformBy(matrix);
        }
        result = TbDbExtents(low, high);
        return Kcad::eOk;
    });
}

Kcad::ErrorStatus TbDbHatch::getGripPoints(TbArray<TbGePoint3d>& points, TbArray<int>&, TbArray<int>&) const
{
    assertReadEnabled();
    KvExtents box;
    std::vector<KvExtents> external;
    if (hatchImp()->getGeomExtents(box, external) != Kcad::eOk)
        return Kcad::eInvalidInput;
    points.append(TbGePoint3d(box.minX + (box.maxX - box.minX) * 0.5, box.minY + (box.maxY - box.minY) * 0.5, 0.0));
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbHatch::moveGripPointsAt(const TbArray<int>& indices, const TbGeVector3d& offset)
{
    assertWriteEnabled();
    if (indices.isEmpty() || indices[0] != 0)
        return Kcad::eOk;
    return transformBy(TbGeMatrix3d::translation(offset));
}

Kcad::ErrorStatus TbDbHatch::transformBy(const TbGeMatrix3d& transform)
{
    assertWriteEnabled();
    TbGeVector3d zAxis = TbGeVector3d::kZAxis;
    double elevation = 0.0;
    TbDbHatchImp* imp = hatchImp();
    imp->transformLoops(transform.convertToLocal(zAxis, elevation));
    imp->transformByPattern(transform.convertToLocalXYPlane());
    return Kcad::eOk;
}

void TbDbHatch::modified(const TbDbObject* object)
{
    TbDbEntity::modified(object);
    hatchImp()->ExtentsCache_discard();
}
