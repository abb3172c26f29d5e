/*
 * Decides where an object just read from a record goes: nowhere, or into the database, a block, a
 * dictionary or a symbol table. The record reader is given one strategy and calls its Add once the
 * object's fields are read. A result of 1 lets the record stand but does not prove that the object
 * was added, since a null object or target gives 1 too. The adding strategies hold a
 * CSetObjectFixHandle across the adding call, so that the object takes the record's handle.
 */
#include "fileformat/KvFileTbDbObjectReadBase.h"

#include "database/core/CSetObjectFixHandle.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDictionary.h"
#include "database/entities/TbDbEntity.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbSymbolTable.h"
#include "database/tables/TbDbSymbolTableRecord.h"

KvFileTbDbObjectReadBase::KvFileTbDbObjectReadBase(TbDbDatabaseImp* database)
    : m_pDatabaseImp(database)
{
}

KvFileTbDbObjectReadBase::~KvFileTbDbObjectReadBase() = default;

int KvFileTbDbObjectReadDefault::Add(TbDbObject*, const TbDbHandle&)
{
    return 1;
}

int KvFileTbDbObjectReadToNoAdd::Add(TbDbObject*, const TbDbHandle&)
{
    return 1;
}

KvFileTbDbObjectReadToDatabase::KvFileTbDbObjectReadToDatabase(TbDbDatabaseImp* databaseImp, TbDbDatabase* database)
    : KvFileTbDbObjectReadBase(databaseImp)
    , m_pDatabase(database)
{
}

int KvFileTbDbObjectReadToDatabase::Add(TbDbObject* object, const TbDbHandle& handle)
{
    // An object that already has an id has joined a database, so it is passed over with 1 rather
    // than added a second time.
    if (object == nullptr || m_pDatabase == nullptr || !object->objectId().isNull())
        return 1;
    // The guard has to span the add below, hence a named local: an unnamed temporary would end on
    // this line. Without m_pDatabaseImp it gets a default-constructed handle in place of the
    // record's.
    CSetObjectFixHandle fixed(object, m_pDatabaseImp != nullptr ? handle : TbDbHandle(), m_pDatabaseImp);
    m_pDatabase->addTbDbObject(object);
    return 1;
}

KvFileTbDbObjectReadToBlockTableRecord::KvFileTbDbObjectReadToBlockTableRecord(
    TbDbDatabaseImp* databaseImp, TbDbBlockTableRecord* block)
    : KvFileTbDbObjectReadBase(databaseImp)
    , m_pBlock(block)
{
}

int KvFileTbDbObjectReadToBlockTableRecord::Add(TbDbObject* object, const TbDbHandle& handle)
{
    if (object == nullptr || m_pBlock == nullptr)
        return 1;
    // A record of another class cannot join a block; the reader deletes what it made.
    if (!object->isKindOf(TbDbEntity::desc()))
        return 0;
    CSetObjectFixHandle fixed(object, m_pDatabaseImp != nullptr ? handle : TbDbHandle(), m_pDatabaseImp);
    // The cast is unchecked and rests on the isKindOf test above.
    m_pBlock->appendAcDbEntity(static_cast<TbDbEntity*>(object));
    return 1;
}

KvFileTbDbObjectReadToDictionary::KvFileTbDbObjectReadToDictionary(
    TbDbDatabaseImp* databaseImp, TbDbDictionary* dictionary, const KvStringA& name)
    : KvFileTbDbObjectReadBase(databaseImp)
    , m_pDictionary(dictionary)
    , m_name(name)
{
}

int KvFileTbDbObjectReadToDictionary::Add(TbDbObject* object, const TbDbHandle& handle)
{
    if (object == nullptr || m_pDictionary == nullptr || object->objectId().isValid())
        return 1;
    CSetObjectFixHandle fixed(object, m_pDatabaseImp != nullptr ? handle : TbDbHandle(), m_pDatabaseImp);
    TbDbObjectId id;
    m_pDictionary->setAt(m_name.c_str(), object, id);
    return 1;
}

KvFileTbDbObjectReadToSymbolTableRecord::KvFileTbDbObjectReadToSymbolTableRecord(
    TbDbDatabaseImp* databaseImp, TbDbSymbolTable* table)
    : KvFileTbDbObjectReadBase(databaseImp)
    , m_pTable(table)
{
}

int KvFileTbDbObjectReadToSymbolTableRecord::Add(TbDbObject* object, const TbDbHandle& handle)
{
    // Unlike the block strategy, an object of another class gives 1 here: it is not added, yet the
    // record does not fail.
    if (object == nullptr || m_pTable == nullptr || object->objectId().isValid()
        || !object->isKindOf(TbDbSymbolTableRecord::desc()))
        return 1;
    CSetObjectFixHandle fixed(object, m_pDatabaseImp != nullptr ? handle : TbDbHandle(), m_pDatabaseImp);
    m_pTable->add(static_cast<TbDbSymbolTableRecord*>(object));
    return 1;
}
