/*
 * Converts viewports between the kit's database and the engine's, in both directions, through one
 * template that copies the values. The template asks small helpers, chosen by overload, wherever
 * the two sides differ in type: geometry, UCS, render mode and plot style sheet name. After the
 * copy, each direction hands the new viewport to the common properties, and only then uses its
 * object id. A viewport with a clip entity is entered under that id in the context's replace list,
 * together with the clip entity's id from the source side. When writing, the viewport is also
 * appended to its block here, unless the common properties have done so.
 */
#include "conversion/CreatorOdDbViewport.h"

#include "conversion/KvGeConvert.h"
#include "conversion/KvOdString.h"
#include "conversion/KvOptDatabase.h"
#include "conversion/KvOptLastReplaceId.h"
#include "database/tables/TbDbViewport.h"
#include "foundation/KvBase.h"
#include "foundation/KvT.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbViewport.h"

namespace {

using KvGeConvert::toEngine;
using KvGeConvert::toKit;

// The value types of the two sides, each into the other, so that one copy serves both directions.
template <class T>
requires requires(const T& value) { toEngine(value); }
// The constraint takes this overload out of the running for types toEngine does not accept, so an
// OdGePoint3d ends up here. A value type must be accepted by exactly one of toEngine and toKit:
// with both the call is ambiguous, with neither it does not compile.
auto cross(const T& value)
{
    return toEngine(value);
}
template <class T>
requires requires(const T& value) { toKit(value); }
auto cross(const T& value)
{
    return toKit(value);
}

// getUcs fills three output arguments whose types belong to the side being read, so each direction
// needs its own locals. The argument types pick the overload.
void copyUcs(const OdDbViewport& in, TbDbViewport& out)
{
    OdGePoint3d origin;
    OdGeVector3d xAxis;
    OdGeVector3d yAxis;
    in.getUcs(origin, xAxis, yAxis);
    out.setUcs(toEngine(origin), toEngine(xAxis), toEngine(yAxis));
}

void copyUcs(const TbDbViewport& in, OdDbViewport& out)
{
    TbGePoint3d origin;
    TbGeVector3d xAxis;
    TbGeVector3d yAxis;
    in.getUcs(origin, xAxis, yAxis);
    out.setUcs(toKit(origin), toKit(xAxis), toKit(yAxis));
}

// The mode crosses by its number, without a table or range check, so both enumerations must give
// the same number to the same mode.
void setRenderMode(TbDbViewport& out, OdDb::RenderMode mode)
{
    out.setRenderMode(static_cast<TbDb::RenderMode>(mode));
}

void setRenderMode(OdDbViewport& out, TbDb::RenderMode mode)
{
    out.setRenderMode(static_cast<OdDb::RenderMode>(mode));
}

void setPlotStyleSheet(TbDbViewport& out, const OdString& name)
{
    out.setPlotStyleSheet(KvOdString(name).c_str());
}

// The engine's narrow string is decoded with the shared code page s_cp. The temporaries live until
// the end of the statement, long enough for the call.
void setPlotStyleSheet(OdDbViewport& out, const KvStringA& name)
{
    out.setPlotStyleSheet(OdString(KvGetString(name).c_str(), KvOdStringCodePage::s_cp));
}

// An increment is written only when both its components are non-zero.
template <class Vector> bool isWritableIncrement(const Vector& increment)
{
    // An increment of (0.5, 0) fails this test, just as (0, 0) does. Zero is judged within
    // kDblEpsilon, not exactly.
    return !KvT::IsZero(increment.x, KvBase::kDblEpsilon) && !KvT::IsZero(increment.y, KvBase::kDblEpsilon);
}

// The values a viewport carries, in their order, from in to out (either side into the other).
// Writing leaves the snap and grid increments out unless they are non-zero.
template <class From, class To> void copyViewport(const From& in, To& out, bool writing)
{
    // The setters have the same names on both sides, which lets one body serve both directions. A
    // value added here therefore crosses both ways and needs a matching getter and setter on each
    // side.
    out.setHeight(in.height());
    out.setWidth(in.width());
    out.setCenterPoint(cross(in.centerPoint()));
    out.setViewTarget(cross(in.viewTarget()));
    out.setViewDirection(cross(in.viewDirection()));
    out.setViewHeight(in.viewHeight());
    out.setViewCenter(cross(in.viewCenter()));
    out.setTwistAngle(in.twistAngle());
    // Only the clip switch crosses here. The clipping entity is linked by the two callers, once
    // the new viewport has its id.
    in.isNonRectClipOn() ? out.setNonRectClipOn() : out.setNonRectClipOff();
    copyUcs(in, out);
    out.setSnapBasePoint(cross(in.snapBasePoint()));
    // When writing, a skipped increment leaves the kit viewport with the one it was created with.
    // Reading takes over any value, zero included.
    if (!writing || isWritableIncrement(in.snapIncrement()))
        out.setSnapIncrement(cross(in.snapIncrement()));
    if (!writing || isWritableIncrement(in.gridIncrement()))
        out.setGridIncrement(cross(in.gridIncrement()));
    out.setLensLength(in.lensLength());
    out.setFrontClipDistance(in.frontClipDistance());
    out.setBackClipDistance(in.backClipDistance());
    out.setSnapAngle(in.snapAngle());
    out.setCircleSides(static_cast<uint16_t>(in.circleSides()));
    in.isPerspectiveOn() ? out.setPerspectiveOn() : out.setPerspectiveOff();
    in.isFrontClipOn() ? out.setFrontClipOn() : out.setFrontClipOff();
    in.isBackClipOn() ? out.setBackClipOn() : out.setBackClipOff();
    in.isUcsFollowModeOn() ? out.setUcsFollowModeOn() : out.setUcsFollowModeOff();
    in.isFrontClipAtEyeOn() ? out.setFrontClipAtEyeOn() : out.setFrontClipAtEyeOff();
    in.isUcsIconVisible() ? out.setUcsIconVisible() : out.setUcsIconInvisible();
    in.isUcsIconAtOrigin() ? out.setUcsIconAtOrigin() : out.setUcsIconAtCorner();
    in.isFastZoomOn() ? out.setFastZoomOn() : out.setFastZoomOff();
    in.isSnapOn() ? out.setSnapOn() : out.setSnapOff();
    in.isGridOn() ? out.setGridOn() : out.setGridOff();
    in.isSnapIsometric() ? out.setSnapIsometric() : out.setSnapStandard();
    // Inverted, not copied: a drawing read and written keeps its kit value.
    in.hiddenLinesRemoved() ? out.showHiddenLines() : out.removeHiddenLines();
    in.isLocked() ? out.setLocked() : out.setUnlocked();
    in.isOn() ? out.setOn() : out.setOff();
    setPlotStyleSheet(out, in.plotStyleSheet());
    setRenderMode(out, in.renderMode());
    out.setBrightness(in.brightness());
    out.setContrast(in.contrast());
}

} // namespace

