#include "kit/db/OdDbBlockReference.h"

#include "kit/db/OdDbAttribute.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbOcs.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"

#include <cmath>

KV_DB_DEFINE_MEMBERS(OdDbBlockReference, OdDbEntity, L"AcDbBlockReference", L"INSERT", 0, 0, 0)

OdGePoint3d OdDbBlockReference::position() const
{
    return odDbOcsToWcs(m_normal, m_position);
}

void OdDbBlockReference::setPosition(const OdGePoint3d& position)
{
    m_position = odDbWcsToOcs(m_normal, position);
}

void OdDbBlockReference::setScaleFactors(const OdGeScale3d& scale)
{
    for (const double factor : { scale.sx, scale.sy, scale.sz }) {
        if (!std::isfinite(factor) || std::fabs(factor) <= 1e-10)
            throw OdError(eInvalidInput);
    }
    m_scale = scale;
}

void OdDbBlockReference::setNormal(const OdGeVector3d& normal)
{
    const OdGeVector3d n = odDbCheckNormal(normal);
    m_position = odDbOcsChangeNormal(m_normal, n, m_position);
    m_normal = n;
}

OdGeMatrix3d OdDbBlockReference::blockTransform() const
{
    OdGePoint3d origin;
    const OdDbObjectId blockId(m_block);
    if (blockId.isResident()) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForRead, true).get());
        if (!block.isNull())
            origin = block->origin();
    }
    OdGeMatrix3d transform = OdGeMatrix3d::translation(position().asVector());
    transform *= OdGeMatrix3d::planeToWorld(m_normal);
    transform *= OdGeMatrix3d::rotation(m_rotation, OdGeVector3d::kZAxis);
    transform *= OdGeMatrix3d::scaling(m_scale);
    transform *= OdGeMatrix3d::translation(-origin.asVector());
    return transform;
}

OdDbObjectId OdDbBlockReference::appendAttribute(OdDbAttribute* attribute)
{
    return subentities().append(this, attribute);
}

OdDbObjectIteratorPtr OdDbBlockReference::attributeIterator(bool atBeginning, bool skipDeleted) const
{
    return subentities().newIterator(this, atBeginning, skipDeleted);
}
