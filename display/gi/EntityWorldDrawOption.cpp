#include "display/gi/EntityWorldDrawOption.h"

#include "database/core/ArxScopeGuards.h"
#include "database/core/TbDbDatabase.h"
#include "database/entities/TbDbEntity.h"
#include "database/entities/TbDbEntityImp.h"
#include "display/gi/TbGiSubEntityTraitsImp.h"
#include "display/gi/TbGiWorldDrawImp.h"
#include "display/gi/TbGiWorldGeometryImp.h"
#include "display/graphunit/GraphUnitOpt.h"
#include "display/view/KvDisplay.h"

EntityWorldDrawOption::EntityWorldDrawOption(GraphUnitOpt* builder, TbDbDatabase* database, bool storeGraphUnit,
    TbDbObjectId firstId, TbDbObjectId secondId, double patternScaleFactor, bool creationFlag,
    KorvelTextureManager* textures, TbGiRegenType regenType, long flag)
    : m_pBuilder(builder)
    , m_pDatabase(database)
    , m_pGeometry(new TbGiWorldGeometryImp(builder))
    , m_pTraits(new TbGiSubEntityTraitsImp(database, builder != nullptr ? builder->DisplayHandle() : nullptr,
          patternScaleFactor, creationFlag, textures))
    , m_pWorldDraw(nullptr)
    , m_bStoreGraphUnit(storeGraphUnit)
{
    m_pTraits->m_firstId = firstId;
    m_pTraits->m_secondId = secondId;
    m_pWorldDraw = new TbGiWorldDrawImp(m_pGeometry, m_pTraits, database != nullptr ? database->GetDocument() : nullptr,
        regenType, static_cast<unsigned short>(flag));
}

EntityWorldDrawOption::~EntityWorldDrawOption()
{
    delete m_pGeometry;
    delete m_pTraits;
    delete m_pWorldDraw;
}

void EntityWorldDrawOption::WorldDraw(TbDbEntity* entity, TbDbObjectId id)
{
    if (entity == nullptr)
        return;
    CDisableAssertRead noReadChecks;
    m_pTraits->setupForEntity(entity, id);
    const TbDbObjectId own = entity->objectId();
    if (m_pBuilder != nullptr) {
        m_pBuilder->m_llUnitId = id.isNull() ? own.asOldId() : id.asOldId();
        m_pBuilder->m_pLastUnit = nullptr;
        m_pBuilder->m_pDisplayParam = nullptr;
        m_pBuilder->m_llEntityId = own.asOldId();
    }
    entity->worldDraw(m_pWorldDraw);
    if (m_bStoreGraphUnit && m_pBuilder != nullptr)
        entity->entityImp()->SetGraphUnit(
            m_pBuilder->GetLastGraphUnitData(), KvDisplay::GetSpaceData(m_pBuilder->DisplayHandle()));
}

void EntityWorldDrawOption::WorldDrawForBackground(TbDbEntity* entity)
{
    WorldDraw(entity, TbDbObjectId::kNull);
}

void EntityWorldDrawOption::InitTempWordDraw()
{
    if (m_pBuilder == nullptr)
        return;
    m_pBuilder->m_llUnitId = 0;
    m_pBuilder->m_llEntityId = 0;
    m_pBuilder->m_pLastUnit = nullptr;
    m_pBuilder->m_pDisplayParam = nullptr;
}

bool EntityWorldDrawOption::TempWorldDraw(TbDbEntity* entity)
{
    return entity != nullptr && entity->worldDraw(m_pWorldDraw);
}
