#pragma once

#include "database/core/TbDbObjectId.h"
#include "display/gi/EntityWorldDrawOption.h"
#include "display/graphunit/GraphUnitOptForSearchSpace.h"

class KvDocArx;
class TbDbDatabase;
class TbDbEntity;

// One job that draws entities of a database into the display store of a handle, as the display
// follows an entity's changes: regen type 4, the document's texture manager and draw order (2 in
// a three-dimensional document, else 1), and with link set each entity linked to its units.
class KvEntityDisplayJob {
public:
    KvEntityDisplayJob(TbDbDatabase* database, KvDocArx* document, void* displayHandle, bool link);

    void Draw(TbDbEntity* entity) { m_option.WorldDraw(entity, TbDbObjectId()); }
    // Whether the entity's layer is frozen; an entity without a layer is not.
    static bool OnFrozenLayer(const TbDbEntity* entity);
    // The engine document of the database; null without one.
    static KvDocArx* DocumentOf(const TbDbDatabase* database);

private:
    GraphUnitOptForSearchSpace m_builder;
    EntityWorldDrawOption m_option;
};
