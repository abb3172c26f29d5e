/*
 * Checks the ranged settings of the record and moves it to and from DXF. Most groups are described
 * once in three field tables, which both dxfOutFields and dxfInFields use; the rest are written in
 * a fixed order by hand or by base class helpers, and read back in any order through a callback.
 * Values that depend on more than one group, the width and the UCS, are collected in locals and
 * applied after the last group has been read.
 */
#include "kit/db/OdDbViewportTableRecord.h"

#include "kit/db/OdDbDxfField.h"
#include "kit/db/OdDbLoading.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(
    OdDbViewportTableRecord, OdDbAbstractViewTableRecord, L"AcDbViewportTableRecord", L"VPORT", 0, 0, 0)

void OdDbViewportTableRecord::setSnapPair(OdInt16 pair)
{
    // The range is enforced for callers but not while the record is loading, so a stored 3 is
    // taken as it stands, whereas setSnapPair(3) on a loaded record throws and leaves m_snapPair
    // unchanged.
    if ((pair < 0 || pair > 2) && !odDbIsLoading(this))
        throw OdError(eOutOfRange);
    m_snapPair = pair;
}

void OdDbViewportTableRecord::setCircleSides(OdUInt16 sides)
{
    if ((sides < 1 || sides > 20000) && !odDbIsLoading(this))
        throw OdError(eOutOfRange);
    m_circleSides = sides;
}

void OdDbViewportTableRecord::setGridMajor(OdUInt16 major)
{
    if ((major < 1 || major > 100) && !odDbIsLoading(this))
        throw OdError(eOutOfRange);
    m_gridMajor = major;
}

void OdDbViewportTableRecord::dxfOutFields(OdDbDxfFiler* filer) const
{
    // Names OdDbSymbolTableRecord and so passes over the immediate base class: the view data
    // belongs inside this record's own subclass, where the helpers below put it among the other
    // groups.
    OdDbSymbolTableRecord::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbViewportTableRecord");
    dxfOutNameAndFlags(filer, 0);
    OdDbDxf::outFields(filer, *this, dxfFields());
    // The width is written as the aspect ratio.
    filer->wrDouble(40, height());
    // A height of 0 has no ratio, so 1 is written instead of dividing by it. A view 16 wide and 10
    // high gives 10 and 1.6, and the reader gets 10 * 1.6 = 16 back.
    filer->wrDouble(41, height() != 0.0 ? width() / height() : 1.0);
    dxfOutLensAndClipping(filer);
    OdDbDxf::outFields(filer, *this, dxfModeFields());
    dxfOutUcs(filer);
    OdDbDxf::outFields(filer, *this, dxfGridFields());
    if (filer->holds(OdDb::vAC21))
        dxfOutRendering(filer);
}

std::span<const OdDbDxfField<OdDbViewportTableRecord>> OdDbViewportTableRecord::dxfFields()
{
    using Field = OdDbDxfField<OdDbViewportTableRecord>;
    // Must be static: the returned span points into this array, which would otherwise be gone when
    // the function returns.
    static const Field fields[] = {
        KV_DXF_FIELD(10, kPoint2d, o.m_lowerLeft),
        KV_DXF_FIELD(11, kPoint2d, o.m_upperRight),
        KV_DXF_FIELD(12, kPoint2d, o.m_center),
        KV_DXF_FIELD(13, kPoint2d, o.m_snapBase),
        KV_DXF_FIELD(14, kVector2d, o.m_snapIncrements),
        KV_DXF_FIELD(15, kVector2d, o.m_gridIncrements),
        KV_DXF_FIELD(16, kVector3d, o.m_direction).setBy([](OdDbViewportTableRecord& r, const OdGeVector3d& v) {
            // Goes through the setter and not straight to m_direction, so a direction from a file
            // is treated like one given by a caller.
            r.setViewDirection(v);
        }),
        KV_DXF_FIELD(17, kPoint3d, o.m_target),
    };
    return fields;
}

