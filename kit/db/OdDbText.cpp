#include "kit/db/OdDbText.h"

#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDxfField.h"
#include "kit/db/OdDbDxfUtil.h"
#include "kit/db/OdDbOcs.h"
#include "kit/ge/OdGeMatrix3d.h"
#include "kit/runtime/OdRxClass.h"

#include <cmath>
#include <numbers>

KV_DB_DEFINE_MEMBERS(OdDbText, OdDbEntity, L"AcDbText", L"TEXT", 0, 0, 0)

OdGePoint3d OdDbText::position() const
{
    return odDbOcsToWcs(m_normal, m_position);
}

void OdDbText::setPosition(const OdGePoint3d& position)
{
    m_position = odDbWcsToOcs(m_normal, position);
}

OdGePoint3d OdDbText::alignmentPoint() const
{
    return odDbOcsToWcs(m_normal, m_alignment);
}

void OdDbText::setAlignmentPoint(const OdGePoint3d& point)
{
    m_alignment = odDbWcsToOcs(m_normal, point);
}

void OdDbText::mirrorInX(bool mirror)
{
    m_generation = static_cast<OdInt16>(mirror ? (m_generation | kMirrorX) : (m_generation & ~kMirrorX));
}

void OdDbText::mirrorInY(bool mirror)
{
    m_generation = static_cast<OdInt16>(mirror ? (m_generation | kMirrorY) : (m_generation & ~kMirrorY));
}

void OdDbText::setNormal(const OdGeVector3d& normal)
{
    const OdGeVector3d n = odDbCheckNormal(normal);
    m_position = odDbOcsChangeNormal(m_normal, n, m_position);
    m_alignment = odDbOcsChangeNormal(m_normal, n, m_alignment);
    m_normal = n;
}

void OdDbText::subSetDatabaseDefaults(OdDbDatabase* database, bool doSubents)
{
    OdDbEntity::subSetDatabaseDefaults(database, doSubents);
    if (database != nullptr)
        m_style = database->getTEXTSTYLE();
}

void OdDbText::transformTextBy(const OdGeMatrix3d& transform)
{
    const OdGeVector3d xDir = odDbOcsToWcs(m_normal, OdGeVector3d(std::cos(m_rotation), std::sin(m_rotation), 0.0));
    const OdGeVector3d yDir = m_normal.crossProduct(xDir);
    const OdGeVector3d x = transform * xDir;
    const OdGeVector3d y = transform * yDir;
    const OdGeVector3d z = x.crossProduct(y);
    const double xLength = x.length();
    const double zLength = z.length();
    if (!(xLength > 1e-12) || !(zLength > 1e-12 * xLength))
        return; // the transformation flattens the text
    const OdGeVector3d n = z / zLength;
    const double yLength = zLength / xLength; // the part of y across x

    const OdGePoint3d newPosition = transform * position();
    const OdGePoint3d newAlignment = transform * alignmentPoint();
    const OdGeVector3d thicknessDir = transform * (m_normal * m_thickness);

    m_normal = n;
    m_position = odDbWcsToOcs(n, newPosition);
    m_alignment = odDbWcsToOcs(n, newAlignment);
    const OdGeVector3d xOcs = odDbWcsToOcs(n, x);
    m_rotation = std::atan2(xOcs.y, xOcs.x);
    if (m_rotation < 0.0)
        m_rotation += 2.0 * std::numbers::pi;
    m_height *= yLength;
    m_widthFactor *= xLength / yLength;
    m_thickness = thicknessDir.dotProduct(n);
}

void OdDbText::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    dxfOutTextFields(filer);
    filer->wrSubclassMarker(L"AcDbText");
    OdDbDxf::outFields(filer, *this, dxfVerticalFields());
}

void OdDbText::dxfOutTextFields(OdDbDxfFiler* filer) const
{
    filer->wrSubclassMarker(L"AcDbText");
    OdDbDxf::outFields(filer, *this, dxfFields());
}

std::span<const OdDbDxfField<OdDbText>> OdDbText::dxfFields()
{
    using Field = OdDbDxfField<OdDbText>;
    static const Field fields[] = {
        KV_DXF_FIELD(39, kReal, o.m_thickness).unlessDefault(),
        // The points are in the object coordinates of the normal.
        KV_DXF_FIELD(10, kPoint3d, o.m_position),
        KV_DXF_FIELD(40, kReal, o.m_height),
        KV_DXF_FIELD(1, kText, o.m_text),
        KV_DXF_FIELD(50, kAngle, o.m_rotation).unlessDefault(),
        KV_DXF_FIELD(41, kReal, o.m_widthFactor).unlessDefault(1.0),
        KV_DXF_FIELD(51, kAngle, o.m_oblique).unlessDefault(),
        // The file reader takes the drawing's Standard style for a missing or unknown one.
        KV_DXF_FIELD(7, kRecordName, o.m_style).in(OdDbDxf::Table::kTextStyles).unlessDefault().byHand(),
        KV_DXF_FIELD(71, kInt16, o.m_generation).unlessDefault(),
        KV_DXF_FIELD(72, kInt16, o.m_horzMode).unlessDefault(OdDb::kTextLeft).values<OdDb::TextHorzMode>(),
        KV_DXF_FIELD(11, kPoint3d, o.m_alignment).onlyIf([](const OdDbText& t) { return !t.isDefaultAlignment(); }),
        KV_DXF_FIELD(210, kNormal, o.m_normal).unlessZAxis(),
    };
    return fields;
}

std::span<const OdDbDxfField<OdDbText>> OdDbText::dxfVerticalFields()
{
    using Field = OdDbDxfField<OdDbText>;
    static const Field fields[] = {
        KV_DXF_FIELD(73, kInt16, o.m_vertMode).unlessDefault(OdDb::kTextBase).values<OdDb::TextVertMode>(),
    };
    return fields;
}
