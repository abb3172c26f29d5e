#include "kit/db/OdDbMText.h"

#include "kit/db/OdDbAnnotativeObjectPE.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDxfField.h"
#include "kit/db/OdDbDxfUtil.h"
#include "kit/db/OdDbOcs.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"

#include <cmath>
#include <numbers>

KV_DB_DEFINE_MEMBERS(OdDbMText, OdDbEntity, L"AcDbMText", L"MTEXT", 0, 0, 0)

OdDbMText::OdDbMText()
{
    OdRxClass* mtextClass = desc();
    if (mtextClass->getX(OdDbAnnotativeObjectPE::desc()).isNull())
        mtextClass->addX(OdDbAnnotativeObjectPE::desc(), OdDbAnnotativeObjectPE::defaultExtension());
}

void OdDbMText::subAddedToDatabase()
{
    OdDbEntity::subAddedToDatabase();
    if (m_annotativePending != 0) {
        const bool annotative = m_annotativePending > 0;
        m_annotativePending = 0;
        OdDbAnnotativeObjectPE::defaultExtension()->setAnnotative(this, annotative);
    }
}

double OdDbMText::rotation() const
{
    const OdGeVector3d d = odDbWcsToOcs(m_d.normal, m_d.direction);
    if (d.x == 0.0 && d.y == 0.0)
        return 0.0;
    const double angle = std::atan2(d.y, d.x);
    return angle < 0.0 ? angle + 2.0 * std::numbers::pi : angle;
}

void OdDbMText::setRotation(double rotation)
{
    m_d.direction = odDbOcsToWcs(m_d.normal, OdGeVector3d(std::cos(rotation), std::sin(rotation), 0.0));
}

void OdDbMText::setNormal(const OdGeVector3d& normal)
{
    const OdGeVector3d n = odDbCheckNormal(normal);
    m_d.normal = n;
    const double along = m_d.direction.dotProduct(n);
    if (along == 0.0)
        return;
    const OdGeVector3d inPlane = m_d.direction - n * along;
    const double length = inPlane.length();
    m_d.direction = length > 1e-12 ? inPlane / length : odDbOcsToWcs(n, OdGeVector3d::kXAxis);
}

void OdDbMText::subSetDatabaseDefaults(OdDbDatabase* database, bool doSubents)
{
    OdDbEntity::subSetDatabaseDefaults(database, doSubents);
    if (database != nullptr)
        m_d.style = database->getTEXTSTYLE();
}

void OdDbMText::copyFrom(const OdRxObject* source)
{
    const OdDbMText* other = dynamic_cast<const OdDbMText*>(source);
    if (other == nullptr)
        throw OdError(eNotThatKindOfClass);
    setPropertiesFrom(other);
    m_d = other->m_d;
}

void OdDbMText::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbMText");
    dxfOutContentFields(filer);
}

std::span<const OdDbDxfField<OdDbMText>> OdDbMText::dxfFields()
{
    using Field = OdDbDxfField<OdDbMText>;
    static const Field fields[] = {
        KV_DXF_FIELD(10, kPoint3d, o.m_d.location),
        KV_DXF_FIELD(40, kReal, o.m_d.textHeight),
        KV_DXF_FIELD(41, kReal, o.m_d.width),
        KV_DXF_FIELD(46, kReal, o.m_d.definedHeight)
            .onlyIf([](const OdDbMText& t) { return t.m_d.definedHeight != 0.0; })
            .from(OdDb::vAC21),
        KV_DXF_FIELD(71, kInt16, o.m_d.attachment).values<AttachmentPoint>(),
        KV_DXF_FIELD(72, kInt16, o.m_d.flowDirection).values<FlowDirection>(),
    };
    return fields;
}

std::span<const OdDbDxfField<OdDbMText>> OdDbMText::dxfSpacingFields()
{
    using Field = OdDbDxfField<OdDbMText>;
    static const Field fields[] = {
        KV_DXF_FIELD(42, kReal, o.m_d.actualWidth),
        KV_DXF_FIELD(43, kReal, o.m_d.actualHeight),
        KV_DXF_FIELD(73, kInt16, o.m_d.spacingStyle).values<OdDb::LineSpacingStyle>(),
        KV_DXF_FIELD(44, kReal, o.m_d.spacingFactor),
    };
    return fields;
}

void OdDbMText::dxfOutContentFields(OdDbDxfFiler* filer) const
{
    OdDbDxf::outFields(filer, *this, dxfFields());
    filer->wrTextInPieces(3, 1, m_d.contents);
    const OdString style = OdDbDxfUtil::recordName(textStyle());
    if (!style.isEmpty())
        filer->wrString(7, style);
    filer->wrNormalOpt(210, m_d.normal);
    filer->wrVector3d(11, m_d.direction);
    OdDbDxf::outFields(filer, *this, dxfSpacingFields());
    if (filer->holds(OdDb::vAC18) && m_d.backgroundFlags != 0) {
        filer->wrInt32(90, m_d.backgroundFlags);
        filer->wrInt16(63, static_cast<OdInt16>(m_d.backgroundColor.colorIndex()));
        if (m_d.backgroundColor.isByColor())
            filer->wrInt32(421, static_cast<OdInt32>(m_d.backgroundColor.color() & 0xFFFFFF));
        filer->wrDouble(45, m_d.backgroundScale);
        if (filer->holds(OdDb::vAC24))
            filer->wrInt32(441, static_cast<OdInt32>(m_d.backgroundTransparency.serializeOut()));
    }
    if (filer->holds(OdDb::vAC21) && m_d.columnType != kNoColumns) {
        filer->wrInt16(75, m_d.columnType);
        filer->wrInt16(76, static_cast<OdInt16>(m_d.columnCount));
        filer->wrInt16(78, m_d.columnFlowReversed ? 1 : 0);
        filer->wrInt16(79, m_d.columnAutoHeight ? 1 : 0);
        filer->wrDouble(48, m_d.columnWidth);
        filer->wrDouble(49, m_d.columnGutter);
        // The heights of the columns follow the column groups (as 50, which elsewhere is the rotation).
        for (double height : m_d.columnHeights)
            filer->wrDouble(50, height);
    }
}
