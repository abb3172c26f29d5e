#include "conversion/CreatorDimension.h"

#include "conversion/KvConversionReport.h"
#include "conversion/KvGeConvert.h"
#include "conversion/KvOdString.h"
#include "conversion/KvOptDatabase.h"
#include "database/dimensions/TbDb2LineAngularDimension.h"
#include "database/dimensions/TbDb3PointAngularDimension.h"
#include "database/dimensions/TbDbAlignedDimension.h"
#include "database/dimensions/TbDbArcDimension.h"
#include "database/dimensions/TbDbDiametricDimension.h"
#include "database/dimensions/TbDbOrdinateDimension.h"
#include "database/dimensions/TbDbRadialDimension.h"
#include "database/dimensions/TbDbRadialDimensionLarge.h"
#include "database/dimensions/TbDbRotatedDimension.h"
#include "kit/db/OdDb2LineAngularDimension.h"
#include "kit/db/OdDb3PointAngularDimension.h"
#include "kit/db/OdDbAlignedDimension.h"
#include "kit/db/OdDbArcDimension.h"
#include "kit/db/OdDbDiametricDimension.h"
#include "kit/db/OdDbOrdinateDimension.h"
#include "kit/db/OdDbRadialDimension.h"
#include "kit/db/OdDbRadialDimensionLarge.h"
#include "kit/db/OdDbRotatedDimension.h"
#include "kit/runtime/OdError.h"

namespace {

using KvGeConvert::toEngine;
using KvGeConvert::toKit;

template <class Map> typename Map::mapped_type mapped(const Map& map, const typename Map::key_type& key)
{
    auto found = map.find(key);
    return found != map.end() ? found->second : typename Map::mapped_type();
}

TbGeScale3d toEngine(const OdGeScale3d& scale)
{
    return TbGeScale3d(scale.sx, scale.sy, scale.sz);
}

OdGeScale3d toKit(const TbGeScale3d& scale)
{
    return OdGeScale3d(scale.sx, scale.sy, scale.sz);
}

// The ordinate axis: both tests are made, X first.
template <class From, class To> void copyAxis(const From& from, To& to)
{
    if (from.isUsingXAxis())
        to.useXAxis();
    if (from.isUsingYAxis())
        to.useYAxis();
}

} // namespace

// --- Common steps --------------------------------------------------------------------------------

void CreatorDimension::BeginReadKvEntity(TbDbDimension* target, OdDbDimension* source, TbDbBlockTableRecord*)
{
    KvOptDatabase* context = GetOptDatabase();
    try {
        target->setDimBlockId(mapped(context->m_blockRecordsOd2Tb, source->dimBlockId()));
        target->setDimBlockPosition(toEngine(source->dimBlockPosition()));
        target->setDimBlockRotation(source->dimBlockRotation());
        target->setDimBlockScale(toEngine(source->dimBlockScale()));
        target->setTextPosition(toEngine(source->textPosition()));
        if (source->isUsingDefaultTextPosition())
            target->useDefaultTextPosition();
        else
            target->useSetTextPosition();
        target->setElevation(source->elevation());
        target->setDimensionText(KvOdString(source->dimensionText()).c_str());
        target->setTextRotation(source->textRotation());
        target->setDimensionStyle(mapped(context->m_dimStylesOd2Tb, source->dimensionStyle()));
        target->setTextAttachment(static_cast<int>(source->textAttachment()));
        target->setTextLineSpacingStyle(static_cast<int>(source->textLineSpacingStyle()));
        target->setTextLineSpacingFactor(source->textLineSpacingFactor());
        target->setHorizontalRotation(source->horizontalRotation());
    } catch (const OdError&) {
        KvConversionReport::Caught("dimension field",
            KvConversionReport::Name(source) + ": a field does not read, the fields after it keep their defaults");
    }
}

void CreatorDimension::EndReadKvEntity(TbDbEntity* target, OdDbDimension* source, TbDbBlockTableRecord* record)
{
    KvEntityProp(target, source, record, toEngine(source->normal()), false, "ACAD", false);
}

