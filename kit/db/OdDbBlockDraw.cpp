// The drawing of block definitions, block references, arrays of references, tables and dimensions.
#include "kit/db/OdDbAttribute.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDimension.h"
#include "kit/db/OdDbIndexFilterManager.h"
#include "kit/db/OdDbLog.h"
#include "kit/db/OdDbMInsertBlock.h"
#include "kit/db/OdDbSpatialFilter.h"
#include "kit/gi/OdGiClipBoundary.h"
#include "kit/gi/OdGiWorldDraw.h"
#include "kit/gi/OdGiWorldGeometry.h"

#include <cmath>

namespace {

// The most cells of a reference array that are drawn; a larger array draws this many.
constexpr long long kMaxArrayCells = 1000000;

// Draws the block of a reference through the transform, clipped by the reference's spatial filter
// when it is enabled.
void drawBlock(OdGiWorldDraw* worldDraw, const OdDbBlockReference& reference, const OdGeMatrix3d& transform)
{
    const OdDbBlockTableRecordPtr block
        = OdDbBlockTableRecord::cast(reference.blockTableRecord().openObject().get());
    if (block.isNull())
        return;
    OdGiWorldGeometry& geometry = worldDraw->geometry();
    OdGiClipBoundary boundary;
    bool clipped = false;
    const OdDbSpatialFilterPtr filter
        = OdDbSpatialFilter::cast(OdDbIndexFilterManager::getFilter(&reference, OdDbSpatialFilter::desc()).get());
    if (!filter.isNull() && filter->isEnabled()) {
        bool enabled = false;
        filter->getDefinition(boundary, enabled);
        clipped = enabled && boundary.m_Points.size() >= 2;
    }
    geometry.pushModelTransform(transform);
    if (clipped)
        geometry.pushClipBoundary(&boundary);
    geometry.draw(block.get());
    if (clipped)
        geometry.popClipBoundary();
    geometry.popModelTransform();
}

} // namespace

void OdDbBlockReference::drawAttributes(OdGiWorldDraw* worldDraw) const
{
    // The attributes lie in world coordinates already.
    for (unsigned i = 0; i < subentities().size(); ++i) {
        const OdDbEntity* attribute = subentities().at(i);
        if (attribute != nullptr && !attribute->isErased() && OdDbAttribute::cast(attribute).get() != nullptr)
            worldDraw->geometry().draw(attribute);
    }
}

bool OdDbBlockTableRecord::subWorldDraw(OdGiWorldDraw* worldDraw) const
{
    // The entities in their draw order.
    OdGiWorldGeometry& geometry = worldDraw->geometry();
    for (OdDbObjectIteratorPtr it = newIterator(true, true, true); !it->done(); it->step()) {
        if (worldDraw->regenAbort())
            break;
        const OdDbEntityPtr entity = it->entity();
        if (!entity.isNull())
            geometry.draw(entity.get());
    }
    return true;
}

bool OdDbBlockReference::subWorldDraw(OdGiWorldDraw* worldDraw) const
{
    drawBlock(worldDraw, *this, blockTransform());
    drawAttributes(worldDraw);
    return true;
}

bool OdDbMInsertBlock::subWorldDraw(OdGiWorldDraw* worldDraw) const
{
    // The block at every cell of the array: columns along the reference's rotated x axis, rows along
    // its y axis, in the plane of the normal. The one set of attributes belongs to the whole array
    // and shows with the block in every cell.
    const long long columnCount = std::max<long long>(1, columns());
    const long long rowCount = std::max<long long>(1, rows());
    long long cells = columnCount * rowCount;
    if (cells > kMaxArrayCells) {
        odDbWarning(database(), KvLoss::kGraphicsCutShort, "MINSERT %llx: %lld cells, the first %lld drawn",
            static_cast<unsigned long long>(getDbHandle().value()), cells, kMaxArrayCells);
        cells = kMaxArrayCells;
    }
    const OdGeMatrix3d ocs = OdGeMatrix3d::planeToWorld(normal());
    const OdGeVector3d xAxis = ocs.getCsXAxis() * std::cos(rotation()) + ocs.getCsYAxis() * std::sin(rotation());
    const OdGeVector3d yAxis = normal().crossProduct(xAxis);
    const OdGeMatrix3d base = blockTransform();
    for (long long cell = 0; cell < cells; ++cell) {
        if (worldDraw->regenAbort())
            break;
        const double row = static_cast<double>(cell / columnCount);
        const double column = static_cast<double>(cell % columnCount);
        const OdGeVector3d offset = xAxis * (column * columnSpacing()) + yAxis * (row * rowSpacing());
        const OdGeMatrix3d shift = OdGeMatrix3d::translation(offset);
        drawBlock(worldDraw, *this, shift * base);
        worldDraw->geometry().pushModelTransform(shift);
        drawAttributes(worldDraw);
        worldDraw->geometry().popModelTransform();
    }
    return true;
}

bool OdDbDimension::subWorldDraw(OdGiWorldDraw* worldDraw) const
{
    // The dimension's block as it stands (nothing is recomputed); no block, nothing drawn.
    const OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(dimBlockId().openObject().get());
    if (block.isNull())
        return true;
    OdGiWorldGeometry& geometry = worldDraw->geometry();
    const OdGeScale3d scale = dimBlockScale();
    const bool moved = !dimBlockPosition().isEqualTo(OdGePoint3d::kOrigin) || dimBlockRotation() != 0.0
        || scale.sx != 1.0 || scale.sy != 1.0 || scale.sz != 1.0;
    if (!moved) {
        geometry.draw(block.get());
        return true;
    }
    OdGeMatrix3d transform = OdGeMatrix3d::translation(dimBlockPosition().asVector());
    transform *= OdGeMatrix3d::rotation(dimBlockRotation(), normal());
    transform *= OdGeMatrix3d::scaling(scale);
    geometry.pushModelTransform(transform);
    geometry.draw(block.get());
    geometry.popModelTransform();
    return true;
}
