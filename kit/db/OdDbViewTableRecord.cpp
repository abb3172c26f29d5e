#include "kit/db/OdDbViewTableRecord.h"

#include "kit/db/OdDbDxfField.h"
#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbViewTableRecord, OdDbAbstractViewTableRecord, L"AcDbViewTableRecord", L"VIEW", 0, 0, 0)

void OdDbViewTableRecord::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbSymbolTableRecord::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbViewTableRecord");
    dxfOutNameAndFlags(filer, m_paperspace ? 1 : 0);
    OdDbDxf::outFields(filer, *this, dxfFields());
    dxfOutLensAndClipping(filer);
    OdDbDxf::outFields(filer, *this, dxfModeFields());
    if (isUcsAssociatedToView())
        dxfOutUcs(filer);
}

std::span<const OdDbDxfField<OdDbViewTableRecord>> OdDbViewTableRecord::dxfFields()
{
    using Field = OdDbDxfField<OdDbViewTableRecord>;
    static const Field fields[] = {
        KV_DXF_FIELD(40, kReal, o.m_height).setBy([](OdDbViewTableRecord& r, double v) { r.setHeight(v); }),
        KV_DXF_FIELD(10, kPoint2d, o.m_center),
        KV_DXF_FIELD(41, kReal, o.m_width).setBy([](OdDbViewTableRecord& r, double v) { r.setWidth(v); }),
        KV_DXF_FIELD(11, kVector3d, o.m_direction).setBy([](OdDbViewTableRecord& r, const OdGeVector3d& v) {
            r.setViewDirection(v);
        }),
        KV_DXF_FIELD(12, kPoint3d, o.m_target),
    };
    return fields;
}

std::span<const OdDbDxfField<OdDbViewTableRecord>> OdDbViewTableRecord::dxfModeFields()
{
    using Field = OdDbDxfField<OdDbViewTableRecord>;
    static const Field fields[] = {
        KV_DXF_FIELD(50, kAngle, o.m_twist),
        KV_DXF_FIELD(71, kInt16, o.m_viewMode),
        KV_DXF_FIELD(281, kInt8, o.m_renderMode).values<OdDb::RenderMode>(),
        // Whether the view has a UCS of its own; the readers drop it once the UCS is read.
        Field::computed(
            72, OdDbDxf::Kind::kInt16,
            [](const OdDbViewTableRecord& r) -> std::int64_t { return r.isUcsAssociatedToView() ? 1 : 0; }, nullptr)
            .onlyWritten(),
        KV_DXF_FIELD(73, kInt16, o.m_cameraPlottable),
        KV_DXF_FIELD(332, kReference, o.m_background).unlessDefault().from(OdDb::vAC21),
        KV_DXF_FIELD(334, kReference, o.m_liveSection).unlessDefault().from(OdDb::vAC21),
        KV_DXF_FIELD(348, kReference, o.m_visualStyle).unlessDefault().from(OdDb::vAC21),
        KV_DXF_FIELD(361, kReference, o.m_sun).unlessDefault().from(OdDb::vAC21),
    };
    return fields;
}

OdResult OdDbViewTableRecord::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult res = OdDbSymbolTableRecord::dxfInFields(filer);
    if (res != eOk)
        return res;
    if (!filer->atSubclassData(L"AcDbViewTableRecord"))
        return eBadDxfSequence;
    DxfUcs ucs;
    bool ucsAssociated = true;
    OdDbDxf::inFields(filer, *this, dxfFields(), [&](int code) {
        if (OdDbDxf::inField(filer, *this, dxfModeFields(), code) || dxfInViewItem(filer, code, ucs))
            return;
        switch (code) {
        case 2:
            setNameRaw(filer->rdString());
            break;
        case 70:
            m_paperspace = (dxfInFlags(filer->rdInt16()) & 1) != 0;
            break;
        case 72:
            ucsAssociated = filer->rdInt16() != 0;
            break;
        default:
            break;
        }
    });
    dxfInUcsEnd(ucs);
    if (!ucsAssociated)
        disassociateUcsFromView();
    return eOk;
}
