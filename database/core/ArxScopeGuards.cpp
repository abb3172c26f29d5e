#include "database/core/ArxScopeGuards.h"

#include "database/core/ArxData.h"
#include "database/core/KvIdList.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/tables/TbDbAbstractViewTableRecordImp.h"

namespace {

ArxData& arx()
{
    return *ArxData::Instance();
}

} // namespace

CKvFastIntersectWith::CKvFastIntersectWith(const std::function<bool()>& callback)
{
    arx().fastIntersect = true;
    arx().fastIntersectCallback = callback;
}

CKvFastIntersectWith::~CKvFastIntersectWith()
{
    arx().fastIntersect = false;
    arx().fastIntersectCallback = nullptr;
}

CSetDimDragStatus::CSetDimDragStatus(int first, int second)
    : m_saved { arx().dimDragStatus[0], arx().dimDragStatus[1] }
{
    arx().dimDragStatus[0] = first;
    arx().dimDragStatus[1] = second;
}

CSetDimDragStatus::~CSetDimDragStatus()
{
    arx().dimDragStatus[0] = m_saved[0];
    arx().dimDragStatus[1] = m_saved[1];
}

bool KvArxTmpGraphUnitCount::s_isActive = false;

KvArxTmpGraphUnitCount::KvArxTmpGraphUnitCount()
{
    s_isActive = true;
    arx().dragBlockCount = 0;
}

KvArxTmpGraphUnitCount::~KvArxTmpGraphUnitCount()
{
    s_isActive = false;
    arx().dragBlockCount = 0;
}

void KvArxTmpGraphUnitCount::AddBlockReferenceForDragDisplayEntityNum()
{
    if (s_isActive)
        ++arx().dragBlockCount;
}

bool KvArxTmpGraphUnitCount::IsBlockReferenceForDragDisplayEntityNum()
{
    return !s_isActive || arx().dragBlockCount < arx().dragBlockLimit;
}

CTempOnCloseImpUpdateGraphics::CTempOnCloseImpUpdateGraphics(const TbDbObjectId& id)
    : m_id(id)
    , m_saved(KvIdList::GetFlag(id, KvIdList::kUpdateGraphicsOnClose))
{
    KvIdList::SetFlag(id, KvIdList::kUpdateGraphicsOnClose, true);
}

CTempOnCloseImpUpdateGraphics::~CTempOnCloseImpUpdateGraphics()
{
    KvIdList::SetFlag(m_id, KvIdList::kUpdateGraphicsOnClose, m_saved);
}

bool CTempDisableTbDbAbstractViewTableRecordCloseEvent::s_isDisable = false;

CTempDisableTbDbAbstractViewTableRecordCloseEvent::CTempDisableTbDbAbstractViewTableRecordCloseEvent()
    : m_saved(s_isDisable)
{
    s_isDisable = true;
}

CTempDisableTbDbAbstractViewTableRecordCloseEvent::~CTempDisableTbDbAbstractViewTableRecordCloseEvent()
{
    s_isDisable = m_saved;
}

CNoAutoUpdateGraphicsManager::CNoAutoUpdateGraphicsManager(TbDbDatabase* database)
    : m_database(database)
    , m_saved(database->GetInteriorData()->autoUpdateGraphics())
{
    database->GetInteriorData()->setAutoUpdateGraphics(false);
}

CNoAutoUpdateGraphicsManager::~CNoAutoUpdateGraphicsManager()
{
    m_database->GetInteriorData()->setAutoUpdateGraphics(m_saved);
}

CNoCheckViewportWhenUpDisplayForTbDbAbstractViewTableRecord::
    CNoCheckViewportWhenUpDisplayForTbDbAbstractViewTableRecord(TbDbAbstractViewTableRecordImp* record)
    : m_record(record)
    , m_saved(record != nullptr && record->isCheckCurrentViewport())
{
    if (m_record != nullptr)
        m_record->setCheckCurrentViewport(false);
}

CNoCheckViewportWhenUpDisplayForTbDbAbstractViewTableRecord::
    ~CNoCheckViewportWhenUpDisplayForTbDbAbstractViewTableRecord()
{
    if (m_record != nullptr)
        m_record->setCheckCurrentViewport(m_saved);
}
