#include "kit/db/OdDbAbstractViewTableRecord.h"

#include "kit/db/OdDbDxfField.h"
#include "kit/db/OdDbLoading.h"
#include "kit/db/OdDbUCSTableRecord.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"

KV_RX_DEFINE_MEMBERS(OdDbAbstractViewTableRecord, OdDbSymbolTableRecord, L"AcDbAbstractViewTableRecord", L"",
    L"ObjectDBX Classes", 0, 0, 0, nullptr)

void OdDbAbstractViewTableRecord::setHeight(double height)
{
    if (!(height > 0.0) && !odDbIsLoading(this))
        throw OdError(eOutOfRange);
    m_height = height;
}

void OdDbAbstractViewTableRecord::setWidth(double width)
{
    if (!(width > 0.0) && !odDbIsLoading(this))
        throw OdError(eOutOfRange);
    m_width = width;
}

void OdDbAbstractViewTableRecord::setViewDirection(const OdGeVector3d& direction)
{
    if (direction.x == 0.0 && direction.y == 0.0 && direction.z == 0.0 && !odDbIsLoading(this))
        throw OdError(eOutOfRange);
    m_direction = direction;
}

void OdDbAbstractViewTableRecord::setLensLength(double length)
{
    if (!(length > 0.0) && !odDbIsLoading(this))
        throw OdError(eOutOfRange);
    m_lensLength = length;
}

void OdDbAbstractViewTableRecord::setRenderMode(OdDb::RenderMode mode)
{
    if ((mode < 0 || mode > 6) && !odDbIsLoading(this))
        throw OdError(eOutOfRange);
    m_renderMode = static_cast<OdUInt8>(mode);
}

void OdDbAbstractViewTableRecord::getUcs(OdGePoint3d& origin, OdGeVector3d& xAxis, OdGeVector3d& yAxis) const
{
    origin = m_ucsOrigin;
    xAxis = m_ucsX;
    yAxis = m_ucsY;
}

void OdDbAbstractViewTableRecord::setUcs(
    const OdGePoint3d& origin, const OdGeVector3d& xAxis, const OdGeVector3d& yAxis)
{
    m_ucsOrigin = origin;
    m_ucsX = xAxis;
    m_ucsY = yAxis;
    m_ucsName = nullptr;
    m_orthoView = OdDb::kNonOrthoView;
    m_ucsSaved = true;
}

void OdDbAbstractViewTableRecord::setUcs(OdDb::OrthographicView view)
{
    static const double axes[7][6] = {
        { 1, 0, 0, 0, 1, 0 }, // none: world
        { 1, 0, 0, 0, 1, 0 }, // top
        { 1, 0, 0, 0, -1, 0 }, // bottom
        { 1, 0, 0, 0, 0, 1 }, // front
        { -1, 0, 0, 0, 0, 1 }, // back
        { 0, -1, 0, 0, 0, 1 }, // left
        { 0, 1, 0, 0, 0, 1 }, // right
    };
    if ((view < OdDb::kNonOrthoView || view > OdDb::kRightView) && !odDbIsLoading(this))
        throw OdError(eOutOfRange);
    const double* a = axes[view >= 0 && view <= 6 ? view : 0];
    m_ucsOrigin = OdGePoint3d();
    m_ucsX = OdGeVector3d(a[0], a[1], a[2]);
    m_ucsY = OdGeVector3d(a[3], a[4], a[5]);
    m_ucsName = nullptr;
    m_orthoView = static_cast<OdUInt8>(view);
    m_ucsSaved = true;
}

void OdDbAbstractViewTableRecord::setUcs(OdDbObjectId ucsId)
{
    OdDbUCSTableRecordPtr ucs = OdDbUCSTableRecord::cast(ucsId.openObject().get());
    if (ucs.isNull()) {
        if (!odDbIsLoading(this))
            throw OdError(eWrongObjectType);
        m_ucsName = ucsId;
        return;
    }
    m_ucsOrigin = ucs->origin();
    m_ucsX = ucs->xAxis();
    m_ucsY = ucs->yAxis();
    m_ucsName = ucsId;
    m_orthoView = OdDb::kNonOrthoView;
    m_ucsSaved = true;
}

