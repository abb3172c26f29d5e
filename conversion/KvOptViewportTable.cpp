/*
 * Carries viewport table records between the kit database and the engine database and stores the
 * id pairs in the context's viewport maps. Each direction walks the source table, finds or creates
 * the partner record and hands both to a field-by-field copy: copyToOwn when reading, copyToOd
 * when writing. The two copies cover the same fields, so a field added to one belongs in the other
 * as well, or it is lost on a round trip. Reading zeroes tiny components of the view direction and
 * target, while writing replaces unusable view sizes and guards each kit setter so that one
 * refused value does not stop the rest.
 */
#include "conversion/KvOptViewportTable.h"

#include "conversion/KvConversionReport.h"
#include "conversion/KvOdString.h"
#include "conversion/KvOptDatabase.h"
#include "database/core/TbDbDatabase.h"
#include "database/tables/TbDbSymbolTablePointer.h"
#include "database/tables/TbDbViewportTable.h"
#include "database/tables/TbDbViewportTableRecord.h"
#include "foundation/KvStringA.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbViewportTable.h"
#include "kit/db/OdDbViewportTableRecord.h"

#include <cmath>
#include <cstring>

namespace {

// Components that only rounding made non-zero.
double dropNoise(double value)
{
    // For example, -3e-12 becomes 0.0, while exactly 1e-10 passes unchanged, as does NaN, for
    // which the comparison is false.
    return std::fabs(value) < 1e-10 ? 0.0 : value;
}

// A view size the kit can take: 1 for a size below 1e-4, above 1e50 or not a number.
double viewSize(double value)
{
    // Both limits are inclusive. The test asks whether the value is in range, so NaN, which fails
    // both comparisons, falls to 1.0 along with 0 and negative sizes.
    return value >= 1e-4 && value <= 1e50 ? value : 1.0;
}

// Runs one kit setter of a record; a value the kit refuses leaves that field at its default, which
// is reported.
template <class Set> void guarded(const std::string& record, const char* field, Set&& set)
{
    // Catches everything, not just kit errors. A getter called inside the lambda is covered too;
    // values fetched before the call are not.
    try {
        set();
    } catch (...) {
        KvConversionReport::Caught("viewport field", record + ": " + field + " refused, left at the kit's default");
    }
}

TbGePoint2d own2d(const OdGePoint2d& point)
{
    return TbGePoint2d(point.x, point.y);
}

// The kit keeps snap and grid increments as vectors, the engine as points; only the type changes
// here.
TbGePoint2d own2d(const OdGeVector2d& vector)
{
    return TbGePoint2d(vector.x, vector.y);
}

OdGePoint2d od2d(const TbGePoint2d& point)
{
    return OdGePoint2d(point.x, point.y);
}

// Fields go over one by one without a guard, unlike in copyToOd, and sizes are taken as they are:
// viewSize applies to writing only.
void copyToOwn(const OdDbViewportTableRecord& od, TbDbViewportTableRecord& own)
{
    own.setLowerLeftCorner(own2d(od.lowerLeftCorner()));
    own.setUpperRightCorner(own2d(od.upperRightCorner()));
    own.setCenterPoint(own2d(od.centerPoint()));
    own.setSnapBase(own2d(od.snapBase()));
    own.setSnapIncrements(own2d(od.snapIncrements()));
    own.setGridIncrements(own2d(od.gridIncrements()));
    // A direction of (1e-12, 0, 1) arrives as exactly (0, 0, 1).
    const OdGeVector3d direction = od.viewDirection();
    own.setViewDirection(TbGeVector3d(dropNoise(direction.x), dropNoise(direction.y), dropNoise(direction.z)));
    const OdGePoint3d target = od.target();
    own.setTarget(TbGePoint3d(dropNoise(target.x), dropNoise(target.y), dropNoise(target.z)));
    own.setHeight(od.height());
    own.setWidth(od.width());
    own.setLensLength(od.lensLength());
    own.setFrontClipDistance(od.frontClipDistance());
    own.setBackClipDistance(od.backClipDistance());
    own.setSnapAngle(od.snapAngle());
    // The twist has opposite signs on the two sides. copyToOd negates it again, so 0.5 in the kit
    // is -0.5 in the engine and 0.5 once more after writing; the two negations must be kept or
    // changed together.
    own.setViewTwist(-od.viewTwist());
    own.setPerspectiveEnabled(od.perspectiveEnabled());
    own.setFrontClipEnabled(od.frontClipEnabled());
    own.setBackClipEnabled(od.backClipEnabled());
    own.setUcsFollowMode(od.ucsFollowMode());
    own.setFrontClipAtEye(od.frontClipAtEye());
    own.setCircleSides(od.circleSides());
    own.setFastZoomsEnabled(od.fastZoomsEnabled());
    own.setIconEnabled(od.iconEnabled());
    own.setIconAtOrigin(od.iconAtOrigin());
    own.setSnapEnabled(od.snapEnabled());
    own.setGridEnabled(od.gridEnabled());
    // The enum is cast by number, here and in copyToOd, which holds only while both libraries
    // number the modes alike. The lighting type below depends on the same condition.
    own.setRenderMode(static_cast<TbDbAbstractViewTableRecord::RenderMode>(od.renderMode()));
    own.setDefaultLightingOn(od.isDefaultLightingOn());
    own.setDefaultLightingType(static_cast<TbGiViewportTraits::DefaultLightingType>(od.defaultLightingType()));
    own.setGridAdaptive(od.isGridAdaptive());
    own.setGridBoundToLimits(od.isGridBoundToLimits());
    own.setGridFollow(od.isGridFollow());
    own.setGridSubdivisionRestricted(od.isGridSubdivisionRestricted());
    // Narrowed to the engine's short; copyToOd casts it back to OdUInt16, so values from 0 to
    // 32767 survive the round trip.
    own.setGridMajor(static_cast<short>(od.gridMajor()));
    own.setSnapPair(od.snapPair());
    // getUcs fills three out parameters, so the frame is fetched first and then set as a whole.
    OdGePoint3d origin;
    OdGeVector3d xAxis;
    OdGeVector3d yAxis;
    od.getUcs(origin, xAxis, yAxis);
    own.setUcs(TbGePoint3d(origin.x, origin.y, origin.z), TbGeVector3d(xAxis.x, xAxis.y, xAxis.z),
        TbGeVector3d(yAxis.x, yAxis.y, yAxis.z));
    own.setBrightness(od.brightness());
    own.setContrast(od.contrast());
    own.setElevation(od.elevation());
}

void copyToOd(const TbDbViewportTableRecord& own, OdDbViewportTableRecord& od)
{
    // Taken once, as the guarded calls below all need the name for their reports.
    const std::string record = KvConversionReport::Name(&own);
    guarded(record, "CenterPoint", [&] { od.setCenterPoint(od2d(own.centerPoint())); });
    guarded(record, "SnapBase", [&] { od.setSnapBase(od2d(own.snapBase())); });
    const TbGePoint2d snap = own.snapIncrements();
    guarded(record, "SnapIncrements", [&] { od.setSnapIncrements(OdGeVector2d(snap.x, snap.y)); });
    const TbGePoint2d grid = own.gridIncrements();
    guarded(record, "GridIncrements", [&] { od.setGridIncrements(OdGeVector2d(grid.x, grid.y)); });
    const TbGeVector3d direction = own.viewDirection();
    guarded(record, "ViewDirection", [&] { od.setViewDirection(OdGeVector3d(direction.x, direction.y, direction.z)); });
    const TbGePoint3d target = own.target();
    guarded(record, "Target", [&] { od.setTarget(OdGePoint3d(target.x, target.y, target.z)); });
    // A height of 0 or NaN goes out as 1.0. Height and width are checked separately, so a view of
    // 0 by 20 is written as 1 by 20.
    guarded(record, "Height", [&] { od.setHeight(viewSize(own.height())); });
    guarded(record, "Width", [&] { od.setWidth(viewSize(own.width())); });
    guarded(record, "LensLength", [&] { od.setLensLength(own.lensLength()); });
    guarded(record, "FrontClipDistance", [&] { od.setFrontClipDistance(own.frontClipDistance()); });
    guarded(record, "BackClipDistance", [&] { od.setBackClipDistance(own.backClipDistance()); });
    guarded(record, "SnapAngle", [&] { od.setSnapAngle(own.snapAngle()); });
    // Undoes the sign change made in copyToOwn.
    guarded(record, "ViewTwist", [&] { od.setViewTwist(-own.viewTwist()); });
    guarded(record, "IconEnabled", [&] { od.setIconEnabled(own.iconEnabled()); });
    guarded(record, "IconAtOrigin", [&] { od.setIconAtOrigin(own.iconAtOrigin()); });
    guarded(record, "SnapEnabled", [&] { od.setSnapEnabled(own.snapEnabled()); });
    guarded(record, "GridEnabled", [&] { od.setGridEnabled(own.gridEnabled()); });
    guarded(record, "GridMajor", [&] { od.setGridMajor(static_cast<OdUInt16>(own.gridMajor())); });
    guarded(record, "SnapPair", [&] { od.setSnapPair(own.snapPair()); });
    guarded(record, "Brightness", [&] { od.setBrightness(own.brightness()); });
    guarded(record, "Contrast", [&] { od.setContrast(own.contrast()); });
    guarded(record, "Elevation", [&] { od.setElevation(own.elevation()); });
    TbGePoint3d origin;
    TbGeVector3d xAxis;
    TbGeVector3d yAxis;
    own.getUcs(origin, xAxis, yAxis);
    // Origin and axes share one setter, so a frame the kit refuses is reported once, as a whole,
    // and not per axis.
    guarded(record, "Ucs", [&] {
        od.setUcs(OdGePoint3d(origin.x, origin.y, origin.z), OdGeVector3d(xAxis.x, xAxis.y, xAxis.z),
            OdGeVector3d(yAxis.x, yAxis.y, yAxis.z));
    });
    // The rest of what reading takes, so that a record comes back whole from a written drawing.
    guarded(record, "LowerLeftCorner", [&] { od.setLowerLeftCorner(od2d(own.lowerLeftCorner())); });
    guarded(record, "UpperRightCorner", [&] { od.setUpperRightCorner(od2d(own.upperRightCorner())); });
    guarded(record, "PerspectiveEnabled", [&] { od.setPerspectiveEnabled(own.perspectiveEnabled()); });
    guarded(record, "FrontClipEnabled", [&] { od.setFrontClipEnabled(own.frontClipEnabled()); });
    guarded(record, "BackClipEnabled", [&] { od.setBackClipEnabled(own.backClipEnabled()); });
    guarded(record, "UcsFollowMode", [&] { od.setUcsFollowMode(own.ucsFollowMode()); });
    guarded(record, "FrontClipAtEye", [&] { od.setFrontClipAtEye(own.frontClipAtEye()); });
    guarded(record, "CircleSides", [&] { od.setCircleSides(own.circleSides()); });
    guarded(record, "FastZoomsEnabled", [&] { od.setFastZoomsEnabled(own.fastZoomsEnabled()); });
    // Relies on the same numbering as the cast in copyToOwn.
    guarded(record, "RenderMode", [&] { od.setRenderMode(static_cast<OdDb::RenderMode>(own.renderMode())); });
    guarded(record, "DefaultLightingOn", [&] { od.setDefaultLightingOn(own.isDefaultLightingOn()); });
    guarded(
        record, "DefaultLightingType", [&] { od.setDefaultLightingType(static_cast<int>(own.defaultLightingType())); });
    guarded(record, "GridAdaptive", [&] { od.setGridAdaptive(own.isGridAdaptive()); });
    guarded(record, "GridBoundToLimits", [&] { od.setGridBoundToLimits(own.isGridBoundToLimits()); });
    guarded(record, "GridFollow", [&] { od.setGridFollow(own.isGridFollow()); });
    guarded(record, "GridSubdivisionRestricted",
        [&] { od.setGridSubdivisionRestricted(own.isGridSubdivisionRestricted()); });
}

} // namespace