void CreatorDimension::BeginReadOdEntity(TbDbDimension* source, OdDbDimension* target, OdDbBlockTableRecord*)
{
    KvOptDatabase* context = GetOptDatabase();
    target->setDimBlockId(mapped(context->m_blockRecordsTb2Od, source->dimBlockId()), true);
    target->setDimBlockPosition(toKit(source->dimBlockPosition()));
    target->setDimBlockRotation(source->dimBlockRotation());
    target->setDimBlockScale(toKit(source->dimBlockScale()));
    target->setTextPosition(toKit(source->textPosition()));
    if (source->isUsingDefaultTextPosition())
        target->useDefaultTextPosition();
    else
        target->useSetTextPosition();
    target->setElevation(source->elevation());
    target->setDimensionText(OdString(KvGetString(source->dimensionText()).c_str(), KvOdStringCodePage::s_cp));
    target->setTextRotation(source->textRotation());
    target->setDimensionStyle(mapped(context->m_dimStylesTb2Od, source->dimensionStyle()));
    target->setTextAttachment(static_cast<OdDbMText::AttachmentPoint>(source->textAttachment()));
    target->setTextLineSpacingStyle(static_cast<OdDb::LineSpacingStyle>(source->textLineSpacingStyle()));
    target->setTextLineSpacingFactor(source->textLineSpacingFactor());
    target->setHorizontalRotation(source->horizontalRotation());
}

void CreatorDimension::EndReadOdEntity(TbDbEntity* source, OdDbDimension* target, OdDbBlockTableRecord* record)
{
    target->setNormal(toKit(source->normal()));
    OdEntityProp(source, target, record, true, true);
    target->setOdDbObjectIdsInFlux();
}

// --- The kinds -----------------------------------------------------------------------------------

TbDbEntity* CreatorOdDbAlignedDimension::GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target)
{
    OdDbAlignedDimensionPtr od = OdDbAlignedDimensionPtr(source);
    auto* out = new TbDbAlignedDimension();
    BeginReadKvEntity(out, od.get(), target);
    out->setXLine1Point(toEngine(od->xLine1Point()));
    out->setXLine2Point(toEngine(od->xLine2Point()));
    out->setDimLinePoint(toEngine(od->dimLinePoint()));
    out->setOblique(od->oblique());
    EndReadKvEntity(out, od.get(), target);
    return out;
}

OdDbEntityPtr CreatorOdDbAlignedDimension::GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target)
{
    OdDbAlignedDimensionPtr out = OdDbAlignedDimension::createObject();
    auto* own = static_cast<TbDbAlignedDimension*>(source);
    BeginReadOdEntity(own, out.get(), target);
    out->setXLine1Point(toKit(own->xLine1Point()));
    out->setXLine2Point(toKit(own->xLine2Point()));
    out->setDimLinePoint(toKit(own->dimLinePoint()));
    out->setOblique(own->oblique());
    EndReadOdEntity(own, out.get(), target);
    return out;
}

TbDbEntity* CreatorOdDbRotatedDimension::GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target)
{
    OdDbRotatedDimensionPtr od = OdDbRotatedDimensionPtr(source);
    auto* out = new TbDbRotatedDimension();
    BeginReadKvEntity(out, od.get(), target);
    out->setDimLinePoint(toEngine(od->dimLinePoint()));
    out->setRotation(od->rotation());
    out->setOblique(od->oblique());
    out->setXLine1Point(toEngine(od->xLine1Point()));
    out->setXLine2Point(toEngine(od->xLine2Point()));
    EndReadKvEntity(out, od.get(), target);
    return out;
}

OdDbEntityPtr CreatorOdDbRotatedDimension::GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target)
{
    OdDbRotatedDimensionPtr out = OdDbRotatedDimension::createObject();
    auto* own = static_cast<TbDbRotatedDimension*>(source);
    BeginReadOdEntity(own, out.get(), target);
    out->setDimLinePoint(toKit(own->dimLinePoint()));
    out->setRotation(own->rotation());
    out->setOblique(own->oblique());
    out->setXLine1Point(toKit(own->xLine1Point()));
    out->setXLine2Point(toKit(own->xLine2Point()));
    EndReadOdEntity(own, out.get(), target);
    return out;
}

TbDbEntity* CreatorOdDb3PointAngularDimension::GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target)
{
    OdDb3PointAngularDimensionPtr od = OdDb3PointAngularDimensionPtr(source);
    auto* out = new TbDb3PointAngularDimension();
    BeginReadKvEntity(out, od.get(), target);
    out->setArcPoint(toEngine(od->arcPoint()));
    out->setCenterPoint(toEngine(od->centerPoint()));
    out->setXLine1Point(toEngine(od->xLine1Point()));
    out->setXLine2Point(toEngine(od->xLine2Point()));
    EndReadKvEntity(out, od.get(), target);
    return out;
}

