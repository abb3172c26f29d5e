#pragma once

#include "conversion/EntityCreator.h"

struct resbuf;

// The converter of the engine's own custom entities, asked before the registry on both sides. A
// first form: custom entities do not cross yet, so it takes no entity and leaves extended data as it
// is.
class CreatorKvCustomEntity : public EntityCreator {
public:
    TbDbEntity* GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target) override;
    OdDbEntityPtr GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target) override;
    // The chain without the records of custom entities; the chain itself while there are none.
    static resbuf* RemoveCustomEntityData(resbuf* chain);
};
