#pragma once

#include "conversion/EntityCreator.h"

struct resbuf;

// The converter of the engine's own custom entities, asked before the registry on both sides.
//
// Writing: a custom entity with preview entities becomes one insert of a new anonymous block
// holding the kit conversions of its preview entities, under the entity's handle; the insert
// carries the class name and the entity's fields as extended data: a group
// "DIZODADA_CUSTOM_ENTITY_CLASSNAME" with the class name, then the fields in groups of at most 30
// items, "VADAZARO_DEZODI_ROZOVA_VEZI" and that name followed by 1, 2, ... (every name registered).
// Reading: an insert that carries the class part of a custom entity class (never a built-in one)
// becomes a new instance of it read from the data groups (up to the first missing numbered group),
// and the engine copy of its anonymous block is erased when the reading ends. An insert of any
// other kind, or whose data the class cannot read, is left to the registry.
class CreatorKvCustomEntity : public EntityCreator {
public:
    // The registry through which the preview entities are written.
    void SetProtocolExtension(ProtocolExtension* extension);
    TbDbEntity* GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target) override;
    OdDbEntityPtr GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target) override;
    // The chain without the groups of custom entities (the class part and every data group, plain or
    // numbered), freed; the first node left, or null.
    static resbuf* RemoveCustomEntityData(resbuf* chain);

private:
    ProtocolExtension* m_pCustomProtocolExtension = nullptr;
};
