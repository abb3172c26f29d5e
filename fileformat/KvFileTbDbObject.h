#pragma once

#include "database/core/TbDbHandle.h"
#include "database/core/TbDbObjectId.h"
#include "fileformat/KvFileObject.h"
#include "foundation/KvStringA.h"

#include <list>
#include <vector>

class KvFileTbDbObjectReadBase;
class TbDbBlockTableRecord;
class TbDbDictionary;
class TbDbEntity;
class TbDbObject;
class TbDbProxyEntity;
class TbDbSymbolTable;
class TbDbSymbolTableRecord;

// One object record of the web drawing file: the object's class (file class id, or -2 and the
// class name), class version, file id, flags, handle, the custom-class block of a class the core
// does not define, the object's own fields (its dwgOutFields through the web filer), its inner
// binary blocks, for an entity its layer, linetype, text style, inner ids and owned records, its
// extended data and its extension dictionary.
//
// Records carry no length of their own; an object whose fields cannot be read is skipped by the
// size the entity-info table (or the custom-class block) gives for it. A class the reader does not
// know becomes a proxy: state 1 keeps the custom data of a run-time class to be written back,
// state 3 stands in for a skipped record of a system class of a newer writer and is erased when
// reading ends. A file of this reader's version or older that names a system class the reader does
// not know is refused (3279), as is a record of a class without a create function.
//
// The writer writes only objects a reader can recreate (IsReadable); any other object is left out
// of the file with what it owns, and counted by the write driver (KvFileWrite::LeaveOut). A read
// that fails names the record (its index among the records read, its file id and class) in the log.
class KvFileTbDbObject : public KvFileObject {
public:
    // Flags of a record.
    enum Flags : unsigned char {
        kHasExtensionDictionary = 0x02,
        kCustomData = 0x08,
        kIsEntity = 0x10,
        kUpgrade = 0x20,
        kHasInnerId = 0x40,
    };

    explicit KvFileTbDbObject(TbDbObject* object);
    ~KvFileTbDbObject() override;

    // Writes the held object's record; entity is the same object seen as an entity, or null. A
    // count the record cannot hold (more than 255 inner file ids, more than 65535 owned records,
    // pieces, custom-data entities, inner blocks or extended-data applications) fails with 3
    // before anything is written; so do a proxy placeholder (3269) and a piece or custom-data
    // entity of a class the core does not define (3270).
    int Write(bool, TbDbEntity* entity);
    // Reads one record into object (null: a new object of the stored class); fileId receives the
    // record's file id; size is the own fields' size when the entity-info table has none; skip
    // jumps over the own fields. The object read stays held (GetObject); an object this read made
    // that never joined a database is deleted when the read fails.
    int ReadData(TbDbObject* object, KvFileTbDbObjectReadBase* strategy, long long& fileId, unsigned int size, bool skip);

    // Entry points of the section readers.
    int ReadEntity(TbDbBlockTableRecord* block, long long& fileId);
    int ReadSymbolTableRecord(TbDbSymbolTable* table, TbDbSymbolTableRecord* record, long long& fileId);
    int ReadDictionary(TbDbDictionary* dictionary, const KvStringA& name, TbDbObject* object);
    int ReadDefault(TbDbObject* object);
    int ReadEntityToDatabase(TbDbObject* object, long size);
    int ReadEntityNoAdd(bool skip, TbDbObject* object, long size);

    // Reads field 12 for the held object: 3200 without id, 3284 when its dictionary cannot be made
    // or read.
    int ReadDict();
    // Reads the handles and sub-records of a custom-class or custom-entity data block. With create
    // the sub-records are added to the database and their ids listed; without it they are skipped.
    int ReadCustomEntityData(std::vector<TbDbHandle>& handles, std::list<TbDbObjectId>& ids, bool create);

    // Writes the count (uint32) and each record's handle; deletes the records and empties the list.
    static int WriteHandleArray(std::vector<stuHandleData*>& handles);
    static void TransHandleArray(const std::vector<TbDbHandle>& handles, std::vector<stuHandleData*>& out);

    TbDbObject* GetObject() const { return m_pObject; }

    // Whether a reader of this build recreates object from its record: the class the record names
    // (for a proxy, the class it stands for) has a create function, or it is a class defined
    // outside the core that a reader without it keeps as a proxy of its custom data.
    static bool IsReadable(const TbDbObject* object);
    // IsReadable; an object that is not is noted as left out by the current write driver.
    static bool Admit(const TbDbObject* object);

private:
    int ReadObjectData(const KvStringA& className, short classId, long long fileId, unsigned char flags,
        std::vector<long long>& fileIds, unsigned int size, std::vector<TbDbHandle>& handles, TbDbProxyEntity*& proxy,
        bool skip, short classVersion);
    int ReadRecord(TbDbObject* object, KvFileTbDbObjectReadBase* strategy, long long& fileId, unsigned int size, bool skip);
    int ReadEntityPart(TbDbEntity* entity, unsigned char flags);
    // Reads one nested record into a new object: added to the database (its id appended to ids and
    // the object closed) or read outside it and deleted.
    int ReadNested(bool addToDatabase, unsigned int size, bool skip, std::list<TbDbObjectId>& ids);
    int WriteCustomBlock(TbDbEntity* entity, std::vector<TbDbEntity*>& pieces);
    int WriteCustomEntityData(TbDbProxyEntity* proxy, const std::list<TbDbObjectId>& ids);
    int WriteEntityPart(TbDbEntity* entity, unsigned char flags, const std::vector<TbDbObjectId>& owned);
    // The day-log line naming the record that failed with status.
    void LogReadFailure(int status, long long fileId) const;
    // The class the record named, as the log shows it: its name and file class id, or the id alone
    // when this build does not know it.
    KvStringA classText() const;
    int WriteExtensionDictionary();

    TbDbObject* m_pObject;
    // The index of this record among the records of the current read (-1 without a read driver).
    long long m_recordIndex = -1;
    // The class the record being read names (file class id, and the name when that is -2).
    short m_classId = 0;
    KvStringA m_className;
};
