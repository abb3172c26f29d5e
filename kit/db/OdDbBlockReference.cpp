#include "kit/db/OdDbBlockReference.h"

#include "kit/db/OdDbAttribute.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDxfField.h"
#include "kit/db/OdDbDxfUtil.h"
#include "kit/db/OdDbMInsertBlock.h"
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

void OdDbBlockReference::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    const OdDbMInsertBlock* minsert = OdDbMInsertBlock::cast(this).get();
    filer->wrSubclassMarker(minsert != nullptr ? L"AcDbMInsertBlock" : L"AcDbBlockReference");
    // Attributes follow the reference (closed by SEQEND) when it has any.
    bool attributes = false;
    for (OdDbObjectIteratorPtr it = attributeIterator(); !it->done() && !attributes; it->step())
        attributes = filer->includesObject(it->objectId());
    if (attributes)
        filer->wrInt16(66, 1);
    OdDbDxf::outFields(filer, *this, dxfFields());
    if (minsert != nullptr)
        OdDbDxf::outFields(filer, *minsert, OdDbMInsertBlock::dxfFields());
    OdDbDxf::outFields(filer, *this, dxfNormalFields());
}

std::span<const OdDbDxfField<OdDbBlockReference>> OdDbBlockReference::dxfFields()
{
    using Field = OdDbDxfField<OdDbBlockReference>;
    static const Field fields[] = {
        // The file reader waits for a block defined later in the file.
        KV_DXF_FIELD(2, kRecordName, o.m_block).in(OdDbDxf::Table::kBlocks).byHand(),
        // In the object coordinates of the normal.
        KV_DXF_FIELD(10, kPoint3d, o.m_position),
        // The file reader checks the three factors together once read.
        KV_DXF_FIELD(41, kReal, o.m_scale.sx).unlessDefault(1.0),
        KV_DXF_FIELD(42, kReal, o.m_scale.sy).unlessDefault(1.0),
        KV_DXF_FIELD(43, kReal, o.m_scale.sz).unlessDefault(1.0),
        KV_DXF_FIELD(50, kAngle, o.m_rotation).unlessDefault(),
    };
    return fields;
}

std::span<const OdDbDxfField<OdDbBlockReference>> OdDbBlockReference::dxfNormalFields()
{
    using Field = OdDbDxfField<OdDbBlockReference>;
    static const Field fields[] = {
        KV_DXF_FIELD(210, kNormal, o.m_normal).unlessZAxis(),
    };
    return fields;
}