KvOptViewportTable::KvOptViewportTable(KvOptDatabase* context)
    : KvOptSymbolTable(context)
{
}

bool KvOptViewportTable::Od2Tb()
{
    // Opened for write because records missing from the engine table are added during the walk.
    TbDbSymbolTablePointer<TbDbViewportTable> table(m_context->GetTbDatabase(), TbDb::kForWrite);
    if (table.openStatus() != Kcad::eOk)
        return false;
    WalkOdTable(m_context->GetOdDatabase()->getViewportTableId(), [&](OdDbObjectId odId) {
        OdDbViewportTableRecordPtr odRecord = odId.safeOpenObject(OdDb::kForRead);
        const KvOdString name(odRecord->getName());
        bool made = false;
        auto* record = static_cast<TbDbViewportTableRecord*>(
            OpenOrMakeOwn(table.object(), name.c_str(), TbDbViewportTableRecord::desc(), made));
        // A failed add still gets an entry, with a null id, so readers of the map must check for
        // null. The text-style pass leaves such a style out of its map instead.
        if (made && AddOwn(table.object(), record, odRecord.get()).isNull()) {
            m_context->m_viewportsOd2Tb.emplace(odId, TbDbObjectId::kNull);
            return;
        }
        // A record that already existed is overwritten the same way as a new one; the made flag
        // only decides whether it has to be added first.
        copyToOwn(*odRecord, *record);
        m_context->m_viewportsOd2Tb.emplace(odId, record->objectId());
        record->close();
    });
    return true;
}