void OdDbAbstractViewTableRecord::setUcsToWorld()
{
    setUcs(OdGePoint3d(), OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0));
}

bool OdDbAbstractViewTableRecord::isUcsOrthographic(OdDb::OrthographicView& view) const
{
    view = static_cast<OdDb::OrthographicView>(m_orthoView);
    return m_orthoView != OdDb::kNonOrthoView;
}

std::span<const OdDbDxfField<OdDbAbstractViewTableRecord>> OdDbAbstractViewTableRecord::dxfLensFields()
{
    using Field = OdDbDxfField<OdDbAbstractViewTableRecord>;
    static const Field fields[] = {
        KV_DXF_FIELD(42, kReal, o.m_lensLength).setBy([](OdDbAbstractViewTableRecord& r, double v) {
            r.setLensLength(v);
        }),
        KV_DXF_FIELD(43, kReal, o.m_frontClip),
        KV_DXF_FIELD(44, kReal, o.m_backClip),
    };
    return fields;
}

std::span<const OdDbDxfField<OdDbAbstractViewTableRecord>> OdDbAbstractViewTableRecord::dxfUcsFields()
{
    using Field = OdDbDxfField<OdDbAbstractViewTableRecord>;
    static const Field fields[] = {
        // The file reader of viewport records sets the UCS of an orthographic type by hand.
        KV_DXF_FIELD(79, kInt16, o.m_orthoView).onlyWritten(),
        KV_DXF_FIELD(146, kReal, o.m_elevation),
        // The file readers set the named UCS once the whole record is read.
        KV_DXF_FIELD(345, kReference, o.m_ucsName).unlessDefault().onlyWritten(),
        KV_DXF_FIELD(346, kReference, o.m_baseUcs).unlessDefault(),
    };
    return fields;
}

bool OdDbAbstractViewTableRecord::dxfInViewItem(OdDbDxfFiler* filer, int code, DxfUcs& ucs)
{
    if (OdDbDxf::inField(filer, *this, dxfLensFields(), code) || OdDbDxf::inField(filer, *this, dxfUcsFields(), code))
        return true;
    switch (code) {
    case 71:
        setViewMode(static_cast<OdUInt16>(filer->rdInt16()));
        return true;
    case 281:
        if (const auto mode = filer->enumValue<OdDb::RenderMode>(281, filer->rdInt8()))
            setRenderMode(*mode);
        return true;
    case 110:
        ucs.origin = filer->rdPoint3d();
        ucs.read = true;
        return true;
    case 111:
        ucs.xAxis = filer->rdVector3d();
        ucs.read = true;
        return true;
    case 112:
        ucs.yAxis = filer->rdVector3d();
        ucs.read = true;
        return true;
    default:
        return false;
    }
}

void OdDbAbstractViewTableRecord::dxfInUcsEnd(const DxfUcs& ucs)
{
    if (ucs.read)
        setUcs(ucs.origin, ucs.xAxis, ucs.yAxis);
}

void OdDbAbstractViewTableRecord::dxfOutLensAndClipping(OdDbDxfFiler* filer) const
{
    OdDbDxf::outFields(filer, *this, dxfLensFields());
}

void OdDbAbstractViewTableRecord::dxfOutUcs(OdDbDxfFiler* filer) const
{
    filer->wrPoint3d(110, m_ucsOrigin);
    filer->wrVector3d(111, m_ucsX);
    filer->wrVector3d(112, m_ucsY);
    OdDbDxf::outFields(filer, *this, dxfUcsFields());
}

void OdDbAbstractViewTableRecord::dxfOutRendering(OdDbDxfFiler* filer) const
{
    filer->wrObjectIdOpt(332, background());
    filer->wrObjectIdOpt(348, visualStyle());
    filer->wrBool(292, isDefaultLightingOn());
    filer->wrInt8(282, static_cast<OdInt8>(defaultLightingType()));
    filer->wrDouble(141, brightness());
    filer->wrDouble(142, contrast());
    filer->wrInt16(63, static_cast<OdInt16>(m_ambientColor.colorIndex()));
    if (m_ambientColor.isByColor())
        filer->wrInt32(421, static_cast<OdInt32>(m_ambientColor.color() & 0xFFFFFF));
    filer->wrObjectIdOpt(361, sunId());
}
