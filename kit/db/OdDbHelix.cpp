#include "kit/db/OdDbHelix.h"

#include "kit/db/OdDbDxfFiler.h"
#include "kit/runtime/OdRxClass.h"

KV_RX_DEFINE_MEMBERS(OdDbHelix, OdDbSpline, L"AcDbHelix", L"HELIX", L"ObjectDBX Classes", OdDb::kDHL_1015, 0, 4095,
    &OdDbHelix::pseudoConstructor)
KV_DB_DEFINE_CONS(OdDbHelix)

void OdDbHelix::setBaseRadiusFromStartPoint()
{
    OdGeVector3d axis = axisVector();
    const OdGeVector3d fromAxis = startPoint() - axisPoint();
    if (axis.normalize().isZeroLength()) {
        axis = OdGeVector3d::kZAxis;
    }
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
    filer->wrInt32(90, m_majorVersion);
    filer->wrInt32(91, m_maintVersion);
    filer->wrPoint3d(10, m_axisPoint);
    filer->wrPoint3d(11, m_startPoint);
    filer->wrVector3d(12, m_axisVector);
    filer->wrDouble(40, m_topRadius);
    filer->wrDouble(41, m_turns);
    filer->wrDouble(42, m_turnHeight);
    filer->wrBool(290, m_twist == kCCW);
    filer->wrInt8(280, static_cast<OdInt8>(m_constrain));
}
