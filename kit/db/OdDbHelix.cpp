/*
 * Writes a helix to DXF as its spline data followed by the helix parameters, and works out the
 * base radius, which the parameter table does not contain. The table drives the output, so a
 * parameter left out of it is not written. The axis point, axis vector and start point must be set
 * before setBaseRadiusFromStartPoint is called.
 */
#include "kit/db/OdDbHelix.h"

#include "kit/db/OdDbDxfField.h"
#include "kit/db/OdDbDxfFiler.h"
#include "kit/runtime/OdRxClass.h"

KV_RX_DEFINE_MEMBERS(OdDbHelix, OdDbSpline, L"AcDbHelix", L"HELIX", L"ObjectDBX Classes", OdDb::kDHL_1015, 0, 4095,
    &OdDbHelix::pseudoConstructor)
KV_DB_DEFINE_CONS(OdDbHelix)

void OdDbHelix::setBaseRadiusFromStartPoint()
{
    OdGeVector3d axis = axisVector();
    const OdGeVector3d fromAxis = startPoint() - axisPoint();
    // A zero vector has no direction to measure from, so Z takes its place.
    if (axis.normalize().isZeroLength()) {
        axis = OdGeVector3d::kZAxis;
    }
    // Subtracting the part of the offset that runs along the axis leaves the perpendicular part:
    // offset (3, 4, 5) about Z leaves (3, 4, 0), radius 5.
    setBaseRadius((fromAxis - axis * fromAxis.dotProduct(axis)).length());
}

void OdDbHelix::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbSpline::dxfOutFields(filer);
    // Versions before the class keep the curve as a spline.
    int maintenance = 0;
    if (!filer->holds(static_cast<OdDb::DwgVersion>(isA()->getClassVersion(maintenance))))
        return;
    filer->wrSubclassMarker(L"AcDbHelix");
    OdDbDxf::outFields(filer, *this, dxfFields());
}

std::span<const OdDbDxfField<OdDbHelix>> OdDbHelix::dxfFields()
{
    using Field = OdDbDxfField<OdDbHelix>;
    static const Field fields[] = {
        KV_DXF_FIELD(90, kInt32, o.m_majorVersion),
        KV_DXF_FIELD(91, kInt32, o.m_maintVersion),
        KV_DXF_FIELD(10, kPoint3d, o.m_axisPoint),
        KV_DXF_FIELD(11, kPoint3d, o.m_startPoint),
        KV_DXF_FIELD(12, kVector3d, o.m_axisVector),
        KV_DXF_FIELD(40, kReal, o.m_topRadius),
        KV_DXF_FIELD(41, kReal, o.m_turns),
        KV_DXF_FIELD(42, kReal, o.m_turnHeight),
        Field::computed(
            290, OdDbDxf::Kind::kBool, [](const OdDbHelix& o) -> std::int64_t { return o.m_twist == kCCW ? 1 : 0; },
            [](OdDbHelix& o, std::int64_t v) { o.m_twist = static_cast<OdUInt8>(v != 0 ? kCCW : kCW); }),
        KV_DXF_FIELD(280, kInt8, o.m_constrain).values<ConstrainType>(),
    };
    return fields;
}
