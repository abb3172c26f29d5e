/*
 * Turns a graph unit into a unit of one kind by storing the property record in it and writing the
 * kind into its flags. Most functions go through typeUnit and differ just in the record type and
 * the kind they pair. That pairing is what SpaceData::FreePropData relies on later, when it casts
 * the untyped pProperty back by kind and frees it. Lines and OpenGL objects are set up by hand,
 * because they keep the line property or the layer table differently.
 */
#include "display/store/SpaceData.h"

namespace {

// Types a unit: it takes the record and the kind; the record takes the line property.
template <class Record>
void typeUnit(SpaceData::stuGraphUnit* unit, Kv::stuLineGraphProperty* property, Record* record, uint32_t kind)
{
    // The record is written to below, so it must not be null. From here the unit holds it, and it
    // must be heap memory that std::free can take back.
    unit->pProperty = record;
    // The kind is ORed in, which keeps other flags but does not replace an earlier kind: 1
    // followed by 2 would read as 3. The kind bits must therefore be zero on entry.
    unit->uiFlag |= kind << 8;
    // The record only points at the line property; the frees in FreePropData do not name
    // pGraphProperty, so its lifetime is managed elsewhere.
    record->pGraphProperty = property;
}

} // namespace

// Releasing the unit also releases the display held in the record's pDisplay, so that display is
// handed over along with the record.
void SpaceData::BulidViewPort(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuViewPortPropery* record)
{
    typeUnit(unit, property, record, kViewPort);
}

void SpaceData::BulidSelectLine(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuSelectLinePropery* record)
{
    typeUnit(unit, property, record, kSelectLine);
}

void SpaceData::BulidPermanentGrid(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuPermanentGridPropery* record)
{
    typeUnit(unit, property, record, kPermanentGrid);
}

void SpaceData::BulidTempDrawLines(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuTempDrawLinesPropery* record)
{
    typeUnit(unit, property, record, kTempDrawLines);
}

// Not interchangeable with kThickLines: that kind is released with a chain of runs behind pPoints,
// while this one is released as a single block.
void SpaceData::BulidThickLine(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuThickLinePropery* record)
{
    typeUnit(unit, property, record, kThickLine);
}

void SpaceData::BulidThickLines(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuThickLinesPropery* record)
{
    typeUnit(unit, property, record, kThickLines);
}

void SpaceData::BulidThicksLine(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuThicksLinePropery* record)
{
    typeUnit(unit, property, record, kThicksLine);
}

void SpaceData::BulidShxText(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuShxTextPropery* record)
{
    typeUnit(unit, property, record, kShxText);
}

void SpaceData::BulidCircle(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuCirclePropery* record)
{
    typeUnit(unit, property, record, kCircle);
}

void SpaceData::BulidDisperseCircle(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuDisperseCirclePropery* record)
{
    typeUnit(unit, property, record, kDisperseCircle);
}

void SpaceData::BulidQuarteredDisperseCircle(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuQuarteredDisperseCirclePropery* record)
{
    typeUnit(unit, property, record, kQuarteredDisperseCircle);
}

void SpaceData::BulidArc(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuArcPropery* record)
{
    typeUnit(unit, property, record, kArc);
}

void SpaceData::BulidDisperseArc(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuDisperseArcPropery* record)
{
    typeUnit(unit, property, record, kDisperseArc);
}

void SpaceData::BulidEllipse(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuEllipsePropery* record)
{
    typeUnit(unit, property, record, kEllipse);
}

void SpaceData::BulidDisperseEllipse(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuDisperseEllipsePropery* record)
{
    typeUnit(unit, property, record, kDisperseEllipse);
}

void SpaceData::BulidQuarteredDisperseEllipse(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuQuarteredDisperseEllipsePropery* record)
{
    typeUnit(unit, property, record, kQuarteredDisperseEllipse);
}

void SpaceData::BulidLines(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuLinesPropery* record)
{
    typeUnit(unit, property, record, kLines);
}

void SpaceData::BulidSolidFill(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuSolidFillPropery* record)
{
    typeUnit(unit, property, record, kSolidFill);
}

void SpaceData::BulidDashedLine(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuDashedLinePropery* record)
{
    typeUnit(unit, property, record, kDashedLine);
}

// The record's pLines is later freed as a stuUnitDoubleArray chain, so its runs and their arrays
// must be separate heap blocks.
void SpaceData::BulidPatternFill(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuPatternFillPropery* record)
{
    typeUnit(unit, property, record, kPatternFill);
}

void SpaceData::BulidPlLineFill(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuPlLineFillPropery* record)
{
    typeUnit(unit, property, record, kPlLineFill);
}

void SpaceData::BulidPlDashedLineFill(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuPlDashedLineFillPropery* record)
{
    typeUnit(unit, property, record, kPlDashedLineFill);
}

// An arc record hung on pArcData is released together with this one, so it must not also be the
// property of another unit.
void SpaceData::BulidPlArcFill(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuPlArcFillPropery* record)
{
    typeUnit(unit, property, record, kPlArcFill);
}

void SpaceData::BulidPlDashedArcFill(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuPlDashedArcFillPropery* record)
{
    typeUnit(unit, property, record, kPlDashedArcFill);
}

void SpaceData::BulidTrueTypeFill(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuTrueTypePropery* record)
{
    typeUnit(unit, property, record, kTrueTypeFill);
}

void SpaceData::BulidImage(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuImagePropery* record)
{
    typeUnit(unit, property, record, kImage);
}

void SpaceData::BulidShxTextEx(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuShxTextProperyEx* record)
{
    typeUnit(unit, property, record, kShxTextEx);
}

void SpaceData::BulidOwnerDrawPropery(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuOwnerDrawPropery* record)
{
    typeUnit(unit, property, record, kOwnerDrawPropery);
}

void SpaceData::BulidOle(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuOlePropery* record)
{
    typeUnit(unit, property, record, kOle);
}

// There is no record in between: pProperty is the line property itself, which is why FreePropData
// returns early for a line instead of freeing it. Nothing is read through the pointer here.
void SpaceData::BulidLine(stuGraphUnit* unit, void* lineProperty)
{
    unit->pProperty = lineProperty;
    // The cast makes the shift unsigned, as typeUnit gets from its uint32_t parameter.
    unit->uiFlag |= uint32_t(kLine) << 8;
}

void SpaceData::BulidOpenGLObject(
    stuGraphUnit* unit, const uint32_t* layerIsShow, stuOpenGLObjectPropery* record, bool option)
{
    unit->pProperty = record;
    unit->uiFlag |= uint32_t(kOpenGLObject) << 8;
    // The option is a flag beside the kind and is only ever set here, so passing false does not
    // clear one that is already on.
    if (option)
        unit->uiFlag |= kFlagOpenGLOption;
    // Just the pointer is kept, so later changes to the layer table show through the record, and
    // the table must stay alive as long as the record is used.
    record->pdwLayerIsShow = layerIsShow;
}
