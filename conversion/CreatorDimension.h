#pragma once

#include "conversion/EntityCreator.h"

class OdDbDimension;
class TbDbDimension;

// What the nine dimension converters share: the begin step copies the fields of the dimension base
// (block and its placement, text position and its default flag, elevation, override text, text
// rotation, style, attachment, line spacing and horizontal rotation), the block and the style
// through the context's maps (null when unmapped); the end step copies the normal and the common
// properties. The dimension's graphics are its anonymous block, converted with the block table.
class CreatorDimension : public EntityCreator {
public:
    // Reading; a kit error in the middle keeps the fields copied before it. The record is not used.
    void BeginReadKvEntity(TbDbDimension* target, OdDbDimension* source, TbDbBlockTableRecord* record);
    // Reading: the common properties with the dimension's normal and always the "ACAD" extended
    // data, which holds the dimension's variable overrides (all extended data by read-content bit
    // 0x800).
    void EndReadKvEntity(TbDbEntity* target, OdDbDimension* source, TbDbBlockTableRecord* record);
    // Writing; a kit error reaches the caller.
    void BeginReadOdEntity(TbDbDimension* source, OdDbDimension* target, OdDbBlockTableRecord* record);
    // Writing: the normal, the common properties with extended data and extension dictionary, and
    // the new dimension's ids marked as in flux.
    void EndReadOdEntity(TbDbEntity* source, OdDbDimension* target, OdDbBlockTableRecord* record);
};

#define KV_DIMENSION_CREATOR(NAME)                                                                                     \
    class NAME : public CreatorDimension {                                                                             \
    public:                                                                                                            \
        TbDbEntity* GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target) override;                            \
        OdDbEntityPtr GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target) override;                          \
    };
KV_DIMENSION_CREATOR(CreatorOdDbAlignedDimension)
KV_DIMENSION_CREATOR(CreatorOdDbRotatedDimension)
KV_DIMENSION_CREATOR(CreatorOdDb3PointAngularDimension)
KV_DIMENSION_CREATOR(CreatorOdDb2LineAngularDimension)
KV_DIMENSION_CREATOR(CreatorOdDbDiametricDimension)
KV_DIMENSION_CREATOR(CreatorOdDbOrdinateDimension)
KV_DIMENSION_CREATOR(CreatorOdDbRadialDimension)
// Arc length: the start and end parameters and the symbol type are written back as well, so they
// survive a round trip.
KV_DIMENSION_CREATOR(CreatorOdDbArcDimension)
KV_DIMENSION_CREATOR(CreatorOdDbRadialDimensionLarge)
#undef KV_DIMENSION_CREATOR