bool KvOptViewportTable::Tb2Od()
{
    TbDbSymbolTablePointer<TbDbViewportTable> table(m_context->GetTbDatabase(), TbDb::kForRead);
    if (table.openStatus() != Kcad::eOk)
        return false;
    OdDbViewportTablePtr odTable = m_context->GetOdDatabase()->getViewportTableId().safeOpenObject(OdDb::kForWrite);
    WalkTbTable(table.object(), TbDbViewportTableRecord::desc(), [&](TbDbSymbolTableRecord* symbol) {
        auto* record = static_cast<TbDbViewportTableRecord*>(symbol);
        KvStringA name;
        record->getName(name);
        // An asterisk anywhere in the name counts, not just a leading one. For "*Active" the call
        // below gets "*Active" as its first name and "*U" as its second; for "Plan" it gets "Plan"
        // twice.
        const bool anonymous = std::strchr(name.c_str(), '*') != nullptr;
        const OdDbObjectId odId = FindOrAddOd(odTable.get(), record, ToOd(name.c_str()),
            ToOd(anonymous ? "*U" : name.c_str()), [] { return OdDbViewportTableRecord::createObject(); });
        // Entered before the null check, so a viewport that got no kit record is still in the map,
        // with a null id.
        m_context->m_viewportsTb2Od.emplace(record->objectId(), odId);
        if (odId.isNull())
            return;
        OdDbViewportTableRecordPtr odRecord = odId.safeOpenObject(OdDb::kForWrite, true);
        copyToOd(*record, *odRecord);
    });
    return true;
}