std::span<const OdDbDxfField<OdDbViewportTableRecord>> OdDbViewportTableRecord::dxfModeFields()
{
    using Field = OdDbDxfField<OdDbViewportTableRecord>;
    static const Field fields[] = {
        KV_DXF_FIELD(50, kAngle, o.m_snapAngle),
        KV_DXF_FIELD(51, kAngle, o.m_twist),
        KV_DXF_FIELD(71, kInt16, o.m_viewMode),
        KV_DXF_FIELD(72, kInt16, o.m_circleSides),
        KV_DXF_FIELD(73, kInt16, o.m_fastZoom),
        // The UCS icon: on (1), at the origin (2).
        Field::computed(
            74, OdDbDxf::Kind::kInt16,
            [](const OdDbViewportTableRecord& r) -> std::int64_t {
                // Both settings share one number: 3 is on and at the origin, 2 is off but still
                // remembers the origin.
                return (r.m_iconOn ? 1 : 0) | (r.m_iconAtOrigin ? 2 : 0);
            },
            [](OdDbViewportTableRecord& r, std::int64_t v) {
                r.m_iconOn = (v & 1) != 0;
                r.m_iconAtOrigin = (v & 2) != 0;
            }),
        KV_DXF_FIELD(75, kInt16, o.m_snapOn),
        KV_DXF_FIELD(76, kInt16, o.m_gridOn),
        KV_DXF_FIELD(77, kInt16, o.m_isometricSnap),
        KV_DXF_FIELD(78, kInt16, o.m_snapPair),
        KV_DXF_FIELD(281, kInt8, o.m_renderMode).values<OdDb::RenderMode>(),
        KV_DXF_FIELD(65, kInt16, o.m_ucsPerViewport),
    };
    return fields;
}

std::span<const OdDbDxfField<OdDbViewportTableRecord>> OdDbViewportTableRecord::dxfGridFields()
{
    using Field = OdDbDxfField<OdDbViewportTableRecord>;
    static const Field fields[] = {
        // Grid bits as the files give them: adaptive 1, subdivision restricted 2, beyond the limits 4,
        // following the dynamic UCS 8.
        Field::computed(
            60, OdDbDxf::Kind::kInt16,
            [](const OdDbViewportTableRecord& r) -> std::int64_t {
                // Rebuilds the number bit by bit because the file's bits differ from m_gridFlags
                // in place and, for the limits, in sense. A new record is adaptive, restricted and
                // not bound, which gives 1 + 2 + 4 = 7.
                return (r.isGridAdaptive() ? 1 : 0) | (r.isGridSubdivisionRestricted() ? 2 : 0)
                    | (r.isGridBoundToLimits() ? 0 : 4) | (r.isGridFollow() ? 8 : 0);
            },
            [](OdDbViewportTableRecord& r, std::int64_t v) {
                r.setGridAdaptive((v & 1) != 0);
                r.setGridSubdivisionRestricted((v & 2) != 0);
                r.setGridBoundToLimits((v & 4) == 0);
                r.setGridFollow((v & 8) != 0);
            })
            .from(OdDb::vAC21),
        KV_DXF_FIELD(61, kInt16, o.m_gridMajor).from(OdDb::vAC21),
    };
    return fields;
}

OdResult OdDbViewportTableRecord::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult res = OdDbSymbolTableRecord::dxfInFields(filer);
    if (res != eOk)
        return res;
    if (!filer->atSubclassData(L"AcDbViewportTableRecord"))
        return eBadDxfSequence;
    // Kept aside because the aspect ratio may arrive before the height it applies to.
    double aspect = 1.0;
    DxfUcs ucs;
    // The callback gets the codes that dxfFields does not cover. The tests run in order and stop
    // at the first that takes the group, so a code handled there never reaches the switch.
    OdDbDxf::inFields(filer, *this, dxfFields(), [&](int code) {
        if (OdDbDxf::inField(filer, *this, dxfModeFields(), code)
            || OdDbDxf::inField(filer, *this, dxfGridFields(), code) || dxfInViewItem(filer, code, ucs))
            return;
        switch (code) {
        case 2:
            setNameRaw(filer->rdString());
            break;
        case 70:
            dxfInFlags(filer->rdInt16());
            break;
        case 40:
            setHeight(filer->rdDouble());
            break;
        case 41:
            aspect = filer->rdDouble();
            break;
        case 292:
            setDefaultLightingOn(filer->rdInt16() != 0);
            break;
        case 282:
            setDefaultLightingType(filer->rdInt16());
            break;
        case 141:
            setBrightness(filer->rdDouble());
            break;
        case 142:
            setContrast(filer->rdDouble());
            break;
        default:
            break;
        }
    });
    // Without group 41 the aspect is still 1 and the width equals the height.
    setWidth(height() * aspect);
    dxfInUcsEnd(ucs);
    return eOk;
}
