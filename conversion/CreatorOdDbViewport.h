#pragma once

#include "conversion/EntityCreator.h"

// Paper-space viewports both ways, value by value. The hidden-line switch is inverted in both
// directions (the engine keeps the opposite of the kit's plot setting); the custom scale is read
// only; snap and grid increments are written only when both components are non-zero. The frozen
// layers travel as the "ACAD" extended data, which is always read. The clip entity is linked
// through the deferred id replacement, once it has been converted.
class CreatorOdDbViewport : public EntityCreator {
public:
    // A layout's overall viewport reads as not valid.
    TbDbEntity* GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target) override;
    // The viewport is appended to target under the engine entity's handle before it is returned.
    OdDbEntityPtr GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target) override;
};
