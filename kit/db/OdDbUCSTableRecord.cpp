#include "kit/db/OdDbUCSTableRecord.h"

#include "kit/db/OdDbDxfField.h"
#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbUCSTableRecord, OdDbSymbolTableRecord, L"AcDbUCSTableRecord", L"UCS", 0, 0, 0)

OdGePoint3d OdDbUCSTableRecord::ucsBaseOrigin(OdDb::OrthographicView view) const
{
    const auto it = m_baseOrigins.find(view);
    return it == m_baseOrigins.end() ? OdGePoint3d() : it->second;
}

void OdDbUCSTableRecord::setUcsBaseOrigin(const OdGePoint3d& origin, OdDb::OrthographicView view)
{
    m_baseOrigins[view] = origin;
}

void OdDbUCSTableRecord::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbSymbolTableRecord::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbUCSTableRecord");
    dxfOutNameAndFlags(filer, 0);
    OdDbDxf::outFields(filer, *this, dxfFields());
    // Each orthographic view with its origin.
    for (const auto& [view, origin] : m_baseOrigins) {
        filer->wrInt16(71, static_cast<OdInt16>(view));
        filer->wrPoint3d(13, origin);
    }
}

std::span<const OdDbDxfField<OdDbUCSTableRecord>> OdDbUCSTableRecord::dxfFields()
{
    using Field = OdDbDxfField<OdDbUCSTableRecord>;
    static const Field fields[] = {
        KV_DXF_FIELD(10, kPoint3d, o.m_origin),
        KV_DXF_FIELD(11, kVector3d, o.m_xAxis),
        KV_DXF_FIELD(12, kVector3d, o.m_yAxis),
        // Written as 0; only the file reader takes a view from it.
        Field::computed(
            79, OdDbDxf::Kind::kInt16, [](const OdDbUCSTableRecord&) -> std::int64_t { return 0; }, nullptr)
            .onlyWritten(),
        KV_DXF_FIELD(146, kReal, o.m_elevation),
        KV_DXF_FIELD(346, kReference, o.m_baseUcs).unlessDefault(),
    };
    return fields;
}

OdResult OdDbUCSTableRecord::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult res = OdDbSymbolTableRecord::dxfInFields(filer);
    if (res != eOk)
        return res;
    if (!filer->atSubclassData(L"AcDbUCSTableRecord"))
        return eBadDxfSequence;
    int view = 0;
    OdDbDxf::inFields(filer, *this, dxfFields(), [&](int code) {
        switch (code) {
        case 2:
            setNameRaw(filer->rdString());
            break;
        case 70:
            dxfInFlags(filer->rdInt16());
            break;
        case 71:
            view = filer->rdInt16();
            break;
        case 13:
            // Only the six orthographic views have an origin of their own.
            if (view >= OdDb::kTopView && view <= OdDb::kRightView)
                m_baseOrigins[view] = filer->rdPoint3d();
            else
                filer->rdPoint3d();
            break;
        default:
            break;
        }
    });
    return eOk;
}