TbDbEntity* CreatorOdDbViewport::GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target)
{
    OdDbViewportPtr viewport = OdDbViewportPtr(source);
    KvOptDatabase* context = GetOptDatabase();
    auto* out = new TbDbViewport();
    // Set outside copyViewport because that function runs in both directions and this value
    // crosses in one only.
    out->setCustomScale(viewport->customScale());
    copyViewport(*viewport, *out, false);
    KvEntityProp(out, source, target, TbGeVector3d(0.0, 0.0, 1.0), false, "ACAD", false);
    // Must follow the common properties, which put the viewport into its record: the entry is
    // keyed by the new object id. The value is still the kit's id of the clip entity.
    if (!viewport->nonRectClipEntityId().isNull())
        context->GetLastReplaceId()->AddMap_KvViewport(out->objectId(), viewport->nonRectClipEntityId());
    // The set holds kit ids, so the source viewport is looked up, not the new one.
    if (context->m_overallViewports.count(viewport->objectId()) != 0)
        out->setIsValid(false);
    return out;
}

OdDbEntityPtr CreatorOdDbViewport::GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target)
{
    auto* viewport = static_cast<TbDbViewport*>(source);
    KvOptDatabase* context = GetOptDatabase();
    OdDbViewportPtr out = OdDbViewport::createObject();
    copyViewport(*viewport, *out, true);
    OdEntityProp(source, out, target, true, true);
    // With an extension dictionary the common properties have appended the viewport already: a
    // second append would throw and lose it from the maps with its clip link.
    OdDbObjectId id = out->objectId();
    if (!IsAppended()) {
        // The handle is assigned before the append, so that the viewport enters the block under
        // it.
        context->SetOdHandle(source, out, OdDbObjectId::kNull);
        id = target->appendOdDbEntity(out);
        // Records that the viewport is in its block already, so that it is not appended a second
        // time.
        SetAppended(true);
    }
    // Here id comes either from the common properties or from the append above. The entry pairs
    // this kit id with the engine's id of the clip entity, the mirror image of the entry made when
    // reading.
    if (!viewport->nonRectClipEntityId().isNull())
        context->GetLastReplaceId()->AddMap_OdViewport(id, viewport->nonRectClipEntityId());
    return out;
}
