#pragma once

#include "conversion/EntityCreator.h"

class OdDbRasterImage;
class TbDbRasterImage;

// Raster images both ways: placement, pixel size, the image definition through the context's
// image-definition maps (left unset when unmapped), the frame vertices (reading), the clip boundary
// with its type, the display options 1, 2, 4 and 8, brightness, contrast and fade. The picture
// itself is the definition's.
class CreatorOdDbRasterImage : public EntityCreator {
public:
    TbDbEntity* GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target) override;
    OdDbEntityPtr GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target) override;

    // The reading step images and wipeouts share; answers out.
    TbDbRasterImage* GetKvEntityImp(OdDbRasterImage* source, TbDbRasterImage* out, TbDbBlockTableRecord* target);
    // The writing step of images; answers the context's PDF-export flag.
    bool GetOdEntityImp(OdDbRasterImage* out, TbDbRasterImage* source, OdDbBlockTableRecord* target);
};

// Wipeouts: read as images are; written as a kit wipeout with the engine frame as its boundary,
// shown and clipped but never transparent, with the engine entity's common properties and extended
// data, appended to target before it is returned.
class CreatorOdDbWipeout : public CreatorOdDbRasterImage {
public:
    TbDbEntity* GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target) override;
    // A frame the kit refuses is reported ("pOd->setBoundary(boundary) error"); the wipeout is still
    // returned, appended.
    OdDbEntityPtr GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target) override;
};
