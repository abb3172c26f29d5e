#include "kit/db/OdDbDimension.h"

#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDxfField.h"
#include "kit/db/OdDbDxfUtil.h"
#include "kit/db/OdDbOcs.h"
#include "kit/db/OdDbOrdinateDimension.h"
#include "kit/db/OdDbRadialDimensionLarge.h"
#include "kit/runtime/OdRxClass.h"

#include <atomic>

KV_RX_DEFINE_MEMBERS(OdDbDimension, OdDbEntity, L"AcDbDimension", L"DIMENSION", L"ObjectDBX Classes", 0, 0, 0, nullptr)

namespace {

std::atomic<OdDbDimensionBlockHook> g_blockHook { nullptr };

} // namespace

void OdDbDimension::setBlockHook(OdDbDimensionBlockHook hook)
{
    g_blockHook.store(hook);
}

OdDbDimensionBlockHook OdDbDimension::blockHook()
{
    return g_blockHook.load();
}

void OdDbDimension::setDimBlockId(OdDbObjectId blockId, bool singleReferenced)
{
    m_block = blockId;
    m_singleReferenced = singleReferenced;
}

OdGePoint3d OdDbDimension::ocsToWorld(const OdGePoint2d& point) const
{
    return odDbOcsToWcs(m_normal, OdGePoint3d(point.x, point.y, m_elevation));
}

OdGePoint2d OdDbDimension::worldToOcs(const OdGePoint3d& point)
{
    const OdGePoint3d ocs = odDbWcsToOcs(m_normal, point);
    m_elevation = ocs.z;
    return OdGePoint2d(ocs.x, ocs.y);
}

OdGePoint3d OdDbDimension::dimBlockPosition() const
{
    return ocsToWorld(m_blockPosition);
}

void OdDbDimension::setDimBlockPosition(const OdGePoint3d& position)
{
    m_blockPosition = worldToOcs(position);
}

OdGePoint3d OdDbDimension::textPosition() const
{
    return ocsToWorld(m_textPosition);
}

void OdDbDimension::setTextPosition(const OdGePoint3d& position)
{
    m_textPosition = worldToOcs(position);
}

void OdDbDimension::setNormal(const OdGeVector3d& normal)
{
    const OdGeVector3d from = m_normal;
    const double fromElevation = m_elevation;
    const OdGeVector3d to = odDbCheckNormal(normal);
    const OdGePoint3d block = dimBlockPosition();
    const OdGePoint3d text = textPosition();
    m_normal = to;
    m_blockPosition = worldToOcs(block);
    m_textPosition = worldToOcs(text);
    subSetNormal(from, fromElevation, to);
}

void OdDbDimension::subSetNormal(const OdGeVector3d&, double, const OdGeVector3d&)
{
}

void OdDbDimension::subSetDatabaseDefaults(OdDbDatabase* database, bool doSubents)
{
    OdDbEntity::subSetDatabaseDefaults(database, doSubents);
    if (database != nullptr)
        m_style = database->getDIMSTYLE();
}

void OdDbDimension::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbDimension");
    if (filer->holds(OdDb::vAC24))
        filer->wrInt8(280, static_cast<OdInt8>(m_version));
    // A dimension without a block names none.
    const OdString block = OdDbDxfUtil::recordName(dimBlockId());
    if (!block.isEmpty())
        filer->wrString(2, block);
    filer->wrPoint3d(10, dxfDefinitionPoint());
    // The text position and the block position are in object coordinates; the text position's z is
    // the elevation. A large radial dimension gives group 12 its own meaning.
    filer->wrPoint3d(11, OdGePoint3d(m_textPosition.x, m_textPosition.y, m_elevation));
    if (!isKindOf(OdDbRadialDimensionLarge::desc()) && (m_blockPosition.x != 0.0 || m_blockPosition.y != 0.0))
        filer->wrPoint3d(12, OdGePoint3d(m_blockPosition.x, m_blockPosition.y, m_elevation));
    OdInt16 flags = dxfDimensionType();
    if (m_singleReferenced)
        flags |= 32;
    if (!m_defaultTextPosition)
        flags |= 128;
    if (const OdDbOrdinateDimension* ordinate = OdDbOrdinateDimension::cast(this).get())
        if (ordinate->isUsingXAxis())
            flags |= 64;
    filer->wrInt16(70, flags);
    OdDbDxf::outFields(filer, *this, dxfFields());
    filer->wrNormalOpt(210, m_normal);
    filer->wrString(3, OdDbDxfUtil::recordName(dimensionStyle()));
}

std::span<const OdDbDxfField<OdDbDimension>> OdDbDimension::dxfFields()
{
    using Field = OdDbDxfField<OdDbDimension>;
    static const Field fields[] = {
        // The file reader takes 71 and 41 only before the marker of the dimension's kind, whose
        // data uses these codes for values of its own.
        KV_DXF_FIELD(71, kInt16, o.m_attachment).values<OdDbMText::AttachmentPoint>().byHand(),
        KV_DXF_FIELD(72, kInt16, o.m_spacingStyle).values<OdDb::LineSpacingStyle>(),
        KV_DXF_FIELD(41, kReal, o.m_spacingFactor).byHand(),
        KV_DXF_FIELD(42, kReal, o.m_measurement),
        KV_DXF_FIELD(73, kInt16, o.m_flag73).from(OdDb::vAC24),
        KV_DXF_FIELD(74, kInt16, o.m_flipArrow1).from(OdDb::vAC24),
        KV_DXF_FIELD(75, kInt16, o.m_flipArrow2).from(OdDb::vAC24),
        KV_DXF_FIELD(1, kText, o.m_text).unlessDefault(),
        KV_DXF_FIELD(53, kAngle, o.m_textRotation).unlessDefault(),
        KV_DXF_FIELD(51, kAngle, o.m_horizontalRotation).unlessDefault(),
    };
    return fields;
}
