#pragma once

#include "database/core/TbDbObjectId.h"
#include "database/gi/TbGiCommonDraw.h"

class GraphUnitOpt;
class KorvelTextureManager;
class TbDbDatabase;
class TbDbEntity;
class TbGiSubEntityTraitsImp;
class TbGiWorldDrawImp;
class TbGiWorldGeometryImp;

// One drawing job over a graph-unit builder: it owns a world geometry, the sub-entity traits and
// the world draw over them, and draws entities through them one after the other (a regeneration of
// a space, one entity's display update, one drag frame). Regeneration and display updates pass
// regen type 4, drag drawing 11.
class EntityWorldDrawOption {
public:
    // The traits keep firstId and secondId for the entities' use; patternScaleFactor multiplies
    // every linetype pattern. With storeGraphUnit every entity drawn keeps the last unit made for
    // it. The builder is not owned.
    EntityWorldDrawOption(GraphUnitOpt* builder, TbDbDatabase* database, bool storeGraphUnit, TbDbObjectId firstId,
        TbDbObjectId secondId, double patternScaleFactor, bool creationFlag, KorvelTextureManager* textures,
        TbGiRegenType regenType, long flag);
    // Deletes the geometry, the traits and the world draw.
    virtual ~EntityWorldDrawOption();
    EntityWorldDrawOption(const EntityWorldDrawOption&) = delete;
    EntityWorldDrawOption& operator=(const EntityWorldDrawOption&) = delete;

    // Draws one entity: the traits take its properties, its units carry id (its own id when id is
    // null), the builder starts a new entity chain without display parameters, and the entity's
    // worldDraw runs with the read checks off. Null is ignored.
    void WorldDraw(TbDbEntity* entity, TbDbObjectId id);
    void WorldDrawForBackground(TbDbEntity* entity);
    // Clears the builder's per-entity state: unit id, entity id, last unit and display parameters.
    void InitTempWordDraw();
    // Only the entity's worldDraw, without traits set-up or ids; its answer (false for null).
    bool TempWorldDraw(TbDbEntity* entity);

    TbGiWorldDrawImp* GetWorldDraw() const { return m_pWorldDraw; }
    TbGiSubEntityTraitsImp* GetEntityTraitsImp() const { return m_pTraits; }
    TbGiWorldGeometryImp* GetWorldGeometry() const { return m_pGeometry; }

private:
    GraphUnitOpt* m_pBuilder;
    TbDbDatabase* m_pDatabase;
    TbGiWorldGeometryImp* m_pGeometry;
    TbGiSubEntityTraitsImp* m_pTraits;
    TbGiWorldDrawImp* m_pWorldDraw;
    bool m_bStoreGraphUnit;
};
