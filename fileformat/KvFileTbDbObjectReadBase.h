#pragma once

#include "foundation/KvStringA.h"

class TbDbBlockTableRecord;
class TbDbDatabase;
class TbDbDatabaseImp;
class TbDbDictionary;
class TbDbHandle;
class TbDbObject;
class TbDbSymbolTable;

// Where an object read from a record goes: Add is called once its own fields are read. Objects
// that are added keep the handle the record gave them.
class KvFileTbDbObjectReadBase {
public:
    explicit KvFileTbDbObjectReadBase(TbDbDatabaseImp* database);
    virtual ~KvFileTbDbObjectReadBase();
    KvFileTbDbObjectReadBase(const KvFileTbDbObjectReadBase&) = delete;
    KvFileTbDbObjectReadBase& operator=(const KvFileTbDbObjectReadBase&) = delete;

    // 1; 0 when the object cannot go where this strategy puts it (the record then fails).
    virtual int Add(TbDbObject* object, const TbDbHandle& handle) = 0;
    // Whether the object stays in the database under the record's handle.
    virtual bool KeepsHandle() const { return true; }

protected:
    TbDbDatabaseImp* m_pDatabaseImp;
};

// The object already lives where it belongs.
class KvFileTbDbObjectReadDefault : public KvFileTbDbObjectReadBase {
public:
    using KvFileTbDbObjectReadBase::KvFileTbDbObjectReadBase;
    int Add(TbDbObject* object, const TbDbHandle& handle) override;
};

// The object stays outside every database; its caller deletes it.
class KvFileTbDbObjectReadToNoAdd : public KvFileTbDbObjectReadBase {
public:
    using KvFileTbDbObjectReadBase::KvFileTbDbObjectReadBase;
    int Add(TbDbObject* object, const TbDbHandle& handle) override;
    bool KeepsHandle() const override { return false; }
};

// Adds the object to the database.
class KvFileTbDbObjectReadToDatabase : public KvFileTbDbObjectReadBase {
public:
    KvFileTbDbObjectReadToDatabase(TbDbDatabaseImp* databaseImp, TbDbDatabase* database);
    int Add(TbDbObject* object, const TbDbHandle& handle) override;

private:
    TbDbDatabase* m_pDatabase;
};

// Appends the entity to the block record.
class KvFileTbDbObjectReadToBlockTableRecord : public KvFileTbDbObjectReadBase {
public:
    KvFileTbDbObjectReadToBlockTableRecord(TbDbDatabaseImp* databaseImp, TbDbBlockTableRecord* block);
    int Add(TbDbObject* object, const TbDbHandle& handle) override;

private:
    TbDbBlockTableRecord* m_pBlock;
};

// Sets an object without id into the dictionary under the name.
class KvFileTbDbObjectReadToDictionary : public KvFileTbDbObjectReadBase {
public:
    KvFileTbDbObjectReadToDictionary(TbDbDatabaseImp* databaseImp, TbDbDictionary* dictionary, const KvStringA& name);
    int Add(TbDbObject* object, const TbDbHandle& handle) override;

private:
    TbDbDictionary* m_pDictionary;
    KvStringA m_name;
};

// Adds a record without id to the table.
class KvFileTbDbObjectReadToSymbolTableRecord : public KvFileTbDbObjectReadBase {
public:
    KvFileTbDbObjectReadToSymbolTableRecord(TbDbDatabaseImp* databaseImp, TbDbSymbolTable* table);
    int Add(TbDbObject* object, const TbDbHandle& handle) override;

private:
    TbDbSymbolTable* m_pTable;
};
