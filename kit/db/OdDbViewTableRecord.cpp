#include "kit/db/OdDbViewTableRecord.h"

#include "kit/db/OdDbDxfFiler.h"
#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbViewTableRecord, OdDbAbstractViewTableRecord, L"AcDbViewTableRecord", L"VIEW", 0, 0, 0)

void OdDbViewTableRecord::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbSymbolTableRecord::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbViewTableRecord");
    dxfOutNameAndFlags(filer, m_paperspace ? 1 : 0);
    filer->wrDouble(40, height());
    filer->wrPoint2d(10, centerPoint());
    filer->wrDouble(41, width());
    filer->wrVector3d(11, viewDirection());
    filer->wrPoint3d(12, target());
    filer->wrDouble(42, lensLength());
    filer->wrDouble(43, frontClipDistance());
    filer->wrDouble(44, backClipDistance());
    filer->wrDouble(50, viewTwist());
    filer->wrInt16(71, static_cast<OdInt16>(viewMode()));
    filer->wrInt8(281, static_cast<OdInt8>(renderMode()));
    filer->wrInt16(72, isUcsAssociatedToView() ? 1 : 0);
    filer->wrInt16(73, m_cameraPlottable ? 1 : 0);
    if (isUcsAssociatedToView()) {
        OdGePoint3d origin;
        OdGeVector3d xAxis, yAxis;
        getUcs(origin, xAxis, yAxis);
        filer->wrPoint3d(110, origin);
        filer->wrVector3d(111, xAxis);
        filer->wrVector3d(112, yAxis);
        filer->wrDouble(146, elevation());
    }
}

OdResult OdDbViewTableRecord::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult res = OdDbSymbolTableRecord::dxfInFields(filer);
    if (res != eOk)
        return res;
    if (!filer->atSubclassData(L"AcDbViewTableRecord"))
        return eBadDxfSequence;
    OdGePoint3d origin;
    OdGeVector3d xAxis(1, 0, 0), yAxis(0, 1, 0);
    bool hasUcs = false;
    while (!filer->atEndOfSubclass()) {
        switch (filer->nextItem()) {
        case 2:
            setNameRaw(filer->rdString());
            break;
        case 70:
            m_paperspace = (dxfInFlags(filer->rdInt16()) & 1) != 0;
            break;
        case 40:
            setHeight(filer->rdDouble());
            break;
        case 10:
            setCenterPoint(filer->rdPoint2d());
            break;
        case 41:
            setWidth(filer->rdDouble());
            break;
        case 11:
            setViewDirection(filer->rdVector3d());
            break;
        case 12:
            setTarget(filer->rdPoint3d());
            break;
        case 42:
            setLensLength(filer->rdDouble());
            break;
        case 43:
            setFrontClipDistance(filer->rdDouble());
            break;
        case 44:
            setBackClipDistance(filer->rdDouble());
            break;
        case 50:
            setViewTwist(filer->rdDouble());
            break;
        case 71:
            setViewMode(static_cast<OdUInt16>(filer->rdInt16()));
            break;
        case 281:
            setRenderMode(static_cast<OdDb::RenderMode>(filer->rdInt8()));
            break;
        case 73:
            m_cameraPlottable = filer->rdInt16() != 0;
            break;
        case 110:
            origin = filer->rdPoint3d();
            hasUcs = true;
            break;
        case 111:
            xAxis = filer->rdVector3d();
            hasUcs = true;
            break;
        case 112:
            yAxis = filer->rdVector3d();
            hasUcs = true;
            break;
        case 146:
            setElevation(filer->rdDouble());
            break;
        default:
            break;
        }
    }
    if (hasUcs)
        setUcs(origin, xAxis, yAxis);
    return eOk;
}