OdDbEntityPtr CreatorOdDb3PointAngularDimension::GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target)
{
    OdDb3PointAngularDimensionPtr out = OdDb3PointAngularDimension::createObject();
    auto* own = static_cast<TbDb3PointAngularDimension*>(source);
    BeginReadOdEntity(own, out.get(), target);
    out->setArcPoint(toKit(own->arcPoint()));
    out->setCenterPoint(toKit(own->centerPoint()));
    out->setXLine1Point(toKit(own->xLine1Point()));
    out->setXLine2Point(toKit(own->xLine2Point()));
    EndReadOdEntity(own, out.get(), target);
    return out;
}

TbDbEntity* CreatorOdDb2LineAngularDimension::GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target)
{
    OdDb2LineAngularDimensionPtr od = OdDb2LineAngularDimensionPtr(source);
    auto* out = new TbDb2LineAngularDimension();
    BeginReadKvEntity(out, od.get(), target);
    out->setXLine2End(toEngine(od->xLine2End()));
    out->setXLine1Start(toEngine(od->xLine1Start()));
    out->setXLine1End(toEngine(od->xLine1End()));
    out->setXLine2Start(toEngine(od->xLine2Start()));
    out->setArcPoint(toEngine(od->arcPoint()));
    EndReadKvEntity(out, od.get(), target);
    return out;
}

OdDbEntityPtr CreatorOdDb2LineAngularDimension::GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target)
{
    OdDb2LineAngularDimensionPtr out = OdDb2LineAngularDimension::createObject();
    auto* own = static_cast<TbDb2LineAngularDimension*>(source);
    BeginReadOdEntity(own, out.get(), target);
    out->setXLine2End(toKit(own->xLine2End()));
    out->setXLine1Start(toKit(own->xLine1Start()));
    out->setXLine1End(toKit(own->xLine1End()));
    out->setXLine2Start(toKit(own->xLine2Start()));
    out->setArcPoint(toKit(own->arcPoint()));
    EndReadOdEntity(own, out.get(), target);
    return out;
}

TbDbEntity* CreatorOdDbDiametricDimension::GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target)
{
    OdDbDiametricDimensionPtr od = OdDbDiametricDimensionPtr(source);
    auto* out = new TbDbDiametricDimension();
    BeginReadKvEntity(out, od.get(), target);
    out->setFarChordPoint(toEngine(od->farChordPoint()));
    out->setChordPoint(toEngine(od->chordPoint()));
    out->setLeaderLength(od->leaderLength());
    EndReadKvEntity(out, od.get(), target);
    return out;
}

OdDbEntityPtr CreatorOdDbDiametricDimension::GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target)
{
    OdDbDiametricDimensionPtr out = OdDbDiametricDimension::createObject();
    auto* own = static_cast<TbDbDiametricDimension*>(source);
    BeginReadOdEntity(own, out.get(), target);
    out->setFarChordPoint(toKit(own->farChordPoint()));
    out->setChordPoint(toKit(own->chordPoint()));
    out->setLeaderLength(own->leaderLength());
    EndReadOdEntity(own, out.get(), target);
    return out;
}

TbDbEntity* CreatorOdDbRadialDimension::GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target)
{
    OdDbRadialDimensionPtr od = OdDbRadialDimensionPtr(source);
    auto* out = new TbDbRadialDimension();
    BeginReadKvEntity(out, od.get(), target);
    out->setCenter(toEngine(od->center()));
    out->setChordPoint(toEngine(od->chordPoint()));
    out->setLeaderLength(od->leaderLength());
    EndReadKvEntity(out, od.get(), target);
    return out;
}

OdDbEntityPtr CreatorOdDbRadialDimension::GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target)
{
    OdDbRadialDimensionPtr out = OdDbRadialDimension::createObject();
    auto* own = static_cast<TbDbRadialDimension*>(source);
    BeginReadOdEntity(own, out.get(), target);
    out->setCenter(toKit(own->center()));
    out->setChordPoint(toKit(own->chordPoint()));
    out->setLeaderLength(own->leaderLength());
    EndReadOdEntity(own, out.get(), target);
    return out;
}

