/*
 * Keeps the single set of stream, driver, database and version that section objects share, and
 * points it at one save or load. Each switch overwrites the previous set, so two files cannot be
 * processed at once.
 */
#include "fileformat/KvFileObject.h"

#include "database/core/KvTbut.h"
#include "database/core/TbDbDatabase.h"
#include "fileformat/KvFileRead.h"
#include "fileformat/KvFileWrite.h"

KvStream* KvFileObject::m_pStream = nullptr;
KvFileWrite* KvFileObject::m_pWrite = nullptr;
KvFileRead* KvFileObject::m_pRead = nullptr;
TbDbDatabase* KvFileObject::m_pDatabase = nullptr;
TbDbDatabaseImp* KvFileObject::m_pDatabaseImp = nullptr;
TbDb::TbDbKvEntityFileVersion KvFileObject::m_entityVersion = TbDb::kKvEntityFileVersionCurrent;

// Neither switch resets this; each NestingScope takes back its own increment, even when a read
// returns early.
int KvFileObject::m_nesting = 0;

KvFileObject::~KvFileObject() = default;

KvFileObject::stuLastRelpaceIdResbuf::~stuLastRelpaceIdResbuf()
{
    Kv::tbutRelRb(chain);
}

void KvFileObject::InitWriteStatus(KvFileWrite* write)
{
    if (write == nullptr)
        return;
    m_pStream = write->GetStream();
    m_pWrite = write;
    m_pRead = nullptr;
    m_pDatabase = write->GetDatabase();
    // Relies on m_pDatabase having just been assigned; a driver without a database leaves both
    // null.
    m_pDatabaseImp = m_pDatabase != nullptr ? m_pDatabase->GetInteriorData() : nullptr;
    m_entityVersion = TbDb::kKvEntityFileVersion11;
}

void KvFileObject::InitReadStatus(KvFileRead* read)
{
    if (read == nullptr)
        return;
    m_pStream = read->GetStream();
    m_pWrite = nullptr;
    m_pRead = read;
    m_pDatabase = read->GetDatabase();
    m_pDatabaseImp = m_pDatabase != nullptr ? m_pDatabase->GetInteriorData() : nullptr;
    // Replaces the 11 that an earlier save may have left here.
    m_entityVersion = read->GetEntityFileVersion();
}
