#include "database/core/KvTmpSetCurrentLayer.h"

#include "database/core/CKvSysVar.h"
#include "database/core/TbDbDatabase.h"

KvTmpSetCurrentLayer::KvTmpSetCurrentLayer(TbDbObjectId layerId, TbDbDatabase* db)
    : m_database(db != nullptr ? db : Kv::tbdbCurDwg())
{
    // Without host services there is no database to work on: nothing changes.
    db = m_database;
    if (db == nullptr)
        return;
    m_savedLayerId = db->clayer();
    if (!layerId.isNull())
        db->setClayer(layerId);
}

KvTmpSetCurrentLayer::~KvTmpSetCurrentLayer()
{
    if (m_database != nullptr && !m_savedLayerId.isNull())
        m_database->setClayer(m_savedLayerId);
}