TbDbEntity* CreatorOdDbOrdinateDimension::GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target)
{
    OdDbOrdinateDimensionPtr od = OdDbOrdinateDimensionPtr(source);
    auto* out = new TbDbOrdinateDimension();
    BeginReadKvEntity(out, od.get(), target);
    out->setOrigin(toEngine(od->origin()));
    out->setDefiningPoint(toEngine(od->definingPoint()));
    out->setLeaderEndPoint(toEngine(od->leaderEndPoint()));
    copyAxis(*od, *out);
    EndReadKvEntity(out, od.get(), target);
    return out;
}

OdDbEntityPtr CreatorOdDbOrdinateDimension::GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target)
{
    OdDbOrdinateDimensionPtr out = OdDbOrdinateDimension::createObject();
    auto* own = static_cast<TbDbOrdinateDimension*>(source);
    BeginReadOdEntity(own, out.get(), target);
    out->setOrigin(toKit(own->origin()));
    out->setDefiningPoint(toKit(own->definingPoint()));
    out->setLeaderEndPoint(toKit(own->leaderEndPoint()));
    copyAxis(*own, *out);
    EndReadOdEntity(own, out.get(), target);
    return out;
}

TbDbEntity* CreatorOdDbRadialDimensionLarge::GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target)
{
    OdDbRadialDimensionLargePtr od = OdDbRadialDimensionLargePtr(source);
    auto* out = new TbDbRadialDimensionLarge();
    BeginReadKvEntity(out, od.get(), target);
    out->setCenter(toEngine(od->center()));
    out->setChordPoint(toEngine(od->chordPoint()));
    out->setOverrideCenter(toEngine(od->overrideCenter()));
    out->setJogPoint(toEngine(od->jogPoint()));
    out->setJogAngle(od->jogAngle());
    EndReadKvEntity(out, od.get(), target);
    return out;
}

OdDbEntityPtr CreatorOdDbRadialDimensionLarge::GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target)
{
    // The kind has no fixed object type of the drawing formats: made through its class descriptor.
    OdDbRadialDimensionLargePtr out = OdDbRadialDimensionLarge::desc()->create();
    auto* own = static_cast<TbDbRadialDimensionLarge*>(source);
    BeginReadOdEntity(own, out.get(), target);
    out->setCenter(toKit(own->center()));
    out->setChordPoint(toKit(own->chordPoint()));
    out->setOverrideCenter(toKit(own->overrideCenter()));
    out->setJogPoint(toKit(own->jogPoint()));
    out->setJogAngle(own->jogAngle());
    EndReadOdEntity(own, out.get(), target);
    return out;
}

TbDbEntity* CreatorOdDbArcDimension::GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target)
{
    OdDbArcDimensionPtr od = OdDbArcDimensionPtr(source);
    auto* out = new TbDbArcDimension();
    BeginReadKvEntity(out, od.get(), target);
    out->setArcPoint(toEngine(od->arcPoint()));
    out->setXLine1Point(toEngine(od->xLine1Point()));
    out->setXLine2Point(toEngine(od->xLine2Point()));
    out->setCenterPoint(toEngine(od->centerPoint()));
    out->setIsPartial(od->isPartial());
    out->setArcStartParam(od->arcStartParam());
    out->setArcEndParam(od->arcEndParam());
    out->setHasLeader(od->hasLeader());
    out->setLeader1Point(toEngine(od->leader1Point()));
    out->setLeader2Point(toEngine(od->leader2Point()));
    out->setArcSymbolType(od->arcSymbolType());
    EndReadKvEntity(out, od.get(), target);
    return out;
}

OdDbEntityPtr CreatorOdDbArcDimension::GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target)
{
    // The kind has no fixed object type of the drawing formats: made through its class descriptor.
    OdDbArcDimensionPtr out = OdDbArcDimension::desc()->create();
    auto* own = static_cast<TbDbArcDimension*>(source);
    BeginReadOdEntity(own, out.get(), target);
    out->setArcPoint(toKit(own->arcPoint()));
    out->setXLine1Point(toKit(own->xLine1Point()));
    out->setXLine2Point(toKit(own->xLine2Point()));
    out->setCenterPoint(toKit(own->centerPoint()));
    out->setIsPartial(own->isPartial());
    out->setArcStartParam(own->arcStartParam());
    out->setArcEndParam(own->arcEndParam());
    out->setHasLeader(own->hasLeader());
    out->setLeader1Point(toKit(own->leader1Point()));
    out->setLeader2Point(toKit(own->leader2Point()));
    out->setArcSymbolType(static_cast<OdInt16>(own->arcSymbolType()));
    EndReadOdEntity(own, out.get(), target);
    return out;
}
